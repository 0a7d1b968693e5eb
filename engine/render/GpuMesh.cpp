// Mesh upload into the 3D vertex layout.
#include "engine/render/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/image/ColorByte.h"
#include "engine/render/Mesh.h"

namespace eng {

// Keeps one mesh's vertices and indices in GPU buffers behind a vertex array that remembers the
// layout. The constructor records the attribute layout once; uploads then replace only buffer
// contents and the index count, so drawing needs just bind() and indexCount(). Attribute slots 0
// to 3 carry position, normal, uv and colour, and shaders must use the same numbers.
GpuMesh::GpuMesh() : vao_(makeVertexArray()), vbo_(makeBuffer()), ibo_(makeBuffer()) {
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  // The vertex array stores this binding, which is why the upload functions reach the index buffer
  // by binding the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.get());
  const GLsizei stride = sizeof(Vertex3D);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex3D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex3D, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex3D, uv)));
  glEnableVertexAttribArray(3);
  // Normalized bytes reach the shader as 0 to 1: 255 becomes 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex3D, color)));
  // Unbinding keeps later index buffer bindings from changing this vertex array.
  glBindVertexArray(0);
}

void GpuMesh::upload(std::span<const Vertex3D> vertices, std::span<const std::uint32_t> indices, bool stream) {
  const GLenum usage = stream ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  glBindVertexArray(vao_.get());
  // Unlike the index buffer, the array buffer binding is not part of the vertex array and has to
  // be set each time.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(), usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size_bytes()), indices.data(), usage);
  glBindVertexArray(0);
  indexCount_ = std::uint32_t(indices.size());
}

// Indices are not checked here; they must stay within the vertices uploaded last.
void GpuMesh::uploadIndices(std::span<const std::uint32_t> indices, bool stream) {
  glBindVertexArray(vao_.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size_bytes()), indices.data(), stream ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexCount_ = std::uint32_t(indices.size());
}

// Converts separate arrays to interleaved vertices. The defaults keep the loop inside short
// arrays, but only colours may be absent: normals or uvs of another length than the positions fail
// valid().
void GpuMesh::upload(const Mesh& mesh) {
  std::vector<Vertex3D> v(mesh.positions.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i].position = mesh.positions[i];
    v[i].normal = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    v[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
    const Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1);
    for (int k = 0; k < 4; ++k) v[i].color[k] = colorByte(c[k]);
  }
  // Indices that point past the vertices would read outside the buffer; such a mesh draws nothing.
  if (!mesh.valid()) {
    // The vertices are still sent, but the index count becomes 0.
    upload(v, {});
    return;
  }
  upload(v, mesh.indices);
}

}  // namespace eng
