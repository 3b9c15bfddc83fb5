// Snowballs: growth each frame by the speed along the table, and, on the real
// physics, a collider that grows with the ball: it rests on the bed at its new
// size and drops into a pocket only when it fits, never hanging in the cup.
#include "table/Snowball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/balls/BallSets.h"
#include "content/materials/PhysicsMaterials.h"
#include "content/table/Table.h"
#include "content/table/TableLayout.h"
#include "fixtures/PhysicsScene.h"
#include "fixtures/ScoringScene.h"

namespace cueless {
namespace {

using testing::ScoringFixture;

// Ice with one snowball, moving at `velocity`, its first frame not yet run.
struct Snow {
  ScoringFixture level;
  Snowball* snowball = nullptr;

  Snow(Vec3 velocity, Vec3 scale) {
    level.data.balls = {{"Red", "RedBall"}};
    level.start("Ice");
    SceneObject& ball = level.object("Red");
    snowball = &ball.add<Snowball>();
    ball.setLocalScale(scale);
    ball.body()->setVelocity(velocity);
  }
  SceneObject& ball() { return level.object("Red"); }
};

TEST(Snowball, GrowsEveryFrameByItsSpeedAlongZAloneAndGainsMassWithIt) {
  struct Case {
    const char* name;
    Vec3 velocity;
    float growth;  // per frame, on every axis
  };
  const Case cases[] = {
      {"along +z at 3", {0, 0, 3}, 0.001f},  {"along -z at 3", {0, 0, -3}, 0.001f},
      {"across the table", {6, 0, 0}, 0},    {"falling", {0, -4, 0}, 0},
      {"slantwise", {2, 5, -1.5f}, 0.0005f}, {"at rest", {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Snow snow(c.velocity, {1, 1, 1.2f});
    snow.level.engine.frames(2);
    EXPECT_FLOAT_EQ(snow.snowball->snowBallStartSize, 1.2f);
    EXPECT_FLOAT_EQ(snow.snowball->snowBallRoll, std::abs(c.velocity.z));
    const Vec3 scale = snow.ball().localScale();
    EXPECT_NEAR(scale.x, 1 + 2 * c.growth, 1e-6f);
    EXPECT_NEAR(scale.y, 1 + 2 * c.growth, 1e-6f);
    EXPECT_NEAR(scale.z, 1.2f + 2 * c.growth, 1e-6f);
    EXPECT_NEAR(snow.ball().body()->mass(), 1 + 2 * 2 * c.growth, 1e-6f);
  }
}

TEST(Snowball, GrowsByTheFrameSoTheSameRollGrowsTwiceAsMuchAt60FramesASecondAsAt30) {
  std::vector<float> grown;
  for (int fps : {30, 60}) {
    Snow snow({0, 0, 3}, Vec3(1));
    snow.level.engine.frames(fps, 1.0f / static_cast<float>(fps));
    grown.push_back(snow.ball().localScale().x - 1);
  }
  EXPECT_NEAR(grown[0], 0.03f, 1e-5f);
  EXPECT_NEAR(grown[1], 0.06f, 1e-5f);
}

// A ball too big for the hole can sink into a pocket's mouth far enough to
// touch the zone below and rise out of it again: that is no pot.
TEST(Snowball, RisingBackOutOfAPocketsZoneIsNoPotLeavingThroughItsBottomIs) {
  ScoringFixture level;
  level.data.balls = {{"Red", "RedBall"}};
  level.start("Ice");
  SceneObject& red = level.object("Red");
  red.setPosition({0, 0.4f, 0});  // the zone "PocketA" is centred on the origin
  level.enter("PocketA", "Red");
  level.leave("PocketA", "Red");
  EXPECT_FALSE(red.destroyed());
  EXPECT_EQ(level.score().foulCount, 0);
  level.enter("PocketA", "Red");
  red.setPosition({0, -0.6f, 0});
  level.leave("PocketA", "Red");
  EXPECT_TRUE(red.destroyed());
  EXPECT_EQ(level.score().foulCount, 1);
}

// --- On the table, real physics ---------------------------------------------

using table::kBallRadius;
using table::kBedTop;

// Notes the pocket zones the ball passes, and whether it left each through the bottom.
class ZoneProbe : public ComponentOf<ZoneProbe> {
 public:
  explicit ZoneProbe(std::string* log) : log_(log) {}
  std::string_view typeName() const override { return "ZoneProbe"; }
  void onZoneEnter(SceneObject& zone) override {
    if (zone.compareTag("Pocket")) *log_ += "enter ";
  }
  void onZoneExit(SceneObject& zone) override {
    if (!zone.compareTag("Pocket")) return;
    const bool bottom = object().position().y < kBedTop - table::kZoneBottomBelowBed;
    *log_ += bottom ? "exit " : "rise ";
  }

 private:
  std::string* log_;
};

class SnowballOnTheTable : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_.start([this](Scene& scene) {
      buildTable(scene, TableStyle::standard());
      red_ = makeUKBallSet(scene, [this](SceneObject& t) {
        t.add<Snowball>();
        t.add<ZoneProbe>(&zones_);
      })[8];
    });
  }

  SceneObject& ball(Vec3 at, float scale, Vec3 velocity) {
    SceneObject& b = sim_.scene().instantiate(*red_, at, identityQuat());
    b.setLocalScale(Vec3(scale));
    b.body()->setDrag(0.4f);
    b.body()->setVelocity(velocity);
    b.body()->setAngularVelocity(glm::cross(Vec3(0, 1, 0), velocity) / (kBallRadius * scale));
    zones_.clear();
    return b;
  }

  // Steps until the ball has fallen to the room's floor, has lain still for
  // half a second, or `steps` have passed.
  void run(SceneObject& b, int steps) {
    for (int i = 0, still = 0; i < steps && still < 25 && b.position().y > table::kFloorY + 2; ++i) {
      sim_.steps();
      still = glm::length(b.body()->velocity()) < 0.01f ? still + 1 : 0;
    }
  }

  testing::PhysicsScene sim_;
  SceneObject* red_ = nullptr;
  std::string zones_;
};

TEST_F(SnowballOnTheTable, RollingAlongTheTableItsColliderGrowsWithItAcrossTheTableNot) {
  struct Roll {
    const char* name;
    Vec3 from, velocity;
    bool grows;
  };
  const Roll rolls[] = {{"along z", {0, 0, -10}, {0, 0, 6}, true},
                        {"along x", {-4, 0, -5}, {6, 0, 0}, false}};
  for (const Roll& roll : rolls) {
    SCOPED_TRACE(roll.name);
    SceneObject& b = ball(roll.from + Vec3(0, kBedTop + kBallRadius, 0), 1, roll.velocity);
    run(b, 600);
    const float scale = b.localScale().x;
    if (roll.grows) {
      EXPECT_GT(scale, 1.2f);
    } else {
      EXPECT_NEAR(scale, 1, 1e-4f);
    }
    EXPECT_FLOAT_EQ(b.localScale().y, scale);
    EXPECT_FLOAT_EQ(b.localScale().z, scale);
    EXPECT_NEAR(b.body()->mass(), materials::kBallMass + 2 * (scale - 1), 1e-3f);
    // On the bed at its grown size: neither sunk into it nor floating.
    EXPECT_NEAR(b.position().y, kBedTop + kBallRadius * scale, 0.005f);
    sim_.scene().destroy(b);
    sim_.steps();
  }
}

Vec2 intoTable(const table::PocketLayout& p) {
  const float mid = 0.5f * (p.mouthFrom + p.mouthTo);
  return {std::cos(mid), std::sin(mid)};
}

// The outcome of one ball sent at a pocket: it drops through (out of the
// zone's bottom, down to the floor) only when it fits. One too big stays on
// top with its centre above the bed (it may sink into the mouth far enough to
// touch the zone, and rise out of it again), or flies off the table. None
// hangs in the cup.
struct PocketOutcome {
  int dropped = 0, stayed = 0;
};

void expectDropsOnlyWhenItFits(const std::string& zones, const SceneObject& b, float r,
                               const table::PocketLayout& pocket, PocketOutcome& outcome) {
  const bool onFloor = b.position().y < table::kFloorY + 2;
  const auto throughTheBottom = zones.find("exit ");
  if (throughTheBottom == std::string::npos) {
    ++outcome.stayed;
    if (!onFloor) {
      EXPECT_GT(b.position().y, kBedTop) << "hangs in the cup: " << zones;
    }
    return;
  }
  ++outcome.dropped;
  EXPECT_EQ(throughTheBottom + 5, zones.size()) << zones;
  EXPECT_TRUE(onFloor) << "hangs in the cup";
  EXPECT_LT(r, pocket.hole.radius) << "too big to fit";
}

TEST_F(SnowballOnTheTable, AGrownBallRolledAtAPocketDropsOnlyWhenItFits) {
  for (const auto& pocket : table::pocketLayouts()) {
    PocketOutcome outcome;
    for (float r = 0.8f * pocket.hole.radius; r < 1.25f * pocket.hole.radius; r += 0.025f) {
      const Vec2 in = intoTable(pocket), from = pocket.hole.centre + in * (pocket.hole.radius + r + 0.3f);
      for (float speed : {4.0f, 8.0f}) {
        SCOPED_TRACE(pocket.name + " radius " + std::to_string(r) + " speed " + std::to_string(speed));
        SceneObject& b = ball({from.x, kBedTop + r, from.y}, r / kBallRadius, -speed * Vec3(in.x, 0, in.y));
        run(b, 500);
        expectDropsOnlyWhenItFits(zones_, b, r, pocket, outcome);
        sim_.scene().destroy(b);
        sim_.steps();
      }
    }
    EXPECT_GT(outcome.dropped, 0) << pocket.name;
    EXPECT_GT(outcome.stayed, 0) << pocket.name;
  }
}

// Close to the size of the hole a ball that cannot drop sinks deepest into it.
TEST_F(SnowballOnTheTable, AGrownBallLetDownOntoAPocketDropsOnlyWhenItFits) {
  constexpr float kAboveTrim = table::kRailTop + table::kTrimThickness + 0.02f;
  for (const auto& pocket : table::pocketLayouts()) {
    PocketOutcome outcome;
    for (float r = 0.92f * pocket.hole.radius; r < 1.08f * pocket.hole.radius; r += 0.003f) {
      SCOPED_TRACE(pocket.name + " radius " + std::to_string(r));
      SceneObject& b =
          ball({pocket.hole.centre.x, kAboveTrim + r, pocket.hole.centre.y}, r / kBallRadius, Vec3(0));
      run(b, 300);
      expectDropsOnlyWhenItFits(zones_, b, r, pocket, outcome);
      sim_.scene().destroy(b);
      sim_.steps();
    }
    EXPECT_GT(outcome.dropped, 0) << pocket.name;
    EXPECT_GT(outcome.stayed, 0) << pocket.name;
  }
}

}  // namespace
}  // namespace cueless
