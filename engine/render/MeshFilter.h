// Holds the mesh that the object's MeshRenderer draws; the mesh can be swapped at any time.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
  std::string_view typeName() const override { return "MeshFilter"; }
  std::unique_ptr<Component> clone() const override { return std::make_unique<MeshFilter>(mesh_); }

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace eng
