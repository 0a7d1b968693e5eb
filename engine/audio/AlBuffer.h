// Owns one OpenAL buffer filled with a clip's samples.
#pragma once

#include <optional>

#include "engine/audio/PcmData.h"

namespace eng {

class AlBuffer {
 public:
  /// A buffer holding these samples; empty when the context refuses (no context, out of memory).
  static std::optional<AlBuffer> create(const PcmData& pcm);

  AlBuffer(AlBuffer&& other) noexcept;
  AlBuffer& operator=(AlBuffer&& other) noexcept;
  AlBuffer(const AlBuffer&) = delete;
  AlBuffer& operator=(const AlBuffer&) = delete;
  ~AlBuffer();

  unsigned id() const { return id_; }

 private:
  explicit AlBuffer(unsigned id) : id_(id) {}
  void release();
  unsigned id_ = 0;
};

}  // namespace eng
