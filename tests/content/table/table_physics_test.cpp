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

TEST_F(TablePhysics, RollingOverTheBedRaisesNoContactWhileADroppedBallRaisesOne) {
  const auto bedContacts = [&] {
    int n = 0;
    for (const Event& e : eventsOf("contact")) n += e.other == "TableBed";
    return n;
  };
  // Across the long seams by the side cushions, along the strips between the
  // pockets, over the seams round the holes' mouths and corner to corner.
  const Roll rolls[] = {
      {"across the table", {-4.75f, -7.4f}, 0},     {"along the right strip", {4.7f, -11.3f}, 90},
      {"along the left strip", {-4.7f, 7.3f}, 270}, {"past the side mouths", {3.9f, -6.0f}, 90},
      {"corner to corner", {-4.3f, -11.6f}, 63.0f},
  };
  for (const Roll& roll : rolls) {
    for (float speed : {1.0f, 4.0f, 8.0f}) {
      SCOPED_TRACE(std::string(roll.name) + " at " + std::to_string(speed));
      SceneObject& b = ball({roll.start.x, kRestY, roll.start.y}, speed * planDirection(roll.heading));
      sim_.steps();  // set down on the bed: that touch is its first
      log_.clear();
      const auto hitSomething = [&] {
        for (const Event& e : eventsOf("contact"))
          if (e.other != "TableBed") return true;
        return false;
      };
      // Up to the first cushion or pocket: a fast bounce may come back within one step.
      for (int step = 0; step < 1500 && onOpenBed(b.position()) && !hitSomething(); ++step) sim_.steps();
      EXPECT_TRUE(!onOpenBed(b.position()) || hitSomething()) << "stopped on the way";
      EXPECT_EQ(bedContacts(), 0);
      sim_.scene().destroy(b);
      sim_.steps();
    }
  }
  SceneObject& dropped = ball({0, kRestY + 0.5f, -7.45f});
  log_.clear();
  sim_.steps(20);  // the fall takes 0.32 s
  ASSERT_EQ(bedContacts(), 1);
  EXPECT_GT(glm::length(eventsOf("contact")[0].velocity), 0.0f);
  (void)dropped;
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

// The nose lines, each from one pocket's jaw to the next.
struct NoseLine {
  const char* name;
  Vec2 from, to;
  Vec2 normal;  // out of the playing surface
};

std::vector<NoseLine> noseLines() {
  const float x = kHalfWidth - table::kCornerHoleRadius;
  const float headEnd = table::kHeadZ + table::kCornerHoleRadius,
              footEnd = table::kFootZ - table::kCornerHoleRadius;
  const float sideHead = table::kCentreZ - table::kSideHoleRadius,
              sideFoot = table::kCentreZ + table::kSideHoleRadius;
  return {
      {"head", {-x, table::kHeadZ}, {x, table::kHeadZ}, {0, -1}},
      {"foot", {-x, table::kFootZ}, {x, table::kFootZ}, {0, 1}},
      {"left lower", {-kHalfWidth, headEnd}, {-kHalfWidth, sideHead}, {-1, 0}},
      {"left upper", {-kHalfWidth, sideFoot}, {-kHalfWidth, footEnd}, {-1, 0}},
      {"right lower", {kHalfWidth, headEnd}, {kHalfWidth, sideHead}, {1, 0}},
      {"right upper", {kHalfWidth, sideFoot}, {kHalfWidth, footEnd}, {1, 0}},
  };
}

Vec3 onBed(Vec2 p) { return {p.x, kRestY, p.y}; }

// A ball rolled at a cushion: its centre would reach `contact` (a radius off
// the nose) heading `dir`, from a start clear of the cushion.
struct Shot {
  std::string name;
  Vec3 contact;
  Vec3 dir;
  Vec3 normal;  // of the cushion, out of the playing surface
  float speed;
  float angle;  // degrees from the normal
  bool jaw;
};

// Where a shot meets a cushion: its middle, or the end of its nose, where the
// jaw turns away into the pocket; `along` leans the shots (towards that pocket
// at a jaw).
struct Aim {
  std::string name;
  Vec3 point, along;
  bool jaw;
};

std::vector<Shot> cushionShots() {
  const float speeds[] = {2, 5, 10, 20, 30, 50};
  const float angles[] = {0, 30, 60, 85};
  std::vector<Shot> shots;
  for (const NoseLine& line : noseLines()) {
    const Vec3 out(line.normal.x, 0, line.normal.y);
    const Vec3 along = normalised(onBed(line.to) - onBed(line.from));
    const Aim aims[] = {{"middle", 0.5f * (onBed(line.from) + onBed(line.to)), along, false},
                        {"jaw at the start", onBed(line.from), -along, true},
                        {"jaw at the end", onBed(line.to), along, true}};
    for (const Aim& aim : aims)
      for (float angle : angles)
        for (float speed : speeds) {
          const float a = angle * kPi / 180;
          shots.push_back({std::string(line.name) + " " + aim.name + " at " + std::to_string(int(angle)) +
                               " deg " + std::to_string(int(speed)) + " units/s",
                           aim.point - out * kBallRadius, out * std::cos(a) + aim.along * std::sin(a), out,
                           speed, angle, aim.jaw});
        }
  }
  return shots;
}

bool isRail(const std::string& name) { return name == "TableWood" || name == "PocketTrim"; }

// What became of a shot.
struct Outcome {
  bool hit = false;
  bool potted = false;
  float worstRise = 0;  // above the resting height while on the table, counting the climb still to come
  float normalIn = 0;   // speed into the cushion just before the hit
  float normalOut = 0;  // best speed back out of it soon after
};

TEST_F(TablePhysics, CushionsHoldTheBallOnTheBedAtEverySpeedAndAngle) {
  constexpr float kGap = 0.3f;  // between the ball and the nose at the start
  constexpr float kMaxRise = 0.05f;
  constexpr int kReboundSteps = 5;  // after the hit, for the speed back out
  constexpr int kWatchSteps = 50;   // after the hit, for the rise and the landing
  constexpr float kGravity = 9.81f;
  for (const Shot& shot : cushionShots()) {
    SCOPED_TRACE(shot.name);
    const float run = std::max(kGap / glm::dot(shot.dir, shot.normal), kGap);
    SceneObject& b = ball(shot.contact - shot.dir * run, shot.dir * shot.speed);
    log_.clear();
    Outcome o;
    Vec3 before = b.body()->velocity();
    int after = -1;
    for (int step = 0; step < 400 && after < kWatchSteps && !o.potted; ++step) {
      sim_.steps();
      const Vec3 v = b.body()->velocity();
      // A ball sinking into a pocket has left the bed: its fall is the pocket's.
      if (b.position().y > kRestY - kBallRadius)
        o.worstRise = std::max(
            o.worstRise, b.position().y - kRestY + std::pow(std::max(v.y, 0.0f), 2.0f) / (2 * kGravity));
      for (const Event& e : log_)
        o.potted = o.potted || (e.kind == "enter" && e.other.rfind("Pocket", 0) == 0);
      if (after >= 0) {
        if (after++ < kReboundSteps) o.normalOut = std::max(o.normalOut, -glm::dot(v, shot.normal));
        continue;
      }
      for (const Event& e : eventsOf("contact")) o.hit = o.hit || isRail(e.other);
      if (o.hit) {
        after = 0;
        o.normalIn = glm::dot(before, shot.normal);
        o.normalOut = -glm::dot(v, shot.normal);
      }
      before = v;
    }
    // Slow and nearly along a cushion, a ball aimed at a jaw curls into the
    // pocket a hair short of it: it goes down without a touch.
    ASSERT_TRUE(o.hit || (shot.jaw && o.potted));
    EXPECT_LE(o.worstRise, kMaxRise);
    // Never off the table: on the bed, or on its way into a pocket.
    const bool overHole = !onOpenBed(b.position()) && b.position().y < kRestY;
    if (!o.potted && !overHole) {
      EXPECT_NEAR(b.position().y, kRestY, kMaxRise) << "off the table";
    }
    const float rebound = o.normalOut / o.normalIn;
    if (!shot.jaw || shot.angle == 0) {
      // Even at 85 degrees and 2 units/s (0.17 units/s into the cushion) the ball bounces.
      EXPECT_GE(rebound, 0.7f);
      EXPECT_LE(rebound, 0.85f);
    } else if (shot.angle == 30) {
      // The nose's end, rounded off by the jaw, meets the ball: it comes back
      // from a normal leaning towards the pocket, so less of the speed comes
      // back along the cushion's normal.
      EXPECT_FALSE(o.potted);
      EXPECT_GE(rebound, 0.6f);
      EXPECT_LE(rebound, 0.85f);
    }
    // Steeper into a jaw the ball goes down or rattles in the pocket's mouth:
    // held on the bed is all there is to ask.
    sim_.scene().destroy(b);
    sim_.steps();
  }
}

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
