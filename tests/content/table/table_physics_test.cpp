// The table's feel on the real physics: rolling, cushions, pockets, impacts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/balls/BallSets.h"
#include "content/table/Table.h"
#include "content/table/TableLayout.h"
#include "core/Component.h"
#include "fixtures/PhysicsScene.h"

namespace cueless {
namespace {

using table::kBallRadius;
using table::kHalfWidth;
constexpr float kRestY = table::kBedTop + kBallRadius;
constexpr float kPi = 3.14159265358979f;

struct Event {
  std::string kind;  // "enter", "exit", "contact"
  std::string other;
  Vec3 position;
  Vec3 velocity;
};

// Writes down what happens to the ball it sits on.
class BallProbe : public ComponentOf<BallProbe> {
 public:
  explicit BallProbe(std::vector<Event>* log) : log_(log) {}
  std::string_view typeName() const override { return "BallProbe"; }
  void onZoneEnter(SceneObject& zone) override { note("enter", zone); }
  void onZoneExit(SceneObject& zone) override { note("exit", zone); }
  void onContact(const Contact& c) override { note("contact", *c.other); }

 private:
  void note(const char* kind, SceneObject& other) {
    log_->push_back({kind, other.name(), object().position(), object().body()->velocity()});
  }
  std::vector<Event>* log_;
};

Vec3 rollingSpin(Vec3 velocity) { return glm::cross(Vec3(0, 1, 0), velocity) / kBallRadius; }

Vec3 planDirection(float degrees) {
  const float a = degrees * kPi / 180;
  return {std::cos(a), 0, std::sin(a)};
}

class TablePhysics : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_.start([this](Scene& scene) {
      parts_ = buildTable(scene, TableStyle::standard());
      ballTemplate_ = makeUKBallSet(scene, [this](SceneObject& t) { t.add<BallProbe>(&log_); })[0];
    });
  }

  // A ball at `position`, moving at `velocity` and rolling with it.
  SceneObject& ball(Vec3 position, Vec3 velocity = Vec3(0), float drag = 0) {
    SceneObject& b = sim_.scene().instantiate(*ballTemplate_, position, identityQuat());
    b.body()->setDrag(drag);
    b.body()->setVelocity(velocity);
    b.body()->setAngularVelocity(rollingSpin(velocity));
    return b;
  }

  std::vector<Event> eventsOf(const std::string& kind) const {
    std::vector<Event> found;
    for (const Event& e : log_)
      if (e.kind == kind) found.push_back(e);
    return found;
  }

  testing::PhysicsScene sim_;
  TableObjects parts_;
  SceneObject* ballTemplate_ = nullptr;
  std::vector<Event> log_;
};

// Over the bed with its centre clear of every hole and every cushion.
bool onOpenBed(Vec3 p) {
  for (const auto& pocket : table::pocketLayouts())
    if (glm::length(Vec2(p.x, p.z) - pocket.hole.centre) < pocket.hole.radius + 0.02f) return false;
  const float reach = kBallRadius + 0.01f;
  return std::abs(p.x) < kHalfWidth - reach && p.z > table::kHeadZ + reach && p.z < table::kFootZ - reach;
}

struct Roll {
  const char* name;
  Vec2 start;
  float heading;  // degrees in the x-z plane, 0 along +x, 90 along +z
};

TEST_F(TablePhysics, RollingBallStaysLevelAndStraightOverEverySeamAndPastThePockets) {
  const Vec2 centre(0, table::kCentreZ);
  std::vector<Roll> rolls;
  for (int i = 0; i < 8; ++i) rolls.push_back({"from the centre", centre, 45.0f * i});
  const Roll edges[] = {
      {"by the right side pocket", {4.45f, -10.5f}, 90}, {"by the left side pocket", {-4.45f, 6.0f}, 270},
      {"past the head corners", {-4.5f, -11.55f}, 0},    {"past the foot corners", {4.5f, 6.8f}, 180},
      {"across a side mouth", {3.5f, -4.5f}, 73.3f},     {"into the head right corner", centre, -63.2f},
      {"into the foot left corner", centre, 116.8f},     {"along the head seam", {-4.3f, -9.0f}, 90},
  };
  rolls.insert(rolls.end(), std::begin(edges), std::end(edges));
  for (const Roll& roll : rolls) {
    SCOPED_TRACE(std::string(roll.name) + " heading " + std::to_string(roll.heading));
    const Vec3 dir = planDirection(roll.heading);
    SceneObject& b = ball({roll.start.x, kRestY, roll.start.y}, 3.0f * dir);
    float worstRise = 0, worstTurn = 0, travelled = 0;
    Vec3 last = b.position();
    log_.clear();
    const auto touchedRail = [&] {
      for (const Event& e : eventsOf("contact"))
        if (e.other != "TableBed") return true;
      return false;
    };
    for (int step = 0; step < 500 && onOpenBed(b.position()) && !touchedRail(); ++step) {
      const Vec3 v = b.body()->velocity();
      worstRise = std::max(worstRise, std::abs(b.position().y - kRestY));
      const Vec3 flat(v.x, 0, v.z);
      const float cosTurn = glm::dot(normalised(flat), dir);
      worstTurn = std::max(worstTurn, std::acos(std::min(1.0f, cosTurn)) * 180 / kPi);
      travelled += glm::length(b.position() - last);
      last = b.position();
      sim_.steps();
    }
    EXPECT_TRUE(!onOpenBed(b.position()) || touchedRail()) << "stopped before reaching a cushion or a pocket";
    EXPECT_GT(travelled, 1.0f);
    EXPECT_LE(worstRise, 0.01f);
    EXPECT_LE(worstTurn, 1.0f);
    sim_.scene().destroy(b);
    sim_.steps();
  }
}

struct Cushion {
  const char* name;
  Vec2 aim;     // a point on the nose line
  Vec2 normal;  // out of the playing surface
};

const Cushion kCushions[] = {
    {"head", {0, table::kHeadZ}, {0, -1}},         {"foot", {0, table::kFootZ}, {0, 1}},
    {"left lower", {-kHalfWidth, -7.4f}, {-1, 0}}, {"left upper", {-kHalfWidth, 2.7f}, {-1, 0}},
    {"right lower", {kHalfWidth, -7.4f}, {1, 0}},  {"right upper", {kHalfWidth, 2.7f}, {1, 0}},
};

TEST_F(TablePhysics, CushionsGiveBackMostOfASquareHit) {
  for (const Cushion& c : kCushions) {
    SCOPED_TRACE(c.name);
    const Vec3 out(c.normal.x, 0, c.normal.y);
    const Vec3 start = Vec3(c.aim.x, kRestY, c.aim.y) - out * 2.0f;
    SceneObject& b = ball(start, out * 5.0f);
    log_.clear();
    const auto hitCushion = [&] {
      for (const Event& e : eventsOf("contact"))
        if (e.other == "TableWood") return true;
      return false;
    };
    for (int step = 0; step < 100 && !hitCushion(); ++step) sim_.steps();
    ASSERT_TRUE(hitCushion());
    sim_.steps();
    const Vec3 v = b.body()->velocity();
    const float back = -glm::dot(v, out);
    EXPECT_GE(back, 0.6f * 5.0f);
    EXPECT_LE(glm::length(v), 0.9f * 5.0f);
    sim_.scene().destroy(b);
    sim_.steps();
  }
}

TEST_F(TablePhysics, NoBallPassesThroughACushionAt50) {
  for (const Cushion& c : kCushions) {
    for (float slant : {0.0f, 40.0f}) {
      SCOPED_TRACE(std::string(c.name) + " slant " + std::to_string(slant));
      const Vec3 out(c.normal.x, 0, c.normal.y);
      const Vec3 side = glm::cross(Vec3(0, 1, 0), out);
      const float a = slant * kPi / 180;
      const Vec3 dir = out * std::cos(a) + side * std::sin(a);
      SceneObject& b = ball(Vec3(c.aim.x, kRestY, c.aim.y) - dir * 1.5f, dir * 50.0f);
      float deepest = -1e9f;
      for (int step = 0; step < 10; ++step) {
        sim_.steps();
        const Vec2 p(b.position().x, b.position().z);
        deepest = std::max(deepest, glm::dot(p - c.aim, c.normal));
      }
      // The centre never gets past the nose: at worst the ball squashes in a little.
      EXPECT_LT(deepest, 0.0f);
      EXPECT_LT(glm::dot(b.body()->velocity(), out), 0.0f) << "not on its way back";
      sim_.scene().destroy(b);
      sim_.steps();
    }
  }
}

TEST_F(TablePhysics, HeadOnHitLeavesTheStrikerAlmostDead) {
  for (float speed : {3.0f, 10.0f}) {
    SCOPED_TRACE(speed);
    SceneObject& target = ball({0, kRestY, 1.0f});
    SceneObject& striker = ball({0, kRestY, -3.0f}, {0, 0, speed});
    log_.clear();
    const auto hit = [&] {
      for (const Event& e : eventsOf("contact"))
        if (e.other == target.name()) return true;
      return false;
    };
    for (int step = 0; step < 200 && !hit(); ++step) sim_.steps();
    ASSERT_TRUE(hit());
    sim_.steps();
    EXPECT_LT(glm::length(striker.body()->velocity()), 0.15f * speed);
    EXPECT_GT(target.body()->velocity().z, 0.8f * speed);
    sim_.scene().destroy(target);
    sim_.scene().destroy(striker);
    sim_.steps();
  }
}

TEST(TableFeel, ClothMakesASlidingBallRollWhileIceLetsItSlide) {
  struct Feel {
    const char* name;
    TableStyle style;
    bool rolls;
  };
  const Feel feels[] = {{"cloth", TableStyle::standard(), true}, {"ice", TableStyle::ice(), false}};
  for (const Feel& feel : feels) {
    SCOPED_TRACE(feel.name);
    testing::PhysicsScene sim;
    SceneObject* slider = nullptr;
    sim.start([&](Scene& scene) {
      buildTable(scene, feel.style);
      slider = &scene.instantiate(*makeUKBallSet(scene)[0], {0, kRestY, -6.0f}, identityQuat());
    });
    slider->body()->setDrag(0);
    slider->body()->setVelocity({0, 0, 3});
    sim.steps(50);
    const Body& b = *slider->body();
    const Vec3 slip = b.velocity() + glm::cross(b.angularVelocity(), Vec3(0, -kBallRadius, 0));
    if (feel.rolls)
      EXPECT_LT(glm::length(slip), 0.05f);
    else
      EXPECT_GT(glm::length(slip), 1.0f);
  }
}

// --- Pockets -----------------------------------------------------------------

class PocketZones : public TablePhysics {
 protected:
  // Every zone event of the ball until it lies on the room floor.
  std::vector<Event> zoneEventsUntilFloor(SceneObject& b) {
    for (int step = 0; step < 400 && b.position().y > table::kFloorY + 1.0f; ++step) sim_.steps();
    std::vector<Event> zones;
    for (const Event& e : log_)
      if (e.kind != "contact" && e.other != "Floor") zones.push_back(e);
    return zones;
  }

  void expectDroppedThrough(const std::vector<Event>& zones, const table::PocketLayout& pocket) {
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].kind, "enter");
    EXPECT_EQ(zones[1].kind, "exit");
    for (const Event& e : zones) EXPECT_EQ(e.other, pocket.name);
    // Out through the bottom: below the zone, still inside the cup's round, falling.
    const float zoneBottom = table::kBedTop - table::kZoneBottomBelowBed;
    EXPECT_LT(zones[1].position.y, zoneBottom);
    EXPECT_LT(glm::length(Vec2(zones[1].position.x, zones[1].position.z) - pocket.hole.centre),
              pocket.hole.radius);
    EXPECT_LT(zones[1].velocity.y, 0.0f);
  }
};

Vec2 intoTable(const table::PocketLayout& p) {
  const float mid = 0.5f * (p.mouthFrom + p.mouthTo);
  return {std::cos(mid), std::sin(mid)};
}

TEST_F(PocketZones, BallDroppedOverAPocketEntersAndLeavesItsZoneOnceThroughTheBottom) {
  struct Drop {
    const char* name;
    float height;
    float outwards;  // units/s towards the back of the cup
  };
  const Drop drops[] = {{"from above", 0.0f, 0.0f}, {"from the bed, thrown at the back", kRestY, 2.0f}};
  for (const auto& pocket : table::pocketLayouts()) {
    for (const Drop& drop : drops) {
      SCOPED_TRACE(pocket.name + " " + drop.name);
      const Vec2 away = -intoTable(pocket);
      const Vec3 at(pocket.hole.centre.x, drop.height, pocket.hole.centre.y);
      SceneObject& b = ball(at, Vec3(away.x, 0, away.y) * drop.outwards);
      log_.clear();
      expectDroppedThrough(zoneEventsUntilFloor(b), pocket);
      sim_.scene().destroy(b);
      sim_.steps();
    }
  }
}

TEST_F(PocketZones, BallRolledIntoAPocketEntersAndLeavesItsZoneOnceThroughTheBottom) {
  for (const auto& pocket : table::pocketLayouts()) {
    SCOPED_TRACE(pocket.name);
    const Vec2 in = intoTable(pocket);
    const Vec2 from = pocket.hole.centre + in * 3.0f;
    SceneObject& b = ball({from.x, kRestY, from.y}, -Vec3(in.x, 0, in.y) * 3.0f, 0.4f);
    log_.clear();
    expectDroppedThrough(zoneEventsUntilFloor(b), pocket);
    sim_.scene().destroy(b);
    sim_.steps();
  }
}

TEST_F(PocketZones, BallRestingNextToAPocketEntersNoZone) {
  for (const auto& pocket : table::pocketLayouts()) {
    SCOPED_TRACE(pocket.name);
    const Vec2 at = pocket.hole.centre + intoTable(pocket) * (pocket.hole.radius + 0.03f);
    SceneObject& b = ball({at.x, kRestY, at.y});
    log_.clear();
    sim_.steps(100);
    EXPECT_TRUE(eventsOf("enter").empty()) << eventsOf("enter").front().other;
    EXPECT_NEAR(b.position().y, kRestY, 0.01f);
    sim_.scene().destroy(b);
    sim_.steps();
  }
}

}  // namespace
}  // namespace cueless
