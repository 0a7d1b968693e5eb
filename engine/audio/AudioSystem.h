// The scene's live audio sources and listeners; brings their voices up to date once a frame.
#pragma once

#include <vector>

#include "engine/core/SceneSystem.h"

namespace eng {

class AudioSource;
class AudioListener;

class AudioSystem : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;

  void add(AudioSource* source);
  void remove(AudioSource* source);
  void add(AudioListener* listener);
  void remove(AudioListener* listener);
  const std::vector<AudioSource*>& sources() const { return sources_; }

  /// Listener volume and pose, then every source's settings, sent as one batch.
  void lateFrame() override;

 private:
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

}  // namespace eng
