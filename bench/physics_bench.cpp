// One fixed step of the demo table's bodies: 16 balls rolling off a 4 x 0.5 x 4
// box into empty space, in bare Bullet and through the game's world, so the
// world's own overhead reads as the ratio of the two.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "core/Scene.h"
#include "core/Services.h"
#include "engine/physics/BulletPhysicsWorld.h"

namespace {

using cueless::Vec3;

constexpr float kRadius = 0.28575f;
constexpr float kStep = 0.02f;
constexpr int kSubsteps = cueless::BulletPhysicsWorld::kSubsteps;
constexpr int kStepsPerRun = 150;  // then the balls go back on the box
const Vec3 kRollVelocity(2, 0, 0.5f);

// Ball i's place on the box top (y = 0), a 4 x 4 grid.
Vec3 ballStart(int i) { return Vec3(-1.2f + 0.8f * (i % 4), kRadius, -1.2f + 0.8f * (i / 4)); }

struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape boxShape{btVector3(2, 0.25f, 2)};
  btSphereShape ballShape{kRadius};
  std::unique_ptr<btRigidBody> box;
  std::vector<std::unique_ptr<btRigidBody>> balls;

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    btRigidBody::btRigidBodyConstructionInfo boxInfo(0, nullptr, &boxShape);
    boxInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.25f, 0));
    box = std::make_unique<btRigidBody>(boxInfo);
    world.addRigidBody(box.get());
    btVector3 inertia;
    ballShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < 16; ++i) {
      balls.push_back(std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &ballShape, inertia)));
      world.addRigidBody(balls.back().get());
    }
    rack();
  }
  ~BareWorld() {
    for (auto& ball : balls) world.removeRigidBody(ball.get());
    world.removeRigidBody(box.get());
  }
  void rack() {
    for (int i = 0; i < 16; ++i) {
      const Vec3 p = ballStart(i);
      btTransform pose = btTransform::getIdentity();
      pose.setOrigin(btVector3(p.x, p.y, p.z));
      balls[i]->setCenterOfMassTransform(pose);
      balls[i]->setLinearVelocity(btVector3(kRollVelocity.x, kRollVelocity.y, kRollVelocity.z));
      balls[i]->setAngularVelocity(btVector3(0, 0, 0));
      balls[i]->activate(true);
    }
  }
  void step() {
    for (int i = 0; i < kSubsteps; ++i) world.stepSimulation(kStep / kSubsteps, 0, kStep / kSubsteps);
  }
};

void BM_BareBulletStep(benchmark::State& state) {
  BareWorld bare;
  int steps = 0;
  for (auto _ : state) {
    if (++steps % kStepsPerRun == 0) bare.rack();
    bare.step();
  }
}
BENCHMARK(BM_BareBulletStep);

struct GameWorld {
  cueless::BulletPhysicsWorld world;
  cueless::Services services;
  std::unique_ptr<cueless::Scene> scene;
  std::vector<cueless::SceneObject*> balls;
  std::vector<cueless::PhysicsEvent> events;

  GameWorld() {
    services.physics = &world;
    scene = std::make_unique<cueless::Scene>("Bench", 0, services);
    scene->begin();
    cueless::PhysicsDesc boxBody;
    boxBody.shape = cueless::ColliderShape::box(Vec3(2, 0.25f, 2));
    cueless::SceneObject& box = scene->create("Box");
    box.setPosition(Vec3(0, -0.25f, 0));
    box.setPhysics(boxBody);
    cueless::PhysicsDesc ballBody;
    ballBody.shape = cueless::ColliderShape::sphere(kRadius);
    ballBody.dynamic = true;
    ballBody.angularDrag = 0;
    for (int i = 0; i < 16; ++i) {
      balls.push_back(&scene->create("Ball"));
      balls.back()->setPhysics(ballBody);
    }
    rack();
  }
  void rack() {
    for (int i = 0; i < 16; ++i) {
      balls[i]->setPose(ballStart(i), cueless::identityQuat());
      balls[i]->body()->setVelocity(kRollVelocity);
      balls[i]->body()->setAngularVelocity(Vec3(0));
    }
  }
};

void BM_GameWorldStep(benchmark::State& state) {
  GameWorld game;
  int steps = 0;
  for (auto _ : state) {
    if (++steps % kStepsPerRun == 0) game.rack();
    game.events.clear();
    game.world.step(kStep, game.events);
  }
}
BENCHMARK(BM_GameWorldStep);

}  // namespace
