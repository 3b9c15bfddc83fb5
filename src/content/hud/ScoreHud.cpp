#include "content/hud/ScoreHud.h"

#include "content/ui/UiKit.h"
#include "core/AnimPlayer.h"
#include "scoring/ScoreManager.h"
#include "table/Pocket.h"

namespace cueless::hud {

namespace {

using namespace ui;

constexpr float kEdge = 32;
constexpr Vec2 kScoreBox{340, 120};
constexpr float kIconSize = 84;
constexpr float kIconRim = 4;                                     // beyond the icon's edge
constexpr Rgba kIconRimColour = Rgba::bytes(178, 190, 210, 150);  // the muted text's grey, half seen
constexpr float kPulseScale = 1.4f;
constexpr float kGaugeSize = 104;
constexpr float kBadgeRim = 6;
constexpr Vec2 kCaptionPill{132, 46};
constexpr Rgba kPoints = Rgba::bytes(120, 230, 120);
constexpr Rgba kLightPill = Rgba::bytes(236, 240, 248, 225);  // under a colour too dark for kHudPill
constexpr float kFoulsInset = 36;                           // so the foul's pill starts under the score's rim
constexpr Rgba kIconRest = Rgba::bytes(255, 255, 255, 60);  // until the first colour arrives

// The score over its badge, and under it the points and the foul, each shown
// for a while after a pot.
void scoreGroup(Scene& scene, SceneObject& canvas, ScoreManager& score) {
  UiPanel& group = panel(scene, "scoreCanvas", canvas, at({0, 1}, {kEdge, -style::kHudTop - 44}, kScoreBox));
  score.scoreCanvas = &group;
  UiImage& badge = element<UiImage>(scene, "badgeIcon", group.object(), fill());
  badge.shape = ImageShape::RoundedRect;
  badge.cornerRadius = kScoreBox.y / 2;
  score.badgeIcon = &badge;
  // The badge's colour (faint white, red below zero) shows as a rim round a
  // dark face: white digits on the see-through badge alone vanish over a
  // light sky or the ice.
  UiImage& face = element<UiImage>(scene, "badgeFace", badge.object(), fill(kBadgeRim));
  face.shape = ImageShape::RoundedRect;
  face.cornerRadius = kScoreBox.y / 2 - kBadgeRim;
  face.colour = style::kHudPill;
  score.scoreText = &label(scene, "scoreText", group.object(), fill(), "0", 76, true);
  score.pointsToScoreText = &label(scene, "pointsToScoreText", group.object(),
                                   at({0, 0}, {20, -84}, {300, 72}), "0", 56, true, TextAlign::Left, kPoints);
  score.pointsToScoreText->alpha = 0;
  score.foulsText = &label(scene, "foulsText", group.object(), at({0, 0}, {kFoulsInset, -156}, {300, 72}),
                           "0", 56, true, TextAlign::Left);
  score.foulsText->alpha = 0;
  // The rules choose the foul's colour, black among them: a pill under it,
  // dark or light as sets that colour off, lets it read on every sky.
  score.foulsText->backing = style::kHudPill;
  score.foulsText->lightBacking = kLightPill;
}

// The captions that never change.
void staticGroup(Scene& scene, SceneObject& canvas, ScoreManager& score, UiPanel* given) {
  UiPanel& group = given ? *given : panel(scene, "staticCanvas", canvas, fill());
  score.staticCanvas = &group;
  // On its own dark pill, like every other HUD text: bare, it sat on the sky.
  UiPanel& pill = panel(scene, "scoreCaptionPill", group.object(),
                        at({0, 1}, {kEdge + 12, -style::kHudTop + 10}, kCaptionPill), style::kHudPill,
                        kCaptionPill.y / 2);
  // Upright the frame-rate pill reaches lower: the caption stands beside the score instead.
  pill.portraitRect =
      at({0, 1}, {kEdge + kScoreBox.x + 12, -style::kHudTop - 44 - (kScoreBox.y - kCaptionPill.y) / 2},
         kCaptionPill);
  label(scene, "scoreCaption", pill.object(), fill(), "Score", style::kBodySize, false, TextAlign::Centre,
        style::kMuted);
}

// The run's multiplier inside a ring that empties over the combo window.
void comboGroup(Scene& scene, SceneObject& canvas, ScoreManager& score) {
  // Leaves room for the two texts under the score, which end 352 below the canvas top; this group
  // starts at 432.
  UiPanel& group = panel(scene, "comboCanvas", canvas, at({0, 1}, {kEdge, -kEdge - 400}, {260, 120}));
  score.comboCanvas = &group;
  score.comboCanvasGO = &group.object();
  UiImage& gauge =
      element<UiImage>(scene, "comboTimer", group.object(), at({0, 0.5f}, {0, 0}, {kGaugeSize, kGaugeSize}));
  gauge.shape = ImageShape::Ring;
  gauge.fillMethod = FillMethod::Radial;
  gauge.fillAmount = 0;
  gauge.colour = style::kGold;
  score.comboTimer = &gauge;
  // The x and the number sit to either side of the centre; together their boxes span -42 to 42,
  // inside the ring's radius of 52.
  score.comboXIcon = &label(scene, "comboXIcon", gauge.object(), at({0.5f, 0.5f}, {-22, 0}, {40, 60}), "x",
                            style::kBodySize, true, TextAlign::Centre, style::kGold);
  score.comboXIcon->alpha = 0;
  score.comboText =
      &label(scene, "comboText", gauge.object(), at({0.5f, 0.5f}, {12, 0}, {60, 70}), "0", 52, true);
  score.comboText->alpha = 0;
}

// Returns the level's own place if there is one, otherwise a new panel in the given corner, moved
// 10 inward: {1, 0} gives the offset {-10, 10}. The vertical offset is always upward, so it suits
// bottom corners only.
SceneObject& place(Scene& scene, SceneObject& canvas, SceneObject* wanted, const std::string& name,
                   Vec2 corner) {
  if (wanted) return *wanted;
  const Vec2 offset{corner.x > 0 ? -10.0f : 10.0f, 10.0f};
  return panel(scene, name, canvas, at(corner, offset, {300, 120})).object();
}

void shotsGroup(Scene& scene, SceneObject& container, ScoreManager& score) {
  UiPanel& group = panel(scene, "shotsTakenCanvas", container, fill(), style::kHudPill, 40);
  score.shotsTakenCanvas = &group;
  label(scene, "shotsTakenCaption", group.object(), at({0, 0.5f}, {24, 0}, {130, 60}), "Shots",
        style::kBodySize, false, TextAlign::Left, style::kMuted);
  score.shotsTakenText = &label(scene, "shotsTakenText", group.object(), at({1, 0.5f}, {-24, 0}, {130, 90}),
                                "00", 64, true, TextAlign::Right);
}

HudObjects ballsLeftGroup(Scene& scene, SceneObject& container, ScoreManager& score, bool nextBallOnly) {
  UiPanel& group = panel(scene, "ballsLeftCanvas", container, fill(), style::kHudPill, 40);
  score.ballsLeftCanvas = &group;
  // A light rim round the icon, so the black ball reads on the dark pill.
  UiImage& rim = element<UiImage>(scene, "ballsLeftIconRim", group.object(),
                                  at({0, 0.5f}, {24 - kIconRim, 0}, Vec2(kIconSize + 2 * kIconRim)));
  rim.shape = ImageShape::Circle;
  rim.colour = kIconRimColour;
  UiImage& icon = element<UiImage>(scene, "ballsLeftIcon", rim.object(), centred({0, 0}, Vec2(kIconSize)));
  icon.shape = ImageShape::Circle;
  icon.colour = kIconRest;
  score.ballsLeftIcon = &icon;
  score.ballsLeftText = &label(scene, "ballsLeftText", group.object(), at({1, 0.5f}, {-24, 0}, {150, 90}), "",
                               64, true, TextAlign::Right);
  // Where a count would stand, while the icon alone names the ball that is on.
  score.ballsLeftCaption =
      &label(scene, "ballsLeftCaption", group.object(), at({1, 0.5f}, {-30, 0}, {150, 60}), "Next",
             style::kBodySize, false, TextAlign::Right, style::kMuted);
  score.ballsLeftCaption->enabled = nextBallOnly;

  // A pot makes the icon swell and settle.
  auto& animator = icon.object().add<AnimPlayer>();
  const Vec2 size = icon.rect.sizeDelta;
  AnimTrack pulse{"",
                  {{0, 1}, {0.15f, kPulseScale}, {kBallsLeftPulseSeconds, 1}},
                  false,
                  [size](SceneObject& target, float scale) {
                    if (auto* image = target.uiAs<UiImage>()) image->rect.sizeDelta = size * scale;
                  }};
  animator.addState({"BallsLeftIcon", kBallsLeftPulseSeconds, false, {pulse}, {}});
  return {&icon, &animator};
}

}  // namespace

HudObjects buildHud(Scene& scene, SceneObject& canvas, ScoreManager& score, const HudPlaces& places) {
  staticGroup(scene, canvas, score, places.staticCanvas);
  scoreGroup(scene, canvas, score);
  comboGroup(scene, canvas, score);
  score.timerCanvas = places.timerCanvas;
  shotsGroup(scene, place(scene, canvas, places.shotsTakenContainer, "shotsTakenContainer", {0, 0}), score);
  return ballsLeftGroup(scene, place(scene, canvas, places.ballsLeftContainer, "ballsLeftContainer", {1, 0}),
                        score, places.nextBallOnly);
}

// Reaches just the pockets found at the time of the call; one added later is not wired. They are
// given the player's address, so it has to live as long as they use it.
void wirePockets(Scene& scene, AnimPlayer& ballsLeftIconAnimator) {
  for (Pocket* pocket : scene.findObjectsOfType<Pocket>())
    pocket->animatorBallsLeftIcon = &ballsLeftIconAnimator;
}

}  // namespace cueless::hud
