#include "content/levels/BreakRack.h"

#include <vector>

#include "content/materials/Surfaces.h"
#include "content/table/TableLayout.h"
#include "core/AnimPlayer.h"
#include "core/Services.h"
#include "engine/meshes/MeshBuilder.h"
#include "engine/meshes/Primitives.h"
#include "flow/StartBreak.h"

namespace cueless {

namespace {

constexpr float kBarWidth = 0.1f;
constexpr float kBarHeight = 0.34f;
constexpr float kClearance = 0.02f;  // between the balls and the inside of the frame
constexpr float kLift = 4.0f;        // how high the rack rises before it goes

// The rack spots at the frame's corners, in plan (x, z), and the centre of
// the shape's inscribed circle.
struct Outline {
  std::vector<Vec2> corners;
  Vec2 centre;
};

Outline outlineOf(RackShape shape) {
  const float r = table::kBallRadius;
  if (shape == RackShape::Diamond) return {{{0, 2.7f}, {2 * r, 3.7f}, {0, 4.7f}, {-2 * r, 3.7f}}, {0, 3.7f}};
  const Vec2 a{0, 2.7f}, b{4 * r, 4.7f}, c{-4 * r, 4.7f};
  // The incentre: the corners weighted by the lengths of the sides facing them.
  const float la = glm::length(b - c), lb = glm::length(c - a), lc = glm::length(a - b);
  return {{a, b, c}, (la * a + lb * b + lc * c) / (la + lb + lc)};
}

float distanceToLine(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = glm::normalize(b - a);
  const Vec2 v = p - a;
  return std::abs(v.x * d.y - v.y * d.x);
}

// Both shapes have an inscribed circle, so pushing every side out by the same
// distance is a scaling about its centre.
std::vector<Vec2> frameLine(const Outline& o) {
  const float inradius = distanceToLine(o.centre, o.corners[0], o.corners[1]);
  const float scale = (inradius + table::kBallRadius + kClearance + kBarWidth / 2) / inradius;
  std::vector<Vec2> line;
  for (Vec2 c : o.corners) line.push_back(o.centre + (c - o.centre) * scale);
  return line;
}

std::shared_ptr<const MeshData> rackMesh(const std::vector<Vec2>& line) {
  MeshBuilder builder("rack");
  for (std::size_t k = 0; k < line.size(); ++k) {
    const Vec2 a = line[k], b = line[(k + 1) % line.size()];
    const Vec2 mid = 0.5f * (a + b);
    const float half = glm::length(b - a) / 2 + kBarWidth / 2;
    const auto bar = roundedBoxMesh({half, kBarHeight / 2, kBarWidth / 2}, 0.03f, 3);
    // The bar's length runs along its local x.
    const Vec2 along = glm::normalize(b - a);
    const Quat turn = lookRotation(Vec3(-along.y, 0, along.x));
    builder.append(*bar, Vec3(mid.x, 0, mid.y), turn);
  }
  return builder.build();
}

AnimState breakExit(float restY) {
  AnimTrack lift{
      "", {{0, 0}, {0.3f, 0.12f}, {kBreakExitSeconds, kLift}}, false, [restY](SceneObject& o, float v) {
        Vec3 p = o.localPosition();
        p.y = restY + v;
        o.setLocalPosition(p);
      }};
  AnimState s{"BreakExit", kBreakExitSeconds, false, {std::move(lift)}, {}};
  s.events = {{kBreakExitSeconds, [](SceneObject& o) { o.get<StartBreak>()->BreakDelete(); }}};
  return s;
}

}  // namespace

AnimPlayer& buildBreakRack(Scene& scene, RackShape shape) {
  SurfaceRegistry& surfaces = scene.services().surfaces;
  materials::defineSurfaces(surfaces);
  SceneObject& rack = scene.create("BreakRack");
  const float restY = table::kBedTop + kBarHeight / 2;
  rack.setPosition({0, restY, 0});
  MeshRenderer renderer{rackMesh(frameLine(outlineOf(shape))), &surfaces.get("rackWood")};
  rack.setRenderer(renderer);
  rack.add<StartBreak>();
  AnimPlayer& anim = rack.add<AnimPlayer>();
  anim.addState(breakExit(restY));
  return anim;
}

}  // namespace cueless
