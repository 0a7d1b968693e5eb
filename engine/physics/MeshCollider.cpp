// Mesh shapes: a convex hull for bodies, a bounding-volume tree of triangles for static geometry.
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/PaddedShape.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/TriangleBvhCache.h"

namespace eng {

// Turns vertices and triangle indices into a Bullet shape and estimates the mass properties from
// the mesh's bounding box. Setters replace the input and call shapeChanged(); makeShape() then
// picks a tiny sphere, a convex hull or a triangle tree, depending on what the mesh and the
// attached body allow. For the tree, Bullet keeps raw pointers, so the members that own the arrays
// and the tree must stay untouched until the next makeShape(). The scale is multiplied into the
// coordinates, not given to Bullet.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

// The copy shares the mesh but none of the shape's arrays or tree, which serve this collider's own
// shape; the copy gets its own from makeShape().
std::unique_ptr<Component> MeshCollider::clone() const {
  auto c = std::make_unique<MeshCollider>();
  copyBaseTo(*c);
  c->mesh_ = mesh_;
  c->convex_ = convex_;
  return c;
}

// A null mesh is accepted: makeShape() then falls back to the point, and bounds() gives zeros.
void MeshCollider::setMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  shapeChanged();
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  auto m = std::make_shared<Mesh>();
  m->vertices = std::move(vertices);
  m->indices = std::move(indices);
  // Kept for the shape's life: the slack of growing them goes back.
  m->vertices.shrink_to_fit();
  m->indices.shrink_to_fit();
  // From here the mesh is reachable only as const, so colliders can share it.
  setMesh(std::move(m));
}

void MeshCollider::setConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  shapeChanged();
}

// Bullet reads vertices by index in place, so a bad index would read outside the array. Seven
// indices fail the multiple-of-three test; with 4 vertices, index 4 fails the range test.
bool MeshCollider::usableTriangles() const {
  if (!mesh_ || mesh_->indices.empty() || mesh_->indices.size() % 3 != 0) return false;
  for (std::uint32_t i : mesh_->indices)
    if (i >= mesh_->vertices.size()) return false;
  return true;
}

// Never returns null. The previous shape's triangles and tree are released first, so that shape
// must already be out of the world, as unplace() sees to for a static collider.
std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) {
  triangles_.reset();
  tree_.reset();
  if (!mesh_ || mesh_->vertices.empty()) {
    logError("MeshCollider on " + object().name() + ": no vertices; it collides as a point");
    return std::make_unique<PaddedShape<btSphereShape>>(1e-3f);
  }
  bool hull = convex_;
  if (!hull && attachedRigidbody()) {
    logWarning("MeshCollider on " + object().name() + ": a triangle mesh cannot move with a rigid body; using its convex hull");
    hull = true;
  }
  if (!hull && !usableTriangles()) {
    logError("MeshCollider on " + object().name() + ": triangle indices are missing, incomplete or out of range; using the convex hull");
    hull = true;
  }
  if (hull) {
    auto shape = std::make_unique<PaddedShape<btConvexHullShape>>();
    // False puts off the bounds update for each point; recalcLocalAabb() does it once, after the
    // margin that it includes is set.
    for (const Vec3& v : mesh_->vertices) shape->addPoint(toBt(v * scale), false);
    shape->setMargin(0.01f);
    shape->recalcLocalAabb();
    shape->optimizeConvexHull();
    return shape;
  }
  float aabbMin[3], aabbMax[3];
  std::span<const float> vertices;
  std::span<const int> indices;
  if (scale == Vec3(1.0f)) {
    // Unscaled, the copy would hold the same numbers: Bullet reads the mesh's own arrays.
    static_assert(sizeof(Vec3) == 3 * sizeof(float) && sizeof(int) == sizeof(std::uint32_t));
    // Keeps the arrays alive for the shape even after setMesh() has replaced mesh_.
    shapeMesh_ = mesh_;
    scaledVertices_ = {};
    triangleIndices_ = {};
    vertices = {reinterpret_cast<const float*>(mesh_->vertices.data()), mesh_->vertices.size() * 3};
    indices = {reinterpret_cast<const int*>(mesh_->indices.data()), mesh_->indices.size()};
    Vec3 lo, hi;
    bounds(scale, lo, hi);
    for (int k = 0; k < 3; ++k) {
      aabbMin[k] = lo[k];
      aabbMax[k] = hi[k];
    }
  } else {
    shapeMesh_.reset();
    scaleTriangles(scale, scaledVertices_, triangleIndices_, aabbMin, aabbMax);
    // The spans are taken only after scaleTriangles() has filled the members, since growing a
    // vector can move its data.
    vertices = scaledVertices_;
    indices = triangleIndices_;
  }
  triangles_ = std::make_unique<btTriangleIndexVertexArray>(
      int(indices.size() / 3), const_cast<int*>(indices.data()), int(3 * sizeof(int)), int(mesh_->vertices.size()),
      const_cast<float*>(vertices.data()), int(3 * sizeof(float)));
  // Must come before the shape is constructed, as its constructor takes these bounds instead of
  // scanning the triangles.
  triangles_->setPremadeAabb(btVector3(aabbMin[0], aabbMin[1], aabbMin[2]), btVector3(aabbMax[0], aabbMax[1], aabbMax[2]));
  // The tree is looked up before the shape that uses it is made, so the shape never builds its own.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true, false);
  tree_ = object().scene().engine().module<TriangleBvhCache>().treeFor(vertices, indices, *triangles_, aabbMin, aabbMax);
  // The shape does not own the tree; tree_ keeps it alive.
  shape->setOptimizedBvh(tree_.get());
  return shape;
}

// Needs at least one vertex, because the bounds start from the first; both callers check this.
void MeshCollider::scaleTriangles(const Vec3& scale, std::vector<float>& vertices, std::vector<int>& indices, float aabbMin[3],
                                  float aabbMax[3]) const {
  vertices.clear();
  vertices.reserve(mesh_->vertices.size() * 3);
  for (const Vec3& v : mesh_->vertices) {
    const Vec3 s = v * scale;
    vertices.insert(vertices.end(), {s.x, s.y, s.z});
  }
  indices.assign(mesh_->indices.begin(), mesh_->indices.end());
  // Bounds from the vertices directly: Bullet would find them with six passes over every triangle.
  for (int k = 0; k < 3; ++k) aabbMin[k] = aabbMax[k] = vertices[std::size_t(k)];
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // The array is flat x, y, z, so i % 3 is the axis: element 7 is the y of vertex 2.
    aabbMin[i % 3] = std::min(aabbMin[i % 3], vertices[i]);
    aabbMax[i % 3] = std::max(aabbMax[i % 3], vertices[i]);
  }
}

// The arrays here end with the call; only the cache entry is wanted. The scale must match the one
// makeShape() will get, or the triangles differ.
void MeshCollider::prepareTree(const Vec3& scale) const {
  if (convex_ || !mesh_ || mesh_->vertices.empty() || !usableTriangles()) return;
  std::vector<float> vertices;
  std::vector<int> indices;
  float aabbMin[3], aabbMax[3];
  scaleTriangles(scale, vertices, indices, aabbMin, aabbMax);
  btTriangleIndexVertexArray triangles(int(indices.size() / 3), indices.data(), int(3 * sizeof(int)), int(mesh_->vertices.size()),
                                       vertices.data(), int(3 * sizeof(float)));
  triangles.setPremadeAabb(btVector3(aabbMin[0], aabbMin[1], aabbMin[2]), btVector3(aabbMax[0], aabbMax[1], aabbMax[2]));
  object().scene().engine().module<TriangleBvhCache>().treeFor(vertices, indices, triangles, aabbMin, aabbMax);
}

void MeshCollider::bounds(const Vec3& scale, Vec3& lo, Vec3& hi) const {
  lo = hi = Vec3(0.0f);
  if (!mesh_ || mesh_->vertices.empty()) return;
  lo = hi = mesh_->vertices.front() * scale;
  for (const Vec3& v : mesh_->vertices) {
    // Comparing after scaling keeps lo below hi under a negative scale: x from 1 to 3 at scale -2
    // gives -6 to -2.
    lo = glm::min(lo, v * scale);
    hi = glm::max(hi, v * scale);
  }
}

// Mass properties of a mesh are those of its bounding box: close enough for the shapes a body carries.
float MeshCollider::volume(const Vec3& scale) const {
  Vec3 lo, hi;
  bounds(scale, lo, hi);
  // The floor keeps a flat mesh from having no volume: a 10 by 0 by 10 plane counts as 0.1.
  const Vec3 e = glm::max(hi - lo, Vec3(1e-3f));
  return e.x * e.y * e.z;
}

Vec3 MeshCollider::unitInertia(const Vec3& scale) const {
  Vec3 lo, hi;
  bounds(scale, lo, hi);
  const Vec3 e = glm::max(hi - lo, Vec3(1e-3f));
  const Vec3 sq = e * e;
  // Solid box formula: sides 2, 4, 6 give (16 + 36) / 12 = 4.33 about x.
  return Vec3(sq.y + sq.z, sq.x + sq.z, sq.x + sq.y) / 12.0f;
}

// The vertices are not recentred, so a mesh spanning x from 0 to 4 has its mass centre at 2.
Vec3 MeshCollider::massCenter(const Vec3& scale) const {
  Vec3 lo, hi;
  bounds(scale, lo, hi);
  return (lo + hi) * 0.5f;
}

}  // namespace eng
