// A sound emitter on a scene object: one clip with loop, pitch and volume, plus overlapping one-shot plays.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/AlSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioModule;

class AudioSource : public Component {
 public:
  std::string_view typeName() const override { return "AudioSource"; }
  std::unique_ptr<Component> clone() const override;
  void dumpFields(JsonWriter& j) const override;

  /// Changing the clip while it plays stops it (at the end of the frame); play() starts the new one.
  AudioClipRef clip;
  bool loop = false;
  /// Plays the clip whenever the source becomes enabled and active (scene start, enabling, activation).
  bool playOnAwake = true;
  /// 1 plays at the recorded speed and pitch; 0 holds the sound still. Negative values count as 0.
  float pitch = 1;
  /// 0..1; values outside are clamped, so a negative volume is silence.
  float volume = 1;
  /// Off: heard the same wherever the object is. On: placed at the object and fading with distance.
  bool spatial = false;
  float minDistance = 1;
  float maxDistance = 500;

  /// Plays clip from its start, also when it is already playing; ignored (one log line) while disabled.
  void play();
  /// Stops the clip and every one-shot of this source.
  void stop();
  /// Plays a clip once on top of whatever the source plays, at volume × volumeScale and the source's pitch.
  void playOneShot(const AudioClipRef& clip, float volumeScale = 1);
  /// Whether the source's own clip is playing (one-shots are not counted).
  bool isPlaying() const;
  int oneShotsPlaying() const;
  /// How many times play() and playOneShot() actually started a sound; for tests and the dump.
  std::uint64_t playCount() const { return playCount_; }
  std::uint64_t oneShotCount() const { return oneShotCount_; }

  /// Sends the settings and the object's position to the voices; run by the scene's audio system each frame.
  void sync();

  /// At most this many one-shots sound at once per source; a further one replaces the oldest.
  static constexpr std::size_t kMaxOneShots = 8;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  struct Voice {
    AlSource source;
    AudioClipRef clip;
    float volumeScale = 1;
    std::uint64_t startedAt = 0;
  };
  AudioModule& module() const;
  bool usable(const char* operation);
  void applyTo(AlSource& voice, float gain, bool looping);
  float effectivePitch() const;
  float effectiveVolume() const;

  std::optional<AlSource> main_;
  AudioClipRef boundClip_;
  std::vector<Voice> oneShots_;
  std::uint64_t playCount_ = 0;
  std::uint64_t oneShotCount_ = 0;
  bool disabledLogged_ = false;
  bool noClipLogged_ = false;
};

}  // namespace eng
