/*
 * Builds each icon from a few boxes, circles, bars and triangles added to the batch. drawIcon fits
 * a centred square into the given box, looks the name up in a table and calls the drawer found
 * there. The drawers give positions and sizes as fractions of the square's side, which Square
 * turns into pixels, so an icon scales as a whole. Parts are added back to front, so their order
 * within a drawer matters.
 */
#include "engine/render/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/render/UiBatch.h"

namespace cueless {

namespace {

constexpr float kPi = 3.14159265358979f;

// Icons are drawn in a square of side s centred on c.
struct Square {
  Vec2 c;
  float s;
  Vec2 at(float x, float y) const { return c + Vec2(x, y) * s; }  // x, y in -0.5..0.5
  // x and y are the centre of the part, not its corner. In a square of side 100 centred on (50,
  // 50), the left bar of pause starts at 50 + (-0.17 - 0.1) × 100 = 23 and is 20 wide.
  ScreenRect rect(float x, float y, float w, float h) const {
    return {c.x + (x - w / 2) * s, c.y + (y - h / 2) * s, w * s, h * s};
  }
};

UiPaint withAlpha(const UiPaint& paint, float factor) {
  UiPaint out = paint;
  out.colour.a *= factor;
  return out;
}

void pause(UiBatch& b, const Square& q, const UiPaint& p) {
  b.box(q.rect(-0.17f, 0, 0.2f, 0.7f), 0.05f * q.s, 0, p);
  b.box(q.rect(0.17f, 0, 0.2f, 0.7f), 0.05f * q.s, 0, p);
}

void play(UiBatch& b, const Square& q, const UiPaint& p) {
  b.triangle(q.at(-0.28f, -0.36f), q.at(0.36f, 0), q.at(-0.28f, 0.36f), p);
}

void camera(UiBatch& b, const Square& q, const UiPaint& p) {
  b.box(q.rect(0, -0.06f, 0.86f, 0.56f), 0.1f * q.s, 0.07f * q.s, p);
  // This part starts at 0.21 and the body ends at 0.22, so the two overlap and leave no seam.
  b.box(q.rect(-0.12f, 0.27f, 0.28f, 0.12f), 0.03f * q.s, 0, p);
  b.circle(q.at(0, -0.06f), 0.17f * q.s, 0.07f * q.s, p);
}

void hide(UiBatch& b, const Square& q, const UiPaint& p) {
  // The corner radius is half the height, which makes the ends fully round.
  b.box(q.rect(0, 0, 0.9f, 0.5f), 0.25f * q.s, 0.07f * q.s, p);
  b.circle(q.c, 0.12f * q.s, 0, p);
  b.bar(q.at(-0.36f, -0.36f), q.at(0.36f, 0.36f), 0.08f * q.s, p);
}

void trophy(UiBatch& b, const Square& q, const UiPaint& p) {
  b.box(q.rect(0, 0.17f, 0.48f, 0.4f), 0.14f * q.s, 0, p);
  // Squares off the rounded upper corners of the cup: both boxes are equally wide and end at 0.37.
  b.box(q.rect(0, 0.33f, 0.48f, 0.08f), 0, 0, p);
  b.circle(q.at(-0.26f, 0.17f), 0.11f * q.s, 0.05f * q.s, p);
  b.circle(q.at(0.26f, 0.17f), 0.11f * q.s, 0.05f * q.s, p);
  b.box(q.rect(0, -0.12f, 0.09f, 0.22f), 0, 0, p);
  b.box(q.rect(0, -0.3f, 0.4f, 0.1f), 0.03f * q.s, 0, p);
}

void medal(UiBatch& b, const Square& q, const UiPaint& p) {
  // The ribbons go in first so that the disc covers their lower ends.
  b.bar(q.at(-0.22f, 0.44f), q.at(-0.04f, 0.02f), 0.13f * q.s, withAlpha(p, 0.75f));
  b.bar(q.at(0.22f, 0.44f), q.at(0.04f, 0.02f), 0.13f * q.s, withAlpha(p, 0.75f));
  b.circle(q.at(0, -0.15f), 0.3f * q.s, 0, p);
  b.circle(q.at(0, -0.15f), 0.2f * q.s, 0.04f * q.s, withAlpha(p, 0.5f));
}

void ball(UiBatch& b, const Square& q, const UiPaint& p) {
  b.circle(q.c, 0.45f * q.s, 0, p);
  UiPaint shine = p;
  // White whatever the paint's colour, but tied to its alpha so the highlight fades with the ball.
  shine.colour = {1, 1, 1, p.colour.a * 0.45f};
  b.circle(q.at(-0.14f, 0.15f), 0.12f * q.s, 0, shine);
}

void star(UiBatch& b, const Square& q, const UiPaint& p) {
  const auto point = [&](int i) {
    // Ten points 36° apart, starting at the top, alternate between the outer radius 0.5 and the
    // inner 0.2. point(10) is a full turn from point(0), so the last triangle closes the star.
    const float angle = kPi / 2 + i * kPi / 5;
    const float r = (i % 2 ? 0.2f : 0.5f) * q.s;
    return q.c + Vec2(std::cos(angle), std::sin(angle)) * r;
  };
  for (int i = 0; i < 10; ++i) b.triangle(q.c, point(i), point(i + 1), p);
}

void settings(UiBatch& b, const Square& q, const UiPaint& p) {
  // Each bar runs through the centre and sticks out on both sides, so four bars 45° apart make
  // eight teeth.
  for (int i = 0; i < 4; ++i) {
    const float angle = i * kPi / 4;
    const Vec2 d = Vec2(std::cos(angle), std::sin(angle)) * (0.4f * q.s);
    b.bar(q.c - d, q.c + d, 0.14f * q.s, p);
  }
  b.circle(q.c, 0.28f * q.s, 0, p);
  UiPaint hole = p;
  // The batch can only add shapes, so the hole is a translucent black disc on top, not a cut-out.
  hole.colour = {0, 0, 0, p.colour.a * 0.6f};
  b.circle(q.c, 0.1f * q.s, 0, hole);
}

void back(UiBatch& b, const Square& q, const UiPaint& p) {
  // Both bars share the point (-0.2, 0), where their round ends form the joint.
  b.bar(q.at(0.1f, 0.3f), q.at(-0.2f, 0), 0.1f * q.s, p);
  b.bar(q.at(-0.2f, 0), q.at(0.1f, -0.3f), 0.1f * q.s, p);
}

void check(UiBatch& b, const Square& q, const UiPaint& p) {
  b.bar(q.at(-0.3f, 0), q.at(-0.08f, -0.24f), 0.12f * q.s, p);
  b.bar(q.at(-0.08f, -0.24f), q.at(0.32f, 0.28f), 0.12f * q.s, p);
}

void close(UiBatch& b, const Square& q, const UiPaint& p) {
  b.bar(q.at(-0.3f, -0.3f), q.at(0.3f, 0.3f), 0.1f * q.s, p);
  b.bar(q.at(-0.3f, 0.3f), q.at(0.3f, -0.3f), 0.1f * q.s, p);
}

void dot(UiBatch& b, const Square& q, const UiPaint& p) { b.circle(q.c, 0.3f * q.s, 0, p); }

// Two quavers joined by a beam.
void music(UiBatch& b, const Square& q, const UiPaint& p) {
  b.circle(q.at(-0.22f, -0.26f), 0.12f * q.s, 0, p);
  b.circle(q.at(0.2f, -0.18f), 0.12f * q.s, 0, p);
  b.bar(q.at(-0.12f, -0.26f), q.at(-0.12f, 0.3f), 0.07f * q.s, p);
  b.bar(q.at(0.3f, -0.18f), q.at(0.3f, 0.38f), 0.07f * q.s, p);
  // Runs between the tops of the two stems, so it must move with them.
  b.bar(q.at(-0.12f, 0.3f), q.at(0.3f, 0.38f), 0.12f * q.s, p);
}

using IconDrawer = void (*)(UiBatch&, const Square&, const UiPaint&);

IconDrawer drawerOf(const std::string& name) {
  // Built once, at the first call; the names must match exactly.
  static const std::unordered_map<std::string, IconDrawer> kIcons = {
      {"pause", pause}, {"play", play},   {"camera", camera}, {"hide", hide},         {"trophy", trophy},
      {"medal", medal}, {"ball", ball},   {"star", star},     {"settings", settings}, {"back", back},
      {"check", check}, {"close", close}, {"music", music}};
  const auto it = kIcons.find(name);
  return it == kIcons.end() ? dot : it->second;
}

}  // namespace

void drawIcon(UiBatch& batch, const std::string& name, const ScreenRect& box, const UiPaint& paint) {
  // The shorter side counts, so an icon is not stretched: a 200 × 80 box gives an 80-pixel icon in
  // its middle.
  const float side = std::min(box.width, box.height);
  if (side <= 0) return;
  // The paint keeps the caller's frame, so a fill clip runs across the icon as a whole rather than
  // across each part.
  drawerOf(name)(batch, {box.centre(), side}, paint);
}

}  // namespace cueless
