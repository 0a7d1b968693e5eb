// Particles: simulated in lateUpdate (after everything that emits this frame), one quad each.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

// Bursts passed to emit become particles, kept oldest first. Each frame lateUpdate hands the main
// camera's pose and the frame time to simulate, which moves the particles, drops the expired ones
// and has rebuild write the rest into the mesh as quads. Without a main camera that step is
// skipped and particles do not age. The MeshFilter holds the same mesh pointer, so the mesh is
// refilled in place and never replaced once made.
const std::shared_ptr<Texture>& softDotTexture() {
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int n = 32;
    auto t = Texture::create(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Samples pixel centres, so x runs evenly from -0.96875 to 0.96875 and the dot is
        // symmetric.
        const float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float a = std::clamp(1 - r, 0.0f, 1.0f);
        // Smoothstep eases the alpha at both centre and rim: at r = 0.25, a is 0.75 and the alpha
        // about 0.84. Corners lie beyond r = 1 and are clear.
        t->setPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
      }
    return t;
  }();
  return dot;
}

ParticleSystem* ParticleSystem::create(Scene& scene, std::string name, bool additive) {
  Object* o = scene.createObject(std::move(name));
  auto material = Material::create(additive ? "Particles/Additive" : "Sprites/Default", {1, 1, 1, 1}, softDotTexture());
  auto* system = o->add<ParticleSystem>();
  // Made here, not in awake: a scene still being built wakes nothing yet.
  if (!system->mesh_) system->mesh_ = Mesh::create();
  system->mesh_->name = "Particles";
  o->add<MeshFilter>(system->mesh_);
  o->add<MeshRenderer>(material, false);
  return system;
}

void ParticleSystem::awake() {
  if (!mesh_) mesh_ = Mesh::create();
}

void ParticleSystem::emit(const ParticleBurst& b) {
  if (!mesh_) mesh_ = Mesh::create();
  std::uniform_real_distribution<float> u(-1, 1);
  auto spread = [&](const Vec3& s) { return Vec3(u(random_) * s.x, u(random_) * s.y, u(random_) * s.z); };
  for (int i = 0; i < b.count; ++i) {
    // The front is the oldest. The limit is at least 1, so the vector is not empty here. One
    // leaves for each that enters, so lowering maxParticles does not cut the number alive at once.
    if (int(particles_.size()) >= std::max(maxParticles, 1)) particles_.erase(particles_.begin());
    // Maps -1..1 to 0..1: a draw of 0 gives 0.5, which between lives of 0.5 and 1 s picks 0.75 s.
    // The floor of 1e-3 below keeps rebuild from dividing by a zero life.
    const float t = 0.5f * (u(random_) + 1);
    particles_.push_back({b.position + spread(b.positionSpread), b.velocity + spread(b.velocitySpread), 0,
                          std::max(b.lifeMin + (b.lifeMax - b.lifeMin) * t, 1e-3f), b.sizeStart, b.sizeEnd, b.gravity, b.drag,
                          b.stretch, b.colorStart, b.colorEnd});
  }
}

void ParticleSystem::clear() {
  particles_.clear();
  if (mesh_) {
    // Empties the mesh now rather than at the next rebuild, which would need a camera.
    mesh_->clear();
    mesh_->markChanged();
  }
}

void ParticleSystem::lateUpdate() {
  const Camera* camera = Camera::main(object().scene());
  if (!camera) return;
  const Transform& t = camera->transform();
  simulate(engine().time().deltaTime(), t.position(), t.forward(), t.up());
}

void ParticleSystem::simulate(float dt, const Vec3& eye, const Vec3& forward, const Vec3& up) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= p.gravity * dt;
    // With drag 2 and a step of 0.1 s, 0.8 of the velocity stays. The clamp stops a long step from
    // reversing the motion.
    p.velocity *= std::max(0.0f, 1 - p.drag * dt);
    p.position += p.velocity * dt;
  }
  // Keeps the order, which emit relies on to find the oldest, and leaves only ages below life, so
  // rebuild's k stays under 1.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  rebuild(eye, forward, up);
}

void ParticleSystem::rebuild(const Vec3& eye, const Vec3& forward, const Vec3& camUp) {
  if (!mesh_) mesh_ = Mesh::create();
  Mesh& m = *mesh_;
  // Read before clearing: the rebuild after the last particle dies must still mark the mesh
  // changed, while later empty ones return early and cause no new revision.
  const bool wasEmpty = m.positions.empty();
  m.clear();
  if (particles_.empty() && wasEmpty) return;
  const Vec3 right0 = glm::normalize(glm::cross(camUp, forward));
  for (const Particle& p : particles_) {
    const float k = p.age / p.life;
    const float size = p.sizeStart + (p.sizeEnd - p.sizeStart) * k;
    const Vec4 c = p.colorStart + (p.colorEnd - p.colorStart) * k;
    Vec3 right = right0 * (size * 0.5f), up = glm::normalize(glm::cross(forward, right0)) * (size * 0.5f);
    if (p.stretch > 0) {
      // A streak lies along its motion as the camera sees it, as long as the way it went in stretch seconds.
      const Vec3 toEye = glm::normalize(eye - p.position);
      // Removes the part of the velocity that points at the eye, leaving what is seen as sideways
      // motion.
      const Vec3 along = p.velocity - toEye * glm::dot(p.velocity, toEye);
      const float len = glm::length(along);
      // A particle moving almost straight towards or away from the eye has no usable direction and
      // keeps the round quad.
      if (len > 1e-4f) {
        // A half length: size 0.2, speed 10 and stretch 0.05 give 0.35, so a streak 0.7 long and
        // still 0.2 wide.
        up = along / len * (0.5f * (size + len * p.stretch));
        right = glm::normalize(glm::cross(toEye, up)) * (size * 0.5f);
      }
    }
    const Vec3 n = -forward;
    const std::uint32_t i = std::uint32_t(m.positions.size());
    // Corners go round clockwise as the camera sees them: that side is the front.
    m.positions.insert(m.positions.end(), {p.position - right - up, p.position - right + up, p.position + right + up,
                                           p.position + right - up});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uvs.insert(m.uvs.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
    m.colors.insert(m.colors.end(), {c, c, c, c});
    m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  }
  m.markChanged();
}

}  // namespace eng
