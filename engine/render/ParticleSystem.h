// Camera-facing particles in world space, simulated on the CPU and drawn as one mesh: every effect
// that shares a blend (smoke and dust, or flames and sparks) goes through one system, so one draw.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

class Mesh;
class Material;
class Scene;
class Texture;

/// What one emit call sends out; all in world space.
struct ParticleBurst {
  Vec3 position{0.0f};
  /// Each particle starts within this box (half extents) round the position.
  Vec3 positionSpread{0.0f};
  Vec3 velocity{0.0f};
  /// Added per particle, uniformly within ± these.
  Vec3 velocitySpread{0.0f};
  int count = 1;
  /// Seconds, picked between the two.
  float lifeMin = 0.5f, lifeMax = 1.0f;
  /// Metres across at birth and at death.
  float sizeStart = 0.3f, sizeEnd = 0.6f;
  Vec4 colorStart{1, 1, 1, 1};
  Vec4 colorEnd{1, 1, 1, 0};
  /// Metres per second squared along -y (negative rises).
  float gravity = 0;
  /// Share of the speed lost per second.
  float drag = 0;
  /// Streaks: drawn this many seconds of their velocity long instead of round (0: round).
  float stretch = 0;
};

class ParticleSystem : public Behaviour {
 public:
  std::string_view typeName() const override { return "ParticleSystem"; }

  /// An object at the origin with this system, its mesh and a soft round sprite; additive for glowing
  /// effects (flames, sparks, streaks), alpha-blended otherwise (smoke, dust).
  static ParticleSystem* create(Scene& scene, std::string name, bool additive);

  /// Oldest particles make room once this many are alive.
  int maxParticles = 512;

  void emit(const ParticleBurst& burst);
  int aliveCount() const { return int(particles_.size()); }
  void clear();
  /// Moves the particles on by dt and rebuilds the mesh facing a camera at eye looking along forward.
  void simulate(float dt, const Vec3& eye, const Vec3& forward, const Vec3& up);
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

 protected:
  void awake() override;
  void lateUpdate() override;

 private:
  struct Particle {
    Vec3 position, velocity;
    float age, life, sizeStart, sizeEnd, gravity, drag, stretch;
    Vec4 colorStart, colorEnd;
  };
  void rebuild(const Vec3& eye, const Vec3& forward, const Vec3& up);

  std::vector<Particle> particles_;
  std::shared_ptr<Mesh> mesh_;
  std::minstd_rand random_{12345};
};

/// A soft white dot with alpha falling off towards the rim, shared by the particle systems.
const std::shared_ptr<Texture>& softDotTexture();

}  // namespace eng
