// One fixed step of balls rolling on a 4 x 0.5 x 4 box, in bare Bullet and
// through the game's world, so the world's own overhead reads as the ratio of
// the two; the argument is the number of balls, so the cost of one more
// rolling ball reads off the slope.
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
// Taken from the game's world, so both benchmarks cut a step into the same number of solver
// passes.
constexpr int kSubsteps = cueless::BulletPhysicsWorld::kSubsteps;
// 75 steps of 0.02 s are 1.5 s, in which a ball covers at most 0.75 along x: the outermost goes
// from 1.2 to 1.95, still inside the edge at 2.
constexpr int kStepsPerRun = 75;  // then the balls go back, before any rolls off
const Vec3 kRollVelocity(0.5f, 0, 0.125f);

// Ball i's place on the box top (y = 0), a 4 x 4 grid.
Vec3 ballStart(int i) { return Vec3(-1.2f + 0.8f * (i % 4), kRadius, -1.2f + 0.8f * (i / 4)); }

// Bullet keeps raw pointers to the parts handed to it, so the world is declared after the
// dispatcher, broadphase and solver and is destroyed before them. The bodies come last and die
// first, which is why the destructor takes them out of the world beforehand.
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

  explicit BareWorld(int count) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Zero mass makes the body static in Bullet.
    btRigidBody::btRigidBodyConstructionInfo boxInfo(0, nullptr, &boxShape);
    // Half the box's height down, which puts its top at y = 0, where ballStart expects it.
    boxInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.25f, 0));
    box = std::make_unique<btRigidBody>(boxInfo);
    world.addRigidBody(box.get());
    btVector3 inertia;
    ballShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < count; ++i) {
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
    for (std::size_t i = 0; i < balls.size(); ++i) {
      const Vec3 p = ballStart(static_cast<int>(i));
      btTransform pose = btTransform::getIdentity();
      pose.setOrigin(btVector3(p.x, p.y, p.z));
      balls[i]->setCenterOfMassTransform(pose);
      balls[i]->setLinearVelocity(btVector3(kRollVelocity.x, kRollVelocity.y, kRollVelocity.z));
      balls[i]->setAngularVelocity(btVector3(0, 0, 0));
      // Bullet may have put a slow ball to sleep, and setting its velocity does not wake it.
      balls[i]->activate(true);
    }
  }
  void step() {
    // With a maximum of 0 substeps Bullet advances by exactly the time passed, in one internal
    // step, with no leftover time carried between calls.
    for (int i = 0; i < kSubsteps; ++i) world.stepSimulation(kStep / kSubsteps, 0, kStep / kSubsteps);
  }
};

void perBall(benchmark::State& state) {
  // Inverting the rate gives time per ball per step: 1000 iterations of 16 balls in 0.032 s come
  // to 0.032 / 16000 s, or 2 microseconds.
  state.counters["usPerBall"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BareBulletStep(benchmark::State& state) {
  BareWorld bare(static_cast<int>(state.range(0)));
  int steps = 0;
  for (auto _ : state) {
    // The reset runs inside the timed loop, so its cost is spread over the 75 steps between
    // resets.
    if (++steps % kStepsPerRun == 0) bare.rack();
    bare.step();
  }
  perBall(state);
}
// 16 balls fill the 4 x 4 grid; a 17th would start at z = 2, on the box's edge.
BENCHMARK(BM_BareBulletStep)->Arg(1)->Arg(4)->Arg(16);

// The scene is declared after the world and the services it uses, so it is destroyed first. The
// ball pointers are borrowed from the scene.
struct GameWorld {
  cueless::BulletPhysicsWorld world;
  cueless::Services services;
  std::unique_ptr<cueless::Scene> scene;
  std::vector<cueless::SceneObject*> balls;
  std::vector<cueless::PhysicsEvent> events;

  explicit GameWorld(int count) {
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
    // Matches the bare bodies, whose angular damping is Bullet's default of zero.
    ballBody.angularDrag = 0;
    for (int i = 0; i < count; ++i) {
      balls.push_back(&scene->create("Ball"));
      balls.back()->setPhysics(ballBody);
    }
    rack();
  }
  void rack() {
    for (std::size_t i = 0; i < balls.size(); ++i) {
      balls[i]->setPose(ballStart(static_cast<int>(i)), cueless::identityQuat());
      // body() is used without a check, so rack must come after setPhysics.
      balls[i]->body()->setVelocity(kRollVelocity);
      balls[i]->body()->setAngularVelocity(Vec3(0));
    }
  }
};

void BM_GameWorldStep(benchmark::State& state) {
  GameWorld game(static_cast<int>(state.range(0)));
  int steps = 0;
  for (auto _ : state) {
    if (++steps % kStepsPerRun == 0) game.rack();
    // Drops the previous step's events but keeps the vector's capacity for reuse.
    game.events.clear();
    game.world.step(kStep, game.events);
  }
  perBall(state);
}
// The same counts as the bare benchmark, so the rows can be compared pair by pair.
BENCHMARK(BM_GameWorldStep)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
