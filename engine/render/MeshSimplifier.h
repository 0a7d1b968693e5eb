// Coarse copies of meshes for drawing far away, where the fine ones only cost the software
// rasteriser's geometry stage: vertices that lie in the same cell of a grid and face about the same way
// are merged, and the triangles that collapse are dropped.
#pragma once

#include <memory>

namespace eng {

class Mesh;

struct CoarseMesh {
  std::shared_ptr<Mesh> mesh;
  /// About how far the coarse surface strays from the fine one, in the mesh's units.
  float error = 0;
  /// A coarser copy still, for further away (its error counts from the fine mesh); may be null.
  std::shared_ptr<const CoarseMesh> coarser;
};

/// A copy on a grid of cellsPerSide cells along the mesh's longest side; empty when that does not save at
/// least a third of the triangles (boxes, ramps) or the mesh is not valid.
CoarseMesh simplifyMesh(const Mesh& mesh, int cellsPerSide);
/// The finest of a few grids that saves a third of the triangles, with a coarser copy of that when one
/// saves a third again; empty when none does.
CoarseMesh simplifyMesh(const Mesh& mesh);

}  // namespace eng
