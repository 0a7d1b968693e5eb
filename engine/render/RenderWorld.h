// A scene's render lists: the enabled renderers, cameras, lights and shadows, and the scene's look.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/render/RenderSettings.h"

namespace eng {

class MeshRenderer;
class SpriteRenderer;
class Camera;
class Light;
class BlobShadow;

class RenderWorld : public SceneSystem {
 public:
  explicit RenderWorld(Scene& scene);

  RenderSettings settings;

  void add(MeshRenderer& r);
  void remove(MeshRenderer& r);
  void add(SpriteRenderer& r) { addTo(sprites_, &r); }
  void remove(SpriteRenderer& r) { std::erase(sprites_, &r); }
  void add(Camera& c);
  void remove(Camera& c) { std::erase(cameras_, &c); }
  void add(Light& l) { addTo(lights_, &l); }
  void remove(Light& l) { std::erase(lights_, &l); }
  void add(BlobShadow& b) { addTo(blobs_, &b); }
  void remove(BlobShadow& b) { std::erase(blobs_, &b); }

  const std::vector<MeshRenderer*>& dynamicRenderers() const { return dynamic_; }
  const std::vector<MeshRenderer*>& staticRenderers() const { return static_; }
  const std::vector<SpriteRenderer*>& spriteRenderers() const { return sprites_; }
  /// Enabled cameras in drawing order (depth, then creation).
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<BlobShadow*>& blobShadows() const { return blobs_; }
  /// The first enabled camera tagged "MainCamera".
  Camera* mainCamera() const;
  /// The first enabled light.
  Light* sun() const { return lights_.empty() ? nullptr : lights_.front(); }
  /// Changes whenever a static renderer comes or goes.
  unsigned staticVersion() const { return staticVersion_; }
  /// Unique for the process, so that GPU batches of an old scene are never taken for this one's.
  std::uint64_t serial() const { return serial_; }

 private:
  template <class T>
  static void addTo(std::vector<T*>& list, T* item) {
    for (T* t : list)
      if (t == item) return;
    list.push_back(item);
  }
  std::vector<MeshRenderer*> dynamic_;
  std::vector<MeshRenderer*> static_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<BlobShadow*> blobs_;
  unsigned staticVersion_ = 0;
  std::uint64_t serial_;
};

}  // namespace eng
