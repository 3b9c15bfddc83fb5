// One fixed physics step of a break on the real table: the 15 racked balls
// and the white struck into them at 15 units/s, against the bed, cushions,
// jaws and pockets. Every 150 steps (3 s of play) the rack is set up again.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/balls/BallSets.h"
#include "content/table/Table.h"
#include "content/table/TableLayout.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "engine/physics/BulletPhysicsWorld.h"

namespace {

using cueless::Vec3;

constexpr float kStep = 0.02f;
constexpr int kStepsPerBreak = 150;
const Vec3 kWhiteStart(0, cueless::table::kBedTop + cueless::table::kBallRadius, -8.0f);
const Vec3 kStrike(0, 0, 15);

struct TableBreak {
  cueless::BulletPhysicsWorld world;
  cueless::Services services;
  std::unique_ptr<cueless::Scene> scene;
  std::vector<cueless::SceneObject*> balls;  // the white last
  std::vector<cueless::PhysicsEvent> events;

  TableBreak() {
    services.physics = &world;
    scene = std::make_unique<cueless::Scene>("Bench", 0, services);
    scene->begin();
    cueless::buildTable(*scene, cueless::TableStyle::standard());
    const auto templates = cueless::makeUKBallSet(*scene);
    for (std::size_t i = 0; i < cueless::rackSpots().size(); ++i)
      balls.push_back(&scene->instantiate(*templates[i], cueless::rackSpots()[i], cueless::identityQuat()));
    balls.push_back(&cueless::createPlayerBall(*scene, kWhiteStart));
    rack();
  }
  void rack() {
    for (std::size_t i = 0; i + 1 < balls.size(); ++i) place(*balls[i], cueless::rackSpots()[i], Vec3(0));
    place(*balls.back(), kWhiteStart, kStrike);
  }
  static void place(cueless::SceneObject& ball, Vec3 at, Vec3 velocity) {
    ball.setPose(at, cueless::identityQuat());
    ball.body()->setVelocity(velocity);
    ball.body()->setAngularVelocity(Vec3(0));
  }
};

void BM_TableBreakStep(benchmark::State& state) {
  TableBreak game;
  int steps = 0;
  for (auto _ : state) {
    if (++steps % kStepsPerBreak == 0) game.rack();
    game.events.clear();
    game.world.step(kStep, game.events);
  }
}
BENCHMARK(BM_TableBreakStep);

}  // namespace
