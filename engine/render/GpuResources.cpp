// Texture and mesh uploads.
#include "engine/render/GpuResources.h"

#include "engine/image/Texture.h"
#include "engine/render/Mesh.h"

namespace eng {

// Caches GPU copies of textures and meshes by source id and brings them up to date when they are
// asked for. Each lookup compares the stored revision with the source's and uploads only on a
// difference. Entries hold weak references, so the cache never keeps a source alive, and
// collectGarbage() later drops those that expired. The constructor makes the one-pixel white
// texture that is returned for null.
GpuResources::GpuResources() : white_(makeTexture()) {
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, white_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Reuses the GL name on later uploads. The texture stays bound to the active unit afterwards.
void GpuResources::upload(const Texture& t, TextureEntry& e) {
  if (!e.gl) e.gl = makeTexture();
  glBindTexture(GL_TEXTURE_2D, e.gl.get());
  // Rows are tightly packed: a one-byte texture 5 pixels wide has 5-byte rows, while the default
  // alignment of 4 would step 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (t.format() == TextureFormat::Alpha8)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED, GL_UNSIGNED_BYTE, t.pixels().data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
  const bool point = t.filterMode == FilterMode::Point;
  // Smaller levels are built from level 0, so this must follow the pixel upload.
  if (t.mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
  // A mipmap filter is chosen only when the levels exist; otherwise the texture would be
  // incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  t.mipmaps() ? (point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : (point ? GL_NEAREST : GL_LINEAR));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = t.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  e.revision = t.revision();
}

GLuint GpuResources::texture(const std::shared_ptr<Texture>& t) {
  if (!t) return white_.get();
  auto it = textures_.find(t->id());
  if (it == textures_.end()) it = textures_.emplace(t->id(), TextureEntry{t, GlTexture(), 0}).first;
  if (it->second.revision != t->revision()) {
    upload(*t, it->second);
    t->uploaded();
  }
  return it->second.gl.get();
}

// The pointer survives later insertions into the map, but not the removal of its entry by
// collectGarbage(). A new entry starts at revision 0 and a mesh at 1, so the first request
// uploads.
const GpuMesh* GpuResources::mesh(const std::shared_ptr<Mesh>& m) {
  if (!m || m->indices.empty()) return nullptr;
  auto it = meshes_.find(m->id());
  if (it == meshes_.end()) it = meshes_.emplace(m->id(), MeshEntry{m, GpuMesh(), 0}).first;
  if (it->second.revision != m->revision()) {
    it->second.gpu.upload(*m);
    it->second.revision = m->revision();
  }
  return &it->second.gpu;
}

void GpuResources::collectGarbage() {
  // Sweeps on every 30th call only, so a dead copy can linger for up to 30 calls.
  if (++frame_ % 30 != 0) return;
  std::erase_if(textures_, [](const auto& kv) { return kv.second.source.expired(); });
  std::erase_if(meshes_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace eng
