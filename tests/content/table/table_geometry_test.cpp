// The table as drawn against the table as it collides: every table (the five levels' and the
// menu's) draws its pockets' openings on their colliders' holes, and no drawn top floats.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/levels/LevelModes.h"
#include "content/table/Table.h"
#include "content/table/TableLayout.h"
#include "fixtures/PhysicsScene.h"

namespace cueless {
namespace {

using namespace table;

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kOpening = 0.01f;  // how near a drawn opening lies to its collider's hole
constexpr float kOnCollider = 0.03f;

struct TableCase {
  const char* scene;
  int buildIndex;  // 0: the menu's table
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.scene; }

const TableCase kTables[] = {{"MainMenu", 0}, {"UK8Ball", 1},   {"US8Ball", 2},
                             {"9Ball", 3},    {"RivalReds", 4}, {"Ice", 5}};

struct Face {
  Vec3 a, b, c;
};

// The faces of an object's mesh, in the world, that face up at least this much.
std::vector<Face> upwardFaces(const SceneObject& object, float minUp) {
  std::vector<Face> faces;
  const MeshData& mesh = *object.renderer()->mesh;
  const auto world = [&](unsigned i) { return object.position() + object.rotation() * mesh.positions[i]; };
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Face f{world(mesh.indices[i]), world(mesh.indices[i + 1]), world(mesh.indices[i + 2])};
    const Vec3 n = glm::cross(f.b - f.a, f.c - f.a);
    if (glm::length(n) > 1e-9f && std::abs(glm::normalize(n).y) >= minUp) faces.push_back(f);
  }
  return faces;
}

// The height of the face over the plan point, if the face lies over it.
std::optional<float> heightOver(const Face& f, Vec2 p) {
  const Vec2 a(f.a.x, f.a.z), b(f.b.x, f.b.z), c(f.c.x, f.c.z);
  const float det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
  if (std::abs(det) < 1e-12f) return std::nullopt;
  const float u = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / det;
  const float v = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / det;
  const float w = 1 - u - v;
  constexpr float kEdge = -1e-5f;
  if (u < kEdge || v < kEdge || w < kEdge) return std::nullopt;
  return u * f.a.y + v * f.b.y + w * f.c.y;
}

// The nearest point of a triangle to p (Ericson's closest point by Voronoi regions).
Vec3 nearestOnFace(const Face& f, Vec3 p) {
  const Vec3 ab = f.b - f.a, ac = f.c - f.a, ap = p - f.a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return f.a;
  const Vec3 bp = p - f.b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return f.b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return f.a + ab * (d1 / (d1 - d3));
  const Vec3 cp = p - f.c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return f.c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return f.a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
    return f.b + (f.c - f.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1 / (va + vb + vc);
  return f.a + ab * (vb * denom) + ac * (vc * denom);
}

class TableGeometry : public ::testing::TestWithParam<TableCase> {
 protected:
  void SetUp() override {
    const TableCase& c = GetParam();
    const TableStyle style = c.buildIndex == 0 ? TableStyle::standard() : levelMode(c.buildIndex)->table;
    sim_.start([&](Scene& scene) { parts_ = buildTable(scene, style); });
    // What stands over the cloth and the rails: bed, cushions, rails, castings and sights.
    for (const SceneObject* o : sim_.scene().objects())
      if (o->renderer() &&
          (o->renderer()->role == RenderRole::Bed || o->renderer()->role == RenderRole::TablePart))
        tops_.push_back(o);
    for (const SceneObject* o : tops_)
      for (const Face& f : upwardFaces(*o, 0.3f)) faces_.push_back(f);
  }

  // Whether a point of a drawn top shows from above: nothing else is drawn over it.
  bool showsFromAbove(Vec3 p) const {
    for (const Face& f : faces_)
      if (const auto h = heightOver(f, Vec2(p.x, p.z)); h && *h > p.y + 1e-3f) return false;
    return true;
  }

  // The part drawn over a plan point above the cup, if any.
  const SceneObject* drawnOver(Vec2 p, const std::vector<const SceneObject*>& parts) const {
    for (const SceneObject* o : parts)
      for (const Face& f : upwardFaces(*o, 0.3f))
        if (const auto h = heightOver(f, p); h && *h > kBedTop - 0.01f) return o;
    return nullptr;
  }
  static std::string nameOf(const SceneObject* o) { return o ? o->name() : "nothing"; }

  testing::PhysicsScene sim_;
  TableObjects parts_;
  std::vector<const SceneObject*> tops_;
  std::vector<Face> faces_;
};

// Just outside each hole's outline something is drawn (the bed in the mouth, else a
// cushion's jaw, the rail or the casting); just inside nothing is, all the way round. The
// cushions are left out of the inside: a jaw is its collider's own face, a chord of the
// hole's round that cuts its corner by up to 0.02.
TEST_P(TableGeometry, EachPocketsOpeningIsCutOnItsCollidersHole) {
  std::vector<const SceneObject*> cut;
  for (const SceneObject* o : tops_)
    if (o->name() != "TableCushions") cut.push_back(o);
  for (const PocketLayout& p : pocketLayouts()) {
    SCOPED_TRACE(p.name);
    for (int step = 0; step < 360; ++step) {
      const float angle = kTwoPi * (static_cast<float>(step) + 0.5f) / 360;
      const Vec2 out(std::cos(angle), std::sin(angle));
      const float reach = p.hole.reach(angle);
      EXPECT_NE(drawnOver(p.hole.centre + out * (reach + kOpening), tops_), nullptr)
          << "nothing drawn just outside the hole at " << angle << " rad";
      const SceneObject* over = drawnOver(p.hole.centre + out * (reach - kOpening), cut);
      EXPECT_EQ(over, nullptr) << nameOf(over) << " drawn over the hole at " << angle << " rad";
    }
  }
}

// Over the cloth and the cushions every drawn top lies on the collider under it; over the
// rails at the rail's top, or on a casting or a sight just above it.
TEST_P(TableGeometry, NoDrawnTopFloatsOverTheClothOrTheRail) {
  PhysicsWorld& physics = *sim_.services().physics;
  const float xIn = kHalfWidth + kCushionDepth, zHead = kHeadZ - kCushionDepth,
              zFoot = kFootZ + kCushionDepth;
  for (const SceneObject* o : tops_) {
    SCOPED_TRACE(o->name());
    for (const Face& f : upwardFaces(*o, 0.99f)) {
      const Vec3 centre = (f.a + f.b + f.c) / 3.0f;
      for (Vec3 p : {centre, glm::mix(f.a, centre, 0.05f), glm::mix(f.b, centre, 0.05f),
                     glm::mix(f.c, centre, 0.05f)}) {
        if (p.y < kBedTop - 0.01f || !showsFromAbove(p)) continue;
        const auto hit = physics.raycastDown(p + Vec3(0, 0.2f, 0), 1.0f);
        const bool overCloth = std::abs(p.x) < xIn && p.z > zHead && p.z < zFoot;
        if (overCloth) {
          ASSERT_TRUE(hit) << "nothing under " << p.x << ", " << p.y << ", " << p.z;
          ASSERT_NEAR(hit->point.y, p.y, kOnCollider) << "over the cloth at " << p.x << ", " << p.z;
          continue;
        }
        ASSERT_GE(p.y, kRailTop - 0.005f) << "below the rail's top at " << p.x << ", " << p.z;
        ASSERT_LE(p.y, kRailTop + kTrimThickness + 0.005f) << "above the rail at " << p.x << ", " << p.z;
        if (hit && hit->point.y > p.y - 0.1f) {
          ASSERT_NEAR(hit->point.y, p.y, kOnCollider) << p.x << ", " << p.z;
        }
      }
    }
  }
}

// A ball that lands anywhere on the rails stands on them: over the whole band between the
// cushions' backs and the outer edge, clear of the holes, a collider lies at the rail's top.
TEST_P(TableGeometry, EveryPointOfTheRailsHoldsABall) {
  PhysicsWorld& physics = *sim_.services().physics;
  constexpr float kStep = 0.05f;
  const float xIn = kHalfWidth + kCushionDepth, zHead = kHeadZ - kCushionDepth,
              zFoot = kFootZ + kCushionDepth;
  const auto inHole = [](Vec2 at) {
    for (const PocketLayout& p : pocketLayouts())
      if (glm::length(at - p.hole.centre) < p.hole.radius + kBallRadius) return true;
    return false;
  };
  int holes = 0;
  for (float x = -kOuterHalfWidth + kStep; x < kOuterHalfWidth; x += kStep)
    for (float z = kOuterHeadZ + kStep; z < kOuterFootZ; z += kStep) {
      const bool onRail = std::abs(x) > xIn || z < zHead || z > zFoot;
      if (!onRail || inHole({x, z})) continue;
      const auto hit = physics.raycastDown({x, kRailTop + 0.5f, z}, 1.0f);
      if (hit && std::abs(hit->point.y - kRailTop) < kTrimThickness + kOnCollider) continue;
      ADD_FAILURE() << "no rail under " << x << ", " << z;
      if (++holes > 5) return;
    }
}

// A pocket's liner runs down its hole's own outline: no wall, disc or lip stands beside it.
TEST_P(TableGeometry, EachLinerRunsDownItsHolesOutline) {
  const MeshData& liner = *parts_.pocketCups->renderer()->mesh;
  for (Vec3 v : liner.positions) {
    const Vec2 at(v.x, v.z);
    float nearest = 1e9f;
    for (const PocketLayout& p : pocketLayouts()) {
      const Vec2 d = at - p.hole.centre;
      nearest = std::min(nearest, std::abs(glm::length(d) - p.hole.reach(std::atan2(d.y, d.x))));
    }
    ASSERT_LT(nearest, kOpening) << "liner at " << v.x << ", " << v.y << ", " << v.z;
    ASSERT_LE(v.y, kRailTop + kTrimThickness + 1e-4f);
    ASSERT_GE(v.y, kBedTop - kCupDepth - 1e-4f);
  }
}

// The rubber along each nose lies on the cushion the ball meets, a hair off its face.
TEST_P(TableGeometry, TheRubberLiesOnTheCushionsFaces) {
  const SceneObject* rubber = sim_.scene().find("CushionRubber");
  const SceneObject* cushions = sim_.scene().find("TableCushions");
  ASSERT_NE(rubber, nullptr);
  ASSERT_NE(cushions, nullptr);
  const std::vector<Face> faces = upwardFaces(*cushions, 0);
  const MeshData& mesh = *rubber->renderer()->mesh;
  ASSERT_FALSE(mesh.positions.empty());
  for (Vec3 v : mesh.positions) {
    const Vec3 at = rubber->position() + rubber->rotation() * v;
    float nearest = 1e9f;
    for (const Face& f : faces) nearest = std::min(nearest, glm::length(at - nearestOnFace(f, at)));
    ASSERT_LT(nearest, 0.005f) << "rubber off the cushion at " << at.x << ", " << at.y << ", " << at.z;
  }
}

// The castings and the liner's lips on them stand on the rail, between its top and the
// casting's: none hangs below it, over a hole or over the cloth.
TEST_P(TableGeometry, CastingsAndLipsStayOnTheRail) {
  const float xIn = kHalfWidth + kCushionDepth, zHead = kHeadZ - kCushionDepth,
              zFoot = kFootZ + kCushionDepth;
  const SceneObject* lips = sim_.scene().find("PocketLips");
  for (const SceneObject* part : {static_cast<const SceneObject*>(parts_.pocketCover), lips}) {
    ASSERT_NE(part, nullptr);
    SCOPED_TRACE(part->name());
    const std::vector<Face> faces = upwardFaces(*part, 0);
    ASSERT_FALSE(faces.empty());
    for (const Face& f : faces) {
      for (Vec3 v : {f.a, f.b, f.c}) {
        ASSERT_GE(v.y, kRailTop - 1e-4f) << v.x << ", " << v.z;
        ASSERT_LE(v.y, kRailTop + kTrimThickness + 0.005f) << v.x << ", " << v.z;
      }
      const Vec3 centre = (f.a + f.b + f.c) / 3.0f;
      const Vec2 at(centre.x, centre.z);
      ASSERT_TRUE(std::abs(at.x) < kOuterHalfWidth && at.y > kOuterHeadZ && at.y < kOuterFootZ)
          << "off the table at " << at.x << ", " << at.y;
      constexpr float kSlack = 1e-3f;  // a wall toward the cloth stands on the cushion's back
      ASSERT_FALSE(std::abs(at.x) < xIn - kSlack && at.y > zHead + kSlack && at.y < zFoot - kSlack)
          << "over the cloth at " << at.x << ", " << at.y;
      for (const PocketLayout& p : pocketLayouts()) {
        const Vec2 d = at - p.hole.centre;
        ASSERT_GT(glm::length(d), p.hole.reach(std::atan2(d.y, d.x))) << "over " << p.name << "'s hole";
      }
    }
  }
}

// The rug lies flat just over the deck's top, within it.
TEST_P(TableGeometry, TheRugLiesOnTheDeck) {
  const SceneObject* deck = sim_.scene().find("RoomFloor");
  ASSERT_NE(deck, nullptr);
  Vec2 lo(1e9f), hi(-1e9f);
  for (Vec3 v : deck->renderer()->mesh->positions) {
    lo = glm::min(lo, Vec2(v.x, v.z));
    hi = glm::max(hi, Vec2(v.x, v.z));
  }
  for (const char* name : {"RoomRug", "RoomRugBorder"}) {
    SCOPED_TRACE(name);
    const SceneObject* rug = sim_.scene().find(name);
    ASSERT_NE(rug, nullptr);
    for (Vec3 v : rug->renderer()->mesh->positions) {
      EXPECT_GT(v.y, kFloorY);
      EXPECT_LT(v.y, kFloorY + 0.05f);
      EXPECT_TRUE(v.x > lo.x && v.x < hi.x && v.z > lo.y && v.z < hi.y) << v.x << ", " << v.z;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTable, TableGeometry, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.scene); });

// Eighteen diamonds: three a rail between the pockets, an eighth of the playing length (or a
// quarter of its width) apart, along the middle of the rails' tops.
TEST(TableSights, EighteenSitOnTheRailsAtTheRealSpacing) {
  testing::PhysicsScene sim;
  sim.start([](Scene& scene) { buildTable(scene, TableStyle::standard()); });
  const SceneObject* sights = sim.scene().find("RailSights");
  ASSERT_NE(sights, nullptr);
  const MeshData& mesh = *sights->renderer()->mesh;
  ASSERT_EQ(mesh.positions.size(), 18u * 4);
  std::vector<Vec2> centres;
  for (std::size_t i = 0; i < mesh.positions.size(); i += 4) {
    Vec3 sum(0);
    for (std::size_t k = 0; k < 4; ++k) sum += mesh.positions[i + k];
    centres.emplace_back(sum.x / 4, sum.z / 4);
    EXPECT_NEAR(sum.y / 4, kRailTop, 0.01f);
  }
  const float eighth = (kFootZ - kHeadZ) / 8, quarter = 2 * kHalfWidth / 4;
  int onSides = 0, onEnds = 0;
  for (Vec2 c : centres) {
    if (std::abs(c.x) > kHalfWidth + kCushionDepth) {
      ++onSides;
      const float steps = (c.y - kHeadZ) / eighth;
      EXPECT_NEAR(steps, std::round(steps), 1e-3f) << c.y;
      EXPECT_NE(std::lround(steps), 4) << "none at the side pocket";
    } else {
      ++onEnds;
      const float steps = (c.x + kHalfWidth) / quarter;
      EXPECT_NEAR(steps, std::round(steps), 1e-3f) << c.x;
      EXPECT_TRUE(c.y < kHeadZ - kCushionDepth || c.y > kFootZ + kCushionDepth) << "on an end rail";
    }
  }
  EXPECT_EQ(onSides, 12);
  EXPECT_EQ(onEnds, 6);
}

}  // namespace
}  // namespace cueless
