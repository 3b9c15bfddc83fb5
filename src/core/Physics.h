#pragma once
// The rigid-body physics as the game sees it. Units: world units, seconds,
// mass units; gravity is 9.81 units/s² downward.
#include <memory>
#include <optional>
#include <vector>

#include "core/Math.h"

namespace cueless {

class SceneObject;

struct PhysicsMaterial {
  float friction = 0.5f;
  float restitution = 0.0f;
  float rollingFriction = 0.0f;   // resistance to rolling (also sets spinning friction)
  float spinningFriction = 0.0f;  // resistance to turning about the contact normal
};

struct ColliderShape;

// A child of a compound collider, placed relative to its parent.
struct ChildShape {
  Vec3 position{0};
  Quat rotation = identityQuat();
  std::vector<ColliderShape> shape;  // exactly one; a vector so the type may recurse
};

struct ColliderShape {
  enum class Kind { Sphere, Box, ConvexHull, Compound, TriangleMesh };
  Kind kind = Kind::Sphere;
  float radius = 0.5f;               // Sphere
  Vec3 halfExtents{0.5f};            // Box
  std::vector<Vec3> points;          // ConvexHull, TriangleMesh vertices
  std::vector<unsigned> indices;     // TriangleMesh: three per triangle (static only)
  std::vector<ChildShape> children;  // Compound

  static ColliderShape sphere(float radius);
  static ColliderShape box(Vec3 halfExtents);
  static ColliderShape convexHull(std::vector<Vec3> points);
  static ColliderShape triangleMesh(std::vector<Vec3> vertices, std::vector<unsigned> indices);
  static ColliderShape compound(std::vector<ChildShape> children);
};

ChildShape childShape(ColliderShape shape, Vec3 position, Quat rotation = identityQuat());

// A box in world units, edges included.
struct WorldBox {
  Vec3 min{0}, max{0};
  bool contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

// What a scene object's physics is made of. Copied with the object.
struct PhysicsDesc {
  ColliderShape shape;
  PhysicsMaterial material;
  bool isTrigger = false;        // a zone: raises enter and exit, never collides
  bool dynamic = false;          // false: static collider
  bool kinematic = false;        // moved by the game only, pushes dynamic bodies
  float mass = 1.0f;             // mass units, dynamic only
  float drag = 0.0f;             // v <- v / (1 + drag * dt) each step
  float angularDrag = 0.05f;     // w <- w / (1 + angularDrag * dt) each step
  float maxAngularVelocity = 7;  // radians/s
  bool continuous = false;       // continuous collision detection (spheres)
  bool useGravity = true;
  // A zone only: it also holds every dynamic body whose centre lies outside this box, however far
  // (so that nothing falls, or hangs, beyond it for ever).
  std::optional<WorldBox> holdsBeyond;
};

enum class ForceMode {
  Force,           // continuous: dv = F / m * dt
  Impulse,         // dv = J / m
  VelocityChange,  // dv = v
  Acceleration,    // dv = a * dt
};

// The physics of one scene object (a static collider, a zone or a body).
class Body {
 public:
  virtual ~Body() = default;
  virtual bool isDynamic() const = 0;
  virtual Vec3 velocity() const = 0;
  virtual void setVelocity(Vec3 v) = 0;
  virtual Vec3 angularVelocity() const = 0;  // radians/s
  virtual void setAngularVelocity(Vec3 w) = 0;
  virtual float drag() const = 0;
  virtual void setDrag(float drag) = 0;
  virtual float mass() const = 0;
  virtual void setMass(float mass) = 0;  // recomputes inertia
  virtual float maxAngularVelocity() const = 0;
  virtual void setMaxAngularVelocity(float w) = 0;
  virtual Vec3 position() const = 0;
  virtual Quat rotation() const = 0;
  // Teleports the body (and keeps its velocity).
  virtual void setPose(Vec3 position, Quat rotation) = 0;
  virtual void setScale(Vec3 scale) = 0;  // rescales the collider
  virtual void addForce(Vec3 force, ForceMode mode = ForceMode::Force) = 0;
  virtual void setKinematic(bool kinematic) = 0;
  virtual bool kinematic() const = 0;
  virtual void setEnabled(bool enabled) = 0;  // an inactive object leaves the world
};

struct RayHit {
  SceneObject* object = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

struct PhysicsEvent {
  enum class Kind { ContactBegin, ZoneEnter, ZoneExit };
  Kind kind = Kind::ContactBegin;
  SceneObject* a = nullptr;  // ContactBegin: one body; zones: the zone
  SceneObject* b = nullptr;  // ContactBegin: the other body; zones: the visitor
  Vec3 relativeVelocity{0};  // ContactBegin: a's velocity minus b's, before the step
};

class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  virtual std::unique_ptr<Body> createBody(SceneObject& owner, const PhysicsDesc& desc) = 0;
  // One fixed step of dt seconds; the step's events are appended to events.
  virtual void step(float dt, std::vector<PhysicsEvent>& events) = 0;
  // Straight down from origin, ignoring zones and the collider of ignore.
  virtual std::optional<RayHit> raycastDown(Vec3 origin, float maxDistance,
                                            const SceneObject* ignore = nullptr) = 0;
  // Reports bodies that turned non-finite and were reset since the last call.
  virtual int takeNonFiniteResets() = 0;
};

}  // namespace cueless
