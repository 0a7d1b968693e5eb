// GPU copies of textures and meshes, made on first use and refreshed when the source changes.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/GlHandle.h"
#include "engine/render/GpuMesh.h"

namespace eng {

class Texture;
class Mesh;

class GpuResources {
 public:
  GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  /// The GL texture for a texture (uploaded again when its revision moved); null gives plain white.
  GLuint texture(const std::shared_ptr<Texture>& texture);
  GLuint whiteTexture() const { return white_.get(); }
  /// The GPU copy of a mesh; null when the mesh is null or empty.
  const GpuMesh* mesh(const std::shared_ptr<Mesh>& mesh);
  /// Drops copies whose source is gone. Cheap; called once a frame.
  void collectGarbage();

  std::size_t textureCount() const { return textures_.size(); }
  std::size_t meshCount() const { return meshes_.size(); }

 private:
  struct TextureEntry {
    std::weak_ptr<Texture> source;
    GlTexture gl;
    std::uint64_t revision = 0;
  };
  struct MeshEntry {
    std::weak_ptr<Mesh> source;
    GpuMesh gpu;
    std::uint64_t revision = 0;
  };
  void upload(const Texture& t, TextureEntry& e);
  GlTexture white_;
  std::unordered_map<std::uint64_t, TextureEntry> textures_;
  std::unordered_map<std::uint64_t, MeshEntry> meshes_;
  unsigned frame_ = 0;
};

}  // namespace eng
