#include "content/table/Table.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "content/materials/Surfaces.h"
#include "content/table/TableLayout.h"
#include "core/Services.h"
#include "engine/meshes/MeshBuilder.h"
#include "engine/meshes/Primitives.h"
#include "engine/meshes/TableMeshes.h"

namespace cueless {

using namespace table;

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
const Vec3 kUp(0, 1, 0);

// Bed pieces round a hole reach this far from its edge, and run on past the
// ends of their edge so that neighbours overlap (always on the far side of the
// edge's line, never over the hole).
constexpr float kBedEdgeDepth = 0.6f;
constexpr float kBedEdgeOverrun = 0.3f;
constexpr float kSurroundDepth = 0.35f;  // the collider lining the hole above the bed
// Just enough to close the gaps between neighbours: a longer overrun near a
// mouth would reach over the playing surface.
// Between a side hole's outline and the rail's box behind it: just more than the 32-sided
// outline's reach past its round (0.6 / cos(pi / 32) - 0.6 = 0.003).
constexpr float kHoleRailGap = 0.01f;
// Round a corner hole, the rail's boxes behind its lining (which reaches 1.146 from the hole's
// centre): strips along both rails from this far out, and a square over the outer corner from
// this far along each. Their faces lie inside the lining, so a ball in the hole meets only the
// lining, as before.
constexpr float kCornerRailStrip = 0.9f;  // from the hole's centre
constexpr float kCornerRailFill = 0.7f;   // along each rail from the hole's centre
constexpr float kSurroundOverrun = 0.06f;
constexpr float kCupWall = 0.1f;
constexpr float kCupTopGap = 0.002f;   // the cup stays clear of the bed it hangs under
constexpr float kCastingReach = 0.3f;  // a casting runs on along the rail this far past its hole
constexpr float kRailRound = 0.14f;    // the radius of the rail's rounded outer edge
constexpr int kRailRoundSteps = 4;
// The sights: diamonds along the middle of the rail tops, a hair above the wood.
constexpr float kSightHalfLength = 0.11f, kSightHalfWidth = 0.055f, kSightLift = 0.004f;
constexpr int kSightsPerRailLength = 8, kSightsPerRailWidth = 4;  // a rail's span over the sights' spacing
constexpr float kApronThickness = 0.4f;
constexpr float kLegHalf = 0.45f;
constexpr float kUvTile = 2.0f;

Vec3 onPlan(Vec2 p, float y) { return Vec3(p.x, y, p.y); }

// Step k of `steps` round a quarter turn from +x toward +z, as a unit direction on the plan.
Vec2 quarterTurn(int k, int steps) {
  const float a = 0.25f * kTwoPi * static_cast<float>(k) / static_cast<float>(steps);
  return {std::cos(a), std::sin(a)};
}

ChildShape box(Vec3 centre, Vec3 half, Quat rotation = identityQuat()) {
  return childShape(ColliderShape::box(half), centre, rotation);
}

ChildShape boxBetween(Vec3 lo, Vec3 hi) { return box(0.5f * (lo + hi), 0.5f * (hi - lo)); }

float wrapAngle(float a) { return std::fmod(std::fmod(a, kTwoPi) + kTwoPi, kTwoPi); }

bool sameAngle(float a, float b) {
  const float d = wrapAngle(a - b);
  return d < 1e-4f || d > kTwoPi - 1e-4f;
}

bool inMouth(const PocketLayout& p, float angle) {
  return wrapAngle(angle - p.mouthFrom) < wrapAngle(p.mouthTo - p.mouthFrom);
}

float chordMidAngle(const PolygonHole& hole, int k) {
  return hole.cornerAngle(k) + kTwoPi / hole.segments / 2;
}

// A box whose inner face lies on edge k of the hole (corner k to k + 1),
// reaching `depth` away from the centre between heights yBottom and yTop.
ChildShape edgeBox(const PolygonHole& hole, int k, float depth, float overrunStart, float overrunEnd,
                   float yBottom, float yTop) {
  const Vec2 p = hole.corner(k), q = hole.corner(k + 1);
  const Vec2 along = glm::normalize(q - p);
  const float mid = chordMidAngle(hole, k);
  const Vec2 out(std::cos(mid), std::sin(mid));
  const Vec2 a = p - along * overrunStart, b = q + along * overrunEnd;
  const Vec2 centre = 0.5f * (a + b) + out * (0.5f * depth);
  const Vec3 half(0.5f * glm::length(b - a), 0.5f * (yTop - yBottom), 0.5f * depth);
  return box(onPlan(centre, 0.5f * (yBottom + yTop)), half, lookRotation(onPlan(out, 0)));
}

SceneObject& part(Scene& scene, const std::string& name, const std::string& tag,
                  SceneObject* parent = nullptr) {
  SceneObject& o = scene.create(name, parent);
  o.setTag(tag);
  return o;
}

// Gives a part its mesh and surface, and how the renderer treats it.
void drawAs(SceneObject& part, std::shared_ptr<const MeshData> mesh, Surface& surface, RenderRole role) {
  part.setRenderer(MeshRenderer{std::move(mesh), &surface});
  part.renderer()->role = role;
}

PhysicsDesc staticCompound(std::vector<ChildShape> children, const PhysicsMaterial& material) {
  PhysicsDesc desc;
  desc.shape = ColliderShape::compound(std::move(children));
  desc.material = material;
  return desc;
}

PhysicsDesc zone(Vec3 half) {
  PhysicsDesc desc;
  desc.shape = ColliderShape::box(half);
  desc.isTrigger = true;
  return desc;
}

// --- The bed --------------------------------------------------------------

// One flat top for every box, so a rolling ball meets no step at any seam.
std::vector<ChildShape> bedColliders() {
  const float y0 = kBedTop - kBedThickness, y1 = kBedTop;
  const float inner = kHalfWidth - kCornerHoleRadius;
  std::vector<ChildShape> boxes{boxBetween({-inner, y0, kHeadZ}, {inner, y1, kFootZ})};
  for (float side : {-1.0f, 1.0f}) {
    const float lo = std::min(side * inner, side * kHalfWidth),
                hi = std::max(side * inner, side * kHalfWidth);
    boxes.push_back(boxBetween({lo, y0, kHeadZ + kCornerHoleRadius}, {hi, y1, kCentreZ - kSideHoleRadius}));
    boxes.push_back(boxBetween({lo, y0, kCentreZ + kSideHoleRadius}, {hi, y1, kFootZ - kCornerHoleRadius}));
  }
  for (const PocketLayout& p : pocketLayouts())
    for (int k = 0; k < p.hole.segments; ++k)
      if (inMouth(p, chordMidAngle(p.hole, k)))
        boxes.push_back(edgeBox(p.hole, k, kBedEdgeDepth, kBedEdgeOverrun, kBedEdgeOverrun, y0, y1));
  return boxes;
}

std::shared_ptr<const MeshData> bedMesh() {
  MeshBuilder b("tableBed");
  const float xOut = kHalfWidth + kCushionDepth;
  const float zs[4] = {kHeadZ - kCushionDepth, 0.5f * (kHeadZ + kCentreZ), 0.5f * (kCentreZ + kFootZ),
                       kFootZ + kCushionDepth};
  const auto& pockets = pocketLayouts();
  // Six cells, one hole each: head, side and foot on the left and on the right.
  for (int row = 0; row < 3; ++row) {
    for (int side = 0; side < 2; ++side) {
      HoledPlate cell;
      cell.min = {side == 0 ? -xOut : 0.0f, zs[row]};
      cell.max = {side == 0 ? 0.0f : xOut, zs[row + 1]};
      cell.hole = pockets[row * 2 + side].hole;
      cell.y = kBedTop;
      cell.uvTile = kUvTile;
      addHoledPlate(b, cell);
    }
  }
  return b.build();
}

// --- Cushions, rails, frame and legs --------------------------------------

struct Cushion {
  Vec2 start, end;  // the nose line, along cross(up, out)
  Vec2 out;         // away from the playing surface
  int startPocket, endPocket;
};

std::vector<Cushion> cushions() {
  const float x = kHalfWidth - kCornerHoleRadius;
  std::vector<Cushion> list{
      {{x, kHeadZ}, {-x, kHeadZ}, {0, -1}, 1, 0},
      {{-x, kFootZ}, {x, kFootZ}, {0, 1}, 4, 5},
  };
  for (float side : {-1.0f, 1.0f}) {
    const int offset = side < 0 ? 0 : 1;
    Vec2 a{side * kHalfWidth, kHeadZ + kCornerHoleRadius}, b{side * kHalfWidth, kCentreZ - kSideHoleRadius};
    Vec2 c{side * kHalfWidth, kCentreZ + kSideHoleRadius}, d{side * kHalfWidth, kFootZ - kCornerHoleRadius};
    // cross(up, out) runs towards -z on the right and towards +z on the left.
    if (side > 0) {
      list.push_back({b, a, {1, 0}, 2 + offset, offset});
      list.push_back({d, c, {1, 0}, 4 + offset, 2 + offset});
    } else {
      list.push_back({a, b, {-1, 0}, offset, 2 + offset});
      list.push_back({c, d, {-1, 0}, 2 + offset, 4 + offset});
    }
  }
  return list;
}

// How far along the cushion its end moves at full depth to follow the hole's round.
float jawShift(const PolygonHole& hole, Vec2 nose, Vec2 along, Vec2 out) {
  const Vec2 p = nose + out * kCushionDepth - hole.centre;
  const float pu = glm::dot(p, along);
  const float disc = pu * pu - glm::dot(p, p) + hole.radius * hole.radius;
  if (disc < 0) return 0;
  const float t0 = -pu - std::sqrt(disc), t1 = -pu + std::sqrt(disc);
  return std::abs(t0) < std::abs(t1) ? t0 : t1;
}

// Cross-section in (depth from the nose, height above the bed): undercut below
// a nose 0.36 above the bed, a short bevel up to the rail. The nose sits above
// a ball's centre, so a ball's contact with the undercut is above its centre
// and pushes it down into the bed: a vertical face would let top-spin climb it.
std::vector<Vec2> cushionProfile() {
  const float top = kRailTop - kBedTop;
  return {{0.05f, 0}, {0, kNoseHeight}, {0.12f, top}, {kCushionDepth, top}, {kCushionDepth, 0}};
}

// The cushion in its own frame (x along the nose from its start, y up from the
// bed, z out of the playing surface), its ends following the holes' rounds.
struct CushionPrism {
  float length = 0;
  float startSlope = 0, endSlope = 0;  // along-shift of the ends per unit of depth
  Vec3 start(Vec2 p) const { return {startSlope * p.x, p.y, p.x}; }
  Vec3 end(Vec2 p) const { return {length + endSlope * p.x, p.y, p.x}; }
};

CushionPrism cushionPrism(const Cushion& c) {
  const auto& pockets = pocketLayouts();
  const Vec2 along = glm::normalize(c.end - c.start);
  CushionPrism prism;
  prism.length = glm::length(c.end - c.start);
  prism.startSlope = jawShift(pockets[c.startPocket].hole, c.start, along, c.out) / kCushionDepth;
  prism.endSlope = jawShift(pockets[c.endPocket].hole, c.end, along, c.out) / kCushionDepth;
  return prism;
}

std::shared_ptr<const MeshData> cushionMesh(const CushionPrism& prism) {
  return profilePrismMesh(cushionProfile(), 0, prism.startSlope, prism.length, prism.endSlope, kUvTile);
}

// The collider is the drawn prism itself, jaws included.
ChildShape cushionCollider(const CushionPrism& prism, Vec3 at, Quat turn) {
  std::vector<Vec3> points;
  for (Vec2 p : cushionProfile()) {
    points.push_back(prism.start(p));
    points.push_back(prism.end(p));
  }
  return childShape(ColliderShape::convexHull(std::move(points)), at, turn);
}

// Whether a plan point lies within a cushion's prism, jaws included.
bool underCushion(Vec2 p) {
  constexpr float kSlack = 1e-4f;
  for (const Cushion& c : cushions()) {
    const CushionPrism prism = cushionPrism(c);
    const Vec2 along = glm::normalize(c.end - c.start);
    const float u = glm::dot(p - c.start, along), w = glm::dot(p - c.start, c.out);
    if (w < -kSlack || w > kCushionDepth + kSlack) continue;
    if (u >= prism.startSlope * w - kSlack && u <= prism.length + prism.endSlope * w + kSlack) return true;
  }
  return false;
}

struct Block {
  Vec3 lo, hi;
};

// The box between two opposite corners, given in any order.
Block spanning(Vec3 a, Vec3 b) { return {glm::min(a, b), glm::max(a, b)}; }

std::vector<Block> rails() {
  const float reachC = std::sqrt(kCornerHoleRadius * kCornerHoleRadius - kCushionDepth * kCushionDepth);
  const float reachS = std::sqrt(kSideHoleRadius * kSideHoleRadius - kCushionDepth * kCushionDepth);
  const float xIn = kHalfWidth + kCushionDepth, y0 = kBedTop, y1 = kRailTop;
  std::vector<Block> list{
      {{-kHalfWidth + reachC, y0, kOuterHeadZ}, {kHalfWidth - reachC, y1, kHeadZ - kCushionDepth}},
      {{-kHalfWidth + reachC, y0, kFootZ + kCushionDepth}, {kHalfWidth - reachC, y1, kOuterFootZ}},
  };
  for (float side : {-1.0f, 1.0f}) {
    const float xa = side * xIn, xb = side * kOuterHalfWidth;
    const float lo = std::min(xa, xb), hi = std::max(xa, xb);
    list.push_back({{lo, y0, kHeadZ + reachC}, {hi, y1, kCentreZ - reachS}});
    list.push_back({{lo, y0, kCentreZ + reachS}, {hi, y1, kFootZ - reachC}});
  }
  return list;
}

// The rail behind each hole, out to the rail's outer edge, so a ball landing there stands on
// the rail: behind a side hole, and round a corner hole's outer corner, clear of its outline.
std::vector<Block> railsBehindHoles() {
  const float reachC = std::sqrt(kCornerHoleRadius * kCornerHoleRadius - kCushionDepth * kCushionDepth);
  const float reachS = std::sqrt(kSideHoleRadius * kSideHoleRadius - kCushionDepth * kCushionDepth);
  const float y0 = kBedTop, y1 = kRailTop;
  std::vector<Block> list;
  for (float sx : {-1.0f, 1.0f})
    list.push_back(spanning({sx * (kHalfWidth + kSideHoleRadius + kHoleRailGap), y0, kCentreZ - reachS},
                            {sx * kOuterHalfWidth, y1, kCentreZ + reachS}));
  const float strip = kCornerRailStrip, fill = kCornerRailFill;
  for (float sx : {-1.0f, 1.0f})
    for (const auto& [holeZ, outerZ, inward] :
         {std::tuple{kHeadZ, kOuterHeadZ, 1.0f}, std::tuple{kFootZ, kOuterFootZ, -1.0f}}) {
      const float holeX = sx * kHalfWidth, outerX = sx * kOuterHalfWidth;
      list.push_back(spanning({holeX - sx * reachC, y0, outerZ}, {outerX, y1, holeZ - inward * strip}));
      list.push_back(spanning({holeX + sx * strip, y0, outerZ}, {outerX, y1, holeZ + inward * reachC}));
      list.push_back(spanning({holeX + sx * fill, y0, outerZ}, {outerX, y1, holeZ - inward * fill}));
    }
  return list;
}

std::vector<Block> frame() {
  const float y0 = kApronBottom, y1 = kBedTop - kBedThickness, t = kApronThickness;
  const float x = kOuterHalfWidth;
  std::vector<Block> list{
      {{-x, y0, kOuterHeadZ}, {x, y1, kOuterHeadZ + t}},
      {{-x, y0, kOuterFootZ - t}, {x, y1, kOuterFootZ}},
      {{-x, y0, kOuterHeadZ}, {-x + t, y1, kOuterFootZ}},
      {{x - t, y0, kOuterHeadZ}, {x, y1, kOuterFootZ}},
  };
  // Legs stand between the pockets, clear of where potted balls drop.
  const float lx = x - kApronThickness - kLegHalf;
  const float zHead = 0.5f * (kHeadZ + kCentreZ) - 2.5f, zFoot = 0.5f * (kCentreZ + kFootZ) + 2.5f;
  for (float legX : {-lx, lx})
    for (float legZ : {zHead, zFoot})
      list.push_back({{legX - kLegHalf, kFloorY, legZ - kLegHalf}, {legX + kLegHalf, y0, legZ + kLegHalf}});
  return list;
}

std::vector<PolygonHole> holes() {
  std::vector<PolygonHole> all;
  for (const PocketLayout& p : pocketLayouts()) all.push_back(p.hole);
  return all;
}

// Where the rails' flat top ends and their rounded edge begins.
Vec2 railFlatMin() { return {-kOuterHalfWidth + kRailRound, kOuterHeadZ + kRailRound}; }
Vec2 railFlatMax() { return {kOuterHalfWidth - kRailRound, kOuterFootZ - kRailRound}; }

// The rails as they are drawn: flat tops from the cushions' backs out, cut by the pockets'
// holes, then a rounded edge and the outer face down to the frame. They collide as boxes
// (rails()) whose tops are these tops.
void addRails(MeshBuilder& mesh) {
  const std::vector<PolygonHole> cut = holes();
  const float xIn = kHalfWidth + kCushionDepth, zHead = kHeadZ - kCushionDepth,
              zFoot = kFootZ + kCushionDepth;
  const Vec2 lo = railFlatMin(), hi = railFlatMax();
  addHoledRect(mesh, {lo.x, lo.y}, {-xIn, hi.y}, cut, kRailTop, kUvTile);
  addHoledRect(mesh, {xIn, lo.y}, {hi.x, hi.y}, cut, kRailTop, kUvTile);
  addHoledRect(mesh, {-xIn, lo.y}, {xIn, zHead}, cut, kRailTop, kUvTile);
  addHoledRect(mesh, {-xIn, zFoot}, {xIn, hi.y}, cut, kRailTop, kUvTile);
  std::vector<Vec2> round;
  for (int i = 0; i <= kRailRoundSteps; ++i) {
    const Vec2 d = quarterTurn(i, kRailRoundSteps);
    round.emplace_back(kRailRound * (1 - d.y), kRailRound * (1 - d.x));
  }
  const Vec2 outerMin(-kOuterHalfWidth, kOuterHeadZ), outerMax(kOuterHalfWidth, kOuterFootZ);
  addRoundedRim(mesh, outerMin, outerMax, kRailTop, round, kUvTile);
  // Drawn a little deeper than they collide: down to the frame.
  const float down = kRailTop - (kBedTop - kBedThickness);
  addRoundedRim(mesh, outerMin, outerMax, kRailTop, {{0, kRailRound}, {0, down}}, kUvTile);
}

// The cushions are drawn on their own, covered in the bed's cloth (wood on a
// bed that is no cloth); they collide as part of the wood.
// The rubber's band along the nose: down the undercut and back along the bevel from it,
// a hair off the cushion's face so it shows over the cloth without standing in the ball's way.
constexpr float kRubberBelowNose = 0.07f;   // down the undercut
constexpr float kRubberBehindNose = 0.03f;  // back along the bevel
constexpr float kRubberLift = 0.003f;       // off the cushion's face

// One face of the rubber, on the profile's edge from p to q (the profile's inside on `inside`),
// lifted off it and running the prism's length, its ends on the jaws.
void addRubberFace(MeshBuilder& mesh, const CushionPrism& prism, Vec2 p, Vec2 q, Vec2 inside) {
  const Vec2 along = glm::normalize(q - p);
  Vec2 out(-along.y, along.x);
  if (glm::dot(out, inside - p) > 0) out = -out;
  const Vec2 a = p + out * kRubberLift, b = q + out * kRubberLift;
  mesh.flatPolygon({prism.start(a), prism.start(b), prism.end(b), prism.end(a)}, Vec3(0, out.y, out.x),
                   kUvTile);
}

// The profile's bottom, nose and bevel corners come first (cushionProfile()).
std::shared_ptr<const MeshData> rubberMesh(const CushionPrism& prism) {
  const std::vector<Vec2> profile = cushionProfile();
  const Vec2 foot = profile[0], nose = profile[1], bevel = profile[2];
  Vec2 inside(0);
  for (Vec2 p : profile) inside += p / static_cast<float>(profile.size());
  MeshBuilder mesh("cushionRubber");
  addRubberFace(mesh, prism, nose + glm::normalize(foot - nose) * kRubberBelowNose, nose, inside);
  addRubberFace(mesh, prism, nose, nose + glm::normalize(bevel - nose) * kRubberBehindNose, inside);
  return mesh.build();
}

void buildCushionRubber(Scene& scene) {
  SceneObject& rubber = part(scene, "CushionRubber", SceneObject::kUntagged);
  MeshBuilder mesh("cushionRubber");
  for (const Cushion& c : cushions())
    mesh.append(*rubberMesh(cushionPrism(c)), onPlan(c.start, kBedTop), lookRotation(onPlan(c.out, 0)));
  drawAs(rubber, mesh.build(), scene.services().surfaces.get("cushionRubber"), RenderRole::TablePart);
}

void buildCushionCover(Scene& scene, const TableStyle& style) {
  SceneObject& cover = part(scene, "TableCushions", "Wood");
  MeshBuilder mesh("tableCushions");
  for (const Cushion& c : cushions())
    mesh.append(*cushionMesh(cushionPrism(c)), onPlan(c.start, kBedTop), lookRotation(onPlan(c.out, 0)));
  Surface& bed = scene.services().surfaces.get(style.bedSurface);
  Surface& wood = scene.services().surfaces.get(style.woodSurface);
  drawAs(cover, mesh.build(), bed.shading == Shading::Cloth ? bed : wood, RenderRole::TablePart);
}

void buildWood(Scene& scene, const TableStyle& style, TableObjects& parts) {
  SceneObject& wood = part(scene, "TableWood", "Wood");
  MeshBuilder mesh("tableWood");
  std::vector<ChildShape> colliders;
  for (const Cushion& c : cushions()) {
    const Quat turn = lookRotation(onPlan(c.out, 0));
    const CushionPrism prism = cushionPrism(c);
    colliders.push_back(cushionCollider(prism, onPlan(c.start, kBedTop), turn));
  }
  for (const Block& r : rails()) colliders.push_back(boxBetween(r.lo, r.hi));
  addRails(mesh);
  for (const Block& f : frame()) {
    mesh.append(*roundedBoxMesh(0.5f * (f.hi - f.lo), 0.05f, 2), 0.5f * (f.lo + f.hi));
    colliders.push_back(boxBetween(f.lo, f.hi));
  }
  for (const Block& r : railsBehindHoles()) colliders.push_back(boxBetween(r.lo, r.hi));
  drawAs(wood, mesh.build(), scene.services().surfaces.get(style.woodSurface), RenderRole::TablePart);
  wood.setPhysics(staticCompound(std::move(colliders), style.cushion));
  parts.tableBase = &wood;
  buildCushionCover(scene, style);
}

// --- Pockets ----------------------------------------------------------------

// One collider a pocket, under the part that draws them all: a ball then
// meets only the pocket it is near, not every pocket's boxes each substep.
void addPocketCollider(Scene& scene, SceneObject& whole, std::vector<ChildShape> children,
                       const PhysicsMaterial& material) {
  SceneObject& one = part(scene, whole.name(), whole.tag(), &whole);
  one.setPhysics(staticCompound(std::move(children), material));
}

// A pocket's casting: the metal over the rail round its hole, in the pocket's own frame
// (a, b outward from its centre along x and z, scaled by `out`). A corner's is an L along both
// rails with a rounded outer corner, a side pocket's one piece; each runs kCastingReach past the
// hole along the rail. Its top is flat, a bevel runs down from it to the rail all round its
// outside, and a straight wall faces the cloth.
constexpr float kCastingBevel = 0.06f;        // the bevel's width on the plan
constexpr float kCastingCornerRound = 0.45f;  // the radius of a corner casting's outer corner
constexpr int kCastingCornerSteps = 8;

struct CastingWall {
  Vec2 from, to, facing;
};

struct Casting {
  Vec2 centre, out;
  std::vector<std::pair<Vec2, Vec2>> tops;  // the flat top's rectangles, min and max in (a, b)
  Vec2 roundCentre{0};                      // a corner's quarter-round of top, if any
  float roundRadius = 0;
  // The bevel's foot along the rail, each point with its inset to the top's edge.
  std::vector<std::pair<Vec2, Vec2>> rim;
  std::vector<CastingWall> insides;  // the walls toward the cloth
  Vec2 world(Vec2 ab) const { return centre + out * ab; }
};

Casting castingOf(const PocketLayout& p) {
  const Vec2 c = p.hole.centre;
  const bool side = c.y > kHeadZ && c.y < kFootZ;
  Casting casting{c, {c.x < 0 ? -1.0f : 1.0f, c.y < kCentreZ ? -1.0f : 1.0f}, {}, Vec2(0), 0, {}, {}};
  const float in = kCushionDepth, flat = kCushionDepth + kRailWidth - kRailRound;
  const float along = p.hole.radius + kCastingReach, w = kCastingBevel;
  casting.rim = {{{in, -along}, {0, w}}, {{flat, -along}, {-w, w}}};
  casting.insides.push_back({{in, -along + w}, {in, side ? along - w : in}, {-1, 0}});
  if (side) {
    casting.tops.push_back({{in, -along + w}, {flat - w, along - w}});
    casting.rim.push_back({{flat, along}, {-w, -w}});
    casting.rim.push_back({{in, along}, {0, -w}});
    return casting;
  }
  const float r = kCastingCornerRound;
  casting.tops.push_back({{in, -along + w}, {flat - w, flat - r}});
  casting.tops.push_back({{in, flat - r}, {flat - r, flat - w}});
  casting.tops.push_back({{-along + w, in}, {in, flat - w}});
  casting.roundCentre = {flat - r, flat - r};
  casting.roundRadius = r - w;
  for (int k = 0; k <= kCastingCornerSteps; ++k) {
    const Vec2 dir = quarterTurn(k, kCastingCornerSteps);
    casting.rim.push_back({casting.roundCentre + dir * r, -dir * w});
  }
  casting.rim.push_back({{-along, flat}, {w, -w}});
  casting.rim.push_back({{-along, in}, {w, 0}});
  casting.insides.push_back({{-along + w, in}, {in, in}, {0, -1}});
  return casting;
}

void addCastingTop(MeshBuilder& mesh, const Casting& casting, const std::vector<PolygonHole>& hole,
                   float top) {
  for (const auto& [lo, hi] : casting.tops) {
    const Vec2 a = casting.world(lo), b = casting.world(hi);
    addHoledRect(mesh, glm::min(a, b), glm::max(a, b), hole, top, kUvTile);
  }
  if (casting.roundRadius <= 0) return;
  std::vector<Vec3> round{onPlan(casting.world(casting.roundCentre), top)};
  for (int k = 0; k <= kCastingCornerSteps; ++k) {
    const Vec2 at = casting.roundCentre + quarterTurn(k, kCastingCornerSteps) * casting.roundRadius;
    round.push_back(onPlan(casting.world(at), top));
  }
  mesh.flatPolygon(round, kUp, kUvTile);
}

// The bevel from the top's edge down to the rail, closed at both ends where it meets the
// walls toward the cloth.
void addCastingBevel(MeshBuilder& mesh, const Casting& casting, float top) {
  const auto foot = [&](std::size_t i) { return casting.world(casting.rim[i].first); };
  const auto edge = [&](std::size_t i) {
    return casting.world(casting.rim[i].first + casting.rim[i].second);
  };
  for (std::size_t i = 0; i + 1 < casting.rim.size(); ++i) {
    const Vec2 inset = casting.out * (casting.rim[i].second + casting.rim[i + 1].second);
    mesh.flatPolygon({onPlan(foot(i), kRailTop), onPlan(foot(i + 1), kRailTop), onPlan(edge(i + 1), top),
                      onPlan(edge(i), top)},
                     Vec3(-inset.x, 1, -inset.y), kUvTile);
  }
  const std::size_t last = casting.rim.size() - 1;
  for (const auto& [end, next] : {std::pair{std::size_t{0}, std::size_t{1}}, std::pair{last, last - 1}}) {
    const Vec2 facing = foot(end) - foot(next);
    mesh.flatPolygon({onPlan(foot(end), kRailTop), onPlan(edge(end), kRailTop), onPlan(edge(end), top)},
                     onPlan(facing, 0), kUvTile);
  }
}

void addCasting(MeshBuilder& mesh, const PocketLayout& p) {
  const Casting casting = castingOf(p);
  const std::vector<PolygonHole> hole{p.hole};
  const float top = kRailTop + kTrimThickness;
  addCastingTop(mesh, casting, hole, top);
  addCastingBevel(mesh, casting, top);
  for (const CastingWall& wall : casting.insides)
    addWallOutsideHoles(mesh, casting.world(wall.from), casting.world(wall.to), hole, kRailTop, top,
                        casting.out * wall.facing, kUvTile);
}

void buildTrim(Scene& scene, const TableStyle& style, TableObjects& parts) {
  SceneObject& trim = part(scene, "PocketTrim", "Metal");
  MeshBuilder mesh("pocketTrim");
  for (const PocketLayout& p : pocketLayouts()) {
    addCasting(mesh, p);
    std::vector<ChildShape> colliders;
    // Lines the hole from the bed up to the trim wherever it runs under the rails.
    for (int k = 0; k < p.hole.segments; ++k) {
      if (inMouth(p, chordMidAngle(p.hole, k))) continue;
      // A cushion's jaw is the wall there: a lining box would stand proud of its nose.
      if (underCushion(p.hole.corner(k)) && underCushion(p.hole.corner(k + 1))) continue;
      const float start = sameAngle(p.hole.cornerAngle(k), p.mouthTo) ? 0 : kSurroundOverrun;
      const float end = sameAngle(p.hole.cornerAngle(k + 1), p.mouthFrom) ? 0 : kSurroundOverrun;
      colliders.push_back(
          edgeBox(p.hole, k, kSurroundDepth, start, end, kBedTop - 0.05f, kRailTop + kTrimThickness));
    }
    addPocketCollider(scene, trim, std::move(colliders), materials::kMetal);
  }
  drawAs(trim, mesh.build(), scene.services().surfaces.get(style.metalSurface), RenderRole::TablePart);
  parts.pocketCover = &trim;
}

// The liner down a pocket's hole: from the casting's top where the hole runs under the rail,
// from the bed where it opens onto the cloth or a cushion's jaw stands over it; it darkens
// to black at the cup's foot.
// Whether edge k of the hole opens onto the cloth or a jaw rather than running under the rail.
bool openEdge(const PocketLayout& p, int k) {
  return inMouth(p, chordMidAngle(p.hole, k)) || underCushion(p.hole.corner(k)) ||
         underCushion(p.hole.corner(k + 1));
}

void addLiner(MeshBuilder& mesh, const PocketLayout& p) {
  const float bottom = kBedTop - kCupDepth, underRail = kRailTop + kTrimThickness;
  for (int k = 0; k < p.hole.segments; ++k)
    addHoleWall(mesh, p.hole, p.hole.cornerAngle(k), p.hole.cornerAngle(k + 1), bottom,
                openEdge(p, k) ? kBedTop : underRail, true, kUvTile);
}

// The liner's lip: a band of leather round the hole on the casting's top wherever the hole
// runs under the rail, so from above a corner reads as a lined hole in the metal.
constexpr float kLipWidth = 0.05f;
constexpr float kLipLift = 0.002f;  // over the casting's top

void buildLips(Scene& scene) {
  SceneObject& lips = part(scene, "PocketLips", SceneObject::kUntagged);
  MeshBuilder mesh("pocketLips");
  const float y = kRailTop + kTrimThickness + kLipLift;
  for (const PocketLayout& p : pocketLayouts()) {
    const float grow = (p.hole.radius + kLipWidth) / p.hole.radius;
    const auto outer = [&](Vec2 at) { return p.hole.centre + (at - p.hole.centre) * grow; };
    for (int k = 0; k < p.hole.segments; ++k) {
      if (openEdge(p, k)) continue;
      const Vec2 a = p.hole.corner(k), b = p.hole.corner(k + 1);
      mesh.flatPolygon({onPlan(a, y), onPlan(b, y), onPlan(outer(b), y), onPlan(outer(a), y)}, kUp, kUvTile);
    }
  }
  drawAs(lips, mesh.build(), scene.services().surfaces.get("pocketCup"), RenderRole::TablePart);
}

void buildCups(Scene& scene, TableObjects& parts) {
  SceneObject& cups = part(scene, "PocketCups", SceneObject::kUntagged);
  MeshBuilder mesh("pocketCups");
  const float y0 = kBedTop - kCupDepth, y1 = kBedTop - kCupTopGap;
  for (const PocketLayout& p : pocketLayouts()) {
    addLiner(mesh, p);
    // Drawn only: looking down a pocket shows darkness, not the floor far below.
    std::vector<Vec3> bottom;
    for (int k = 0; k < p.hole.segments; ++k) bottom.push_back(onPlan(p.hole.corner(k), y0));
    mesh.flatPolygon(bottom, kUp, kUvTile);
    std::vector<ChildShape> colliders;
    for (int k = 0; k < p.hole.segments; ++k)
      colliders.push_back(edgeBox(p.hole, k, kCupWall, 0.05f, 0.05f, y0, y1));
    addPocketCollider(scene, cups, std::move(colliders), materials::kPocketCup);
  }
  // Its lip fades with the rail round it, so a camera low by a pocket is not filled by the cup.
  drawAs(cups, mesh.build(), scene.services().surfaces.get("pocketCup"), RenderRole::TablePart);
  parts.pocketCups = &cups;
}

void buildPocketZones(Scene& scene, TableObjects& parts) {
  const float top = kBedTop - kZoneTopBelowBed, bottom = kBedTop - kZoneBottomBelowBed;
  const auto& pockets = pocketLayouts();
  for (std::size_t i = 0; i < pockets.size(); ++i) {
    const PocketLayout& p = pockets[i];
    SceneObject& pocket = part(scene, p.name, "Pocket");
    pocket.setPosition(onPlan(p.hole.centre, 0.5f * (top + bottom)));
    // Half the hole's width: a ball in the cup always overlaps it, so it can
    // leave only by dropping out of the bottom.
    pocket.setPhysics(zone(Vec3(0.5f * p.hole.radius, 0.5f * (top - bottom), 0.5f * p.hole.radius)));
    parts.pockets[i] = &pocket;
  }
}

// --- The sights ---------------------------------------------------------------

// The eighteen diamonds: on each long rail three between a corner and the side pocket, on
// each end rail three, spaced an eighth of the playing length (a quarter of its width) apart
// from the noses' corners, along the middle of the rail's flat top.
std::vector<Vec2> sightSpots() {
  const float length = kFootZ - kHeadZ, width = 2 * kHalfWidth;
  const float sideX = 0.5f * (kHalfWidth + kCushionDepth + railFlatMax().x);
  const float headZ = 0.5f * (kHeadZ - kCushionDepth + railFlatMin().y);
  const float footZ = 0.5f * (kFootZ + kCushionDepth + railFlatMax().y);
  std::vector<Vec2> spots;
  for (int k = 1; k < kSightsPerRailLength; ++k) {
    if (2 * k == kSightsPerRailLength) continue;  // the side pocket
    const float z = kHeadZ + length * static_cast<float>(k) / kSightsPerRailLength;
    spots.emplace_back(-sideX, z);
    spots.emplace_back(sideX, z);
  }
  for (int k = 1; k < kSightsPerRailWidth; ++k) {
    const float x = -kHalfWidth + width * static_cast<float>(k) / kSightsPerRailWidth;
    spots.emplace_back(x, headZ);
    spots.emplace_back(x, footZ);
  }
  return spots;
}

void buildSights(Scene& scene) {
  SceneObject& sights = part(scene, "RailSights", SceneObject::kUntagged);
  MeshBuilder mesh("railSights");
  const float y = kRailTop + kSightLift;
  for (Vec2 spot : sightSpots()) {
    // Long along the rail it sits on.
    const bool onSide = std::abs(spot.x) > kHalfWidth;
    const Vec2 along = onSide ? Vec2(0, kSightHalfLength) : Vec2(kSightHalfLength, 0);
    const Vec2 across = onSide ? Vec2(kSightHalfWidth, 0) : Vec2(0, kSightHalfWidth);
    mesh.flatPolygon({onPlan(spot - along, y), onPlan(spot + across, y), onPlan(spot + along, y),
                      onPlan(spot - across, y)},
                     kUp, kUvTile);
  }
  drawAs(sights, mesh.build(), scene.services().surfaces.get("railSight"), RenderRole::TablePart);
}

// --- The room -----------------------------------------------------------------

// The table stands on a wide wooden deck over still water: from the play view the deck runs
// out past the far rail, and the water and the sky meet at the horizon beyond it.
std::shared_ptr<const MeshData> deckMesh() {
  constexpr float kDeckHalfWidth = 20.0f, kDeckHalfLength = 40.0f, kDeckDepth = 1.5f;
  MeshBuilder mesh("roomFloor");
  const float x = kDeckHalfWidth, z0 = kCentreZ - kDeckHalfLength, z1 = kCentreZ + kDeckHalfLength;
  const float y1 = kFloorY, y0 = kFloorY - kDeckDepth;
  mesh.flatPolygon({{-x, y1, z0}, {x, y1, z0}, {x, y1, z1}, {-x, y1, z1}}, kUp, 6.0f);
  mesh.flatPolygon({{-x, y0, z0}, {x, y0, z0}, {x, y1, z0}, {-x, y1, z0}}, Vec3(0, 0, -1), 6.0f);
  mesh.flatPolygon({{-x, y0, z1}, {x, y0, z1}, {x, y1, z1}, {-x, y1, z1}}, Vec3(0, 0, 1), 6.0f);
  mesh.flatPolygon({{-x, y0, z0}, {-x, y0, z1}, {-x, y1, z1}, {-x, y1, z0}}, Vec3(-1, 0, 0), 6.0f);
  mesh.flatPolygon({{x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}}, Vec3(1, 0, 0), 6.0f);
  return mesh.build();
}

// A rug under the table, a hand's breadth over the deck: a red field in a pale border
// reaching well past the rails, so the place reads as a room from every view. Drawn only.
void buildRug(Scene& scene) {
  constexpr float kRugMargin = 4.5f;  // past the table's outline
  constexpr float kRugBorder = 0.8f;
  constexpr float kRugLift = 0.02f;  // over the deck
  const float y = kFloorY + kRugLift;
  const Vec2 lo(-kOuterHalfWidth - kRugMargin, kOuterHeadZ - kRugMargin),
      hi(kOuterHalfWidth + kRugMargin, kOuterFootZ + kRugMargin);
  const Vec2 fieldLo = lo + Vec2(kRugBorder), fieldHi = hi - Vec2(kRugBorder);
  const auto rect = [&](MeshBuilder& mesh, Vec2 a, Vec2 b) {
    mesh.flatPolygon({{a.x, y, a.y}, {b.x, y, a.y}, {b.x, y, b.y}, {a.x, y, b.y}}, kUp, kUvTile);
  };
  MeshBuilder field("rugField"), border("rugBorder");
  rect(field, fieldLo, fieldHi);
  rect(border, lo, {hi.x, fieldLo.y});
  rect(border, {lo.x, fieldHi.y}, hi);
  rect(border, {lo.x, fieldLo.y}, {fieldLo.x, fieldHi.y});
  rect(border, {fieldHi.x, fieldLo.y}, {hi.x, fieldHi.y});
  SurfaceRegistry& surfaces = scene.services().surfaces;
  part(scene, "RoomRug", SceneObject::kUntagged)
      .setRenderer(MeshRenderer{field.build(), &surfaces.get("rugField")});
  part(scene, "RoomRugBorder", SceneObject::kUntagged)
      .setRenderer(MeshRenderer{border.build(), &surfaces.get("rugBorder")});
}

void buildRoom(Scene& scene, TableObjects& parts) {
  constexpr float kFloorZoneHalf = 200.0f, kFloorZoneHeight = 1.2f;
  SceneObject& room = part(scene, "RoomFloor", SceneObject::kUntagged);
  room.setRenderer(MeshRenderer{deckMesh(), &scene.services().surfaces.get("room")});
  room.setPhysics(staticCompound({box({0, kFloorY - 0.5f, 0}, {kFloorZoneHalf, 0.5f, kFloorZoneHalf})},
                                 materials::kRoomFloor));
  parts.roomFloor = &room;

  SceneObject& floor = part(scene, "Floor", "Floor");
  floor.setPosition({0, kFloorY + 0.5f * kFloorZoneHeight, 0});
  floor.setPhysics(zone(Vec3(kFloorZoneHalf, 0.5f * kFloorZoneHeight, kFloorZoneHalf)));
  parts.floor = &floor;

  // Whatever gets past the room (placed beyond it, under it, or thrown out by
  // a physics fault) falls into this and is handled as a ball off the table;
  // so is anything outside the room's bounds, at any distance, where a fall
  // would never reach the zone.
  constexpr float kWorldHalf = 5000.0f, kWorldDepth = 100.0f, kWorldHalfHeight = 50.0f;
  constexpr float kWorldCeiling = 5000.0f;  // above the floor
  SceneObject& world = part(scene, "WorldBounds", "Floor");
  world.setPosition({0, kFloorY - kWorldDepth, 0});
  PhysicsDesc bounds = zone(Vec3(kWorldHalf, kWorldHalfHeight, kWorldHalf));
  bounds.holdsBeyond = WorldBox{{-kWorldHalf, kFloorY - kWorldDepth - kWorldHalfHeight, -kWorldHalf},
                                {kWorldHalf, kFloorY + kWorldCeiling, kWorldHalf}};
  world.setPhysics(bounds);
}
// --- The lamp ----------------------------------------------------------------

// Three shades on a bar over the length of the table, hung from high above; the light the
// cloth is lit by comes from them. Drawn only from below (RenderRole::Overhead), so the
// views from over the table look past them.
void buildLamp(Scene& scene) {
  constexpr float kRimY = kBedTop + 5.0f;  // about a metre over the cloth
  constexpr float kShadeSpacing = 6.5f;
  const Vec3 shadeHalf(1.0f, 0.32f, 1.0f), barHalf(0.1f, 0.08f, kShadeSpacing + 0.6f),
      rodHalf(0.03f, 12.0f, 0.03f);
  MeshBuilder shades("lampShades"), glow("lampGlow");
  for (int i = -1; i <= 1; ++i) {
    const Vec3 centre(0, kRimY + shadeHalf.y, kCentreZ + kShadeSpacing * static_cast<float>(i));
    shades.append(*roundedBoxMesh(shadeHalf, 0.12f, 2), centre);
    const float x = shadeHalf.x - 0.1f, y = kRimY - 0.005f;
    glow.flatPolygon(
        {{-x, y, centre.z - x}, {x, y, centre.z - x}, {x, y, centre.z + x}, {-x, y, centre.z + x}}, -kUp,
        kUvTile);
  }
  const float barY = kRimY + 2 * shadeHalf.y + barHalf.y;
  shades.append(*boxMesh(barHalf), {0, barY, kCentreZ});
  for (float z : {-kShadeSpacing, kShadeSpacing})
    shades.append(*boxMesh(rodHalf), {0, barY + rodHalf.y, kCentreZ + z});
  SurfaceRegistry& surfaces = scene.services().surfaces;
  SceneObject& lamp = part(scene, "TableLamp", SceneObject::kUntagged);
  drawAs(lamp, shades.build(), surfaces.get("lampShade"), RenderRole::Overhead);
  SceneObject& light = part(scene, "TableLampLight", SceneObject::kUntagged);
  drawAs(light, glow.build(), surfaces.get("lampLight"), RenderRole::Overhead);
}

}  // namespace

TableObjects buildTable(Scene& scene, const TableStyle& style) {
  materials::defineSurfaces(scene.services().surfaces);
  TableObjects parts;
  SceneObject& bed = part(scene, "TableBed", "Table");
  drawAs(bed, bedMesh(), scene.services().surfaces.get(style.bedSurface), RenderRole::Bed);
  bed.setPhysics(staticCompound(bedColliders(), style.bed));
  parts.tableBed = &bed;
  buildWood(scene, style, parts);
  buildTrim(scene, style, parts);
  buildCups(scene, parts);
  buildPocketZones(scene, parts);
  buildRoom(scene, parts);
  buildSights(scene);
  buildLamp(scene);
  buildCushionRubber(scene);
  buildLips(scene);
  buildRug(scene);
  return parts;
}

}  // namespace cueless
