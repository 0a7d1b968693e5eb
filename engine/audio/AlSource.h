// Owns one OpenAL source (a voice) and wraps the few calls the engine makes on it.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace eng {

class AlSource {
 public:
  /// A new voice; empty when the context has no more.
  static std::optional<AlSource> create();

  AlSource(AlSource&& other) noexcept;
  AlSource& operator=(AlSource&& other) noexcept;
  AlSource(const AlSource&) = delete;
  AlSource& operator=(const AlSource&) = delete;
  ~AlSource();

  unsigned id() const { return id_; }
  /// Stops and attaches a buffer (0 detaches).
  void setBuffer(unsigned buffer);
  void setPitch(float pitch);
  void setGain(float gain);
  void setLooping(bool loop);
  /// Relative sources sit on the listener and are not attenuated.
  void setRelative(bool relative);
  void setPosition(const Vec3& position);
  void setDistances(float reference, float maximum);
  /// Starts from the beginning, also when already playing.
  void play();
  void stop();
  bool isPlaying() const;

 private:
  explicit AlSource(unsigned id) : id_(id) {}
  void release();
  unsigned id_ = 0;
};

}  // namespace eng
