/*
 * Builds a Scene on top of a BulletPhysicsWorld and lets a test advance the physics by hand in
 * fixed steps. The desc helpers describe a body, add() turns a description into a scene object,
 * and step() or run() return the events raised on the way, which countOf() tallies by kind. Only
 * the world is stepped here; the scene's own frame does not run.
 */
#pragma once
// A live scene whose physics is the Bullet world, stepped by hand.
#include <memory>
#include <string>
#include <vector>

#include "core/Scene.h"
#include "core/Services.h"
#include "engine/physics/BulletBody.h"
#include "engine/physics/BulletPhysicsWorld.h"

namespace cueless::testing {

constexpr float kStep = 0.02f;
constexpr float kBallRadius = 0.28575f;

inline PhysicsDesc ballBody(float radius = kBallRadius, bool gravity = true) {
  PhysicsDesc desc;
  desc.shape = ColliderShape::sphere(radius);
  desc.dynamic = true;
  desc.useGravity = gravity;
  desc.angularDrag = 0;
  desc.maxAngularVelocity = 100;
  return desc;
}

// Sets neither dynamic nor kinematic, so a test that needs a moving box turns these on itself.
inline PhysicsDesc boxBody(Vec3 halfExtents, bool trigger = false) {
  PhysicsDesc desc;
  desc.shape = ColliderShape::box(halfExtents);
  desc.isTrigger = trigger;
  return desc;
}

struct BulletScene {
  BulletPhysicsWorld world;  // outlives the scene's bodies
  Services services;
  // Declared last so that it is destroyed first, while the world that holds its bodies still
  // exists.
  std::unique_ptr<Scene> scene;

  BulletScene() {
    services.physics = &world;
    scene = std::make_unique<Scene>("Physics", 0, services);
    scene->begin();
  }
  SceneObject& add(const std::string& name, Vec3 position, const PhysicsDesc& desc) {
    SceneObject& object = scene->create(name);
    object.setPosition(position);
    object.setPhysics(desc);
    return object;
  }
  // A static floor whose top is at y = 0.
  SceneObject& addFloor() { return add("Floor", Vec3(0, -0.5f, 0), boxBody(Vec3(20, 0.5f, 20))); }
  // The cast is unchecked: the object must already have a collider, made by the Bullet world.
  static BulletBody& bodyOf(const SceneObject& object) {
    return static_cast<BulletBody&>(*object.collider());
  }

  std::vector<PhysicsEvent> step() {
    std::vector<PhysicsEvent> events;
    world.step(kStep, events);
    return events;
  }
  std::vector<PhysicsEvent> run(int steps) {
    std::vector<PhysicsEvent> all;
    for (int i = 0; i < steps; ++i)
      for (const PhysicsEvent& e : step()) all.push_back(e);
    return all;
  }
};

inline int countOf(const std::vector<PhysicsEvent>& events, PhysicsEvent::Kind kind) {
  int n = 0;
  for (const PhysicsEvent& e : events) n += e.kind == kind;
  return n;
}

}  // namespace cueless::testing
