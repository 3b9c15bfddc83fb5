/*
 * Builds the countdown's disc and text under one panel and drives them with a single animation
 * state. Its tracks address the two elements by object name, so the names in the tracks and in the
 * builder must match. Its events look up StartCountdown on the display object, which therefore
 * carries both that component and the animation player.
 */
#include "content/ui/CountdownDisplay.h"

#include <array>
#include <string>

#include "content/ui/UiKit.h"
#include "core/AnimPlayer.h"
#include "flow/StartCountdown.h"

namespace cueless::ui {

namespace {

constexpr float kDisc = 340;
// The disc takes the record panel's place as that fades, clear of the rack.
constexpr float kBigText = 250, kSettledText = 190;  // each step pops in large and settles
constexpr float kPop = 0.2f;
constexpr float kFadeFrom = 3.2f;  // "GO" shows from 3 s and fades out by the end
constexpr Rgba kDiscColour = style::kHudPill;
const std::array<std::string, 4> kSteps = {"3", "2", "1", "GO"};

// Key k has value k, and the value is truncated to an index: 2 picks "1" and 3 picks "GO". The
// modulo keeps the index inside the array.
AnimTrack stepText() {
  AnimTrack t{"countdownText", {}, true, [](SceneObject& o, float v) {
                o.uiAs<TextLabel>()->text = kSteps[static_cast<std::size_t>(v) % kSteps.size()];
              }};
  for (std::size_t k = 0; k < kSteps.size(); ++k) t.keys.push_back({float(k), float(k)});
  return t;
}

// Two keys per step: the second step has size 250 at 1 s and 190 at 1.2 s. kPop must stay below 1
// to keep the keys in time order.
AnimTrack popText() {
  AnimTrack t{"countdownText", {}, false, [](SceneObject& o, float v) { o.uiAs<TextLabel>()->fontSize = v; }};
  for (std::size_t k = 0; k < kSteps.size(); ++k) {
    t.keys.push_back({float(k), kBigText});
    t.keys.push_back({float(k) + kPop, kSettledText});
  }
  return t;
}

// Holds 1 until 3.2 s, then reaches 0 at 3.5 s, so kFadeFrom must stay below kCountdownSeconds.
AnimTrack fade(const std::string& target, std::function<void(SceneObject&, float)> apply) {
  return {target, {{0, 1}, {kFadeFrom, 1}, {kCountdownSeconds, 0}}, false, std::move(apply)};
}

AnimState countdownState() {
  AnimState s{"Countdown", kCountdownSeconds, false, {}, {}};
  // The disc's fade multiplies its colour's own alpha, so a value of 1 leaves its normal opacity.
  s.tracks = {stepText(), popText(),
              fade("countdownText", [](SceneObject& o, float v) { o.uiAs<TextLabel>()->alpha = v; }),
              fade("countdownDisc",
                   [](SceneObject& o, float v) { o.uiAs<UiImage>()->colour.a = kDiscColour.a * v; })};
  s.events = {{0, [](SceneObject& o) { o.get<StartCountdown>()->SetCountdownStart(); }},
              {kCountdownSeconds, [](SceneObject& o) { o.get<StartCountdown>()->SetCountdownEnd(); }}};
  return s;
}

}  // namespace

StartCountdown& buildCountdownDisplay(Scene& scene, SceneObject& canvas) {
  UiPanel& display = panel(scene, "countdownCanvas", canvas, fill());
  SceneObject& o = display.object();
  const UiRect side = sidePlace({kDisc, kDisc});
  const UiRect upright = uprightPlace({kDisc, kDisc});
  UiImage& disc = element<UiImage>(scene, "countdownDisc", o, side);
  disc.portraitRect = upright;
  disc.shape = ImageShape::Circle;
  disc.colour = kDiscColour;
  label(scene, "countdownText", o, side, kSteps[0], kSettledText, true).portraitRect = upright;
  o.setSoundSource({});
  o.add<AnimPlayer>().addState(countdownState());
  auto& countdown = o.add<StartCountdown>();
  countdown.countdownCanvas = &display;
  return countdown;
}

}  // namespace cueless::ui
