/*
 * Builds the start countdown's disc and text and the single animation that drives them. The tracks
 * find their elements by name and set text, size and opacity over time, while events at both ends
 * of the state call the StartCountdown on the display object.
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
// Hung from the top edge, below the clock: the player's ball sits mid-screen
// in the play view, on a phone held upright too.
constexpr float kFromTop = 140;
constexpr float kBigText = 250, kSettledText = 190;  // each step pops in large and settles
constexpr float kPop = 0.2f;
constexpr float kFadeFrom = 3.2f;  // "GO" shows from 3 s and fades out by the end
constexpr Rgba kDiscColour = style::kHudPill;
const std::array<std::string, 4> kSteps = {"3", "2", "1", "GO"};

AnimTrack stepText() {
  AnimTrack t{"countdownText", {}, true, [](SceneObject& o, float v) {
                // The value is a step index: the cast drops any fraction and the modulo keeps it
                // inside kSteps.
                o.uiAs<TextLabel>()->text = kSteps[static_cast<std::size_t>(v) % kSteps.size()];
              }};
  // Key k sits at second k with value k, so "GO", index 3, comes up at 3 s.
  for (std::size_t k = 0; k < kSteps.size(); ++k) t.keys.push_back({float(k), float(k)});
  return t;
}

AnimTrack popText() {
  AnimTrack t{"countdownText", {}, false, [](SceneObject& o, float v) { o.uiAs<TextLabel>()->fontSize = v; }};
  for (std::size_t k = 0; k < kSteps.size(); ++k) {
    t.keys.push_back({float(k), kBigText});
    t.keys.push_back({float(k) + kPop, kSettledText});
  }
  return t;
}

AnimTrack fade(const std::string& target, std::function<void(SceneObject&, float)> apply) {
  // Full strength until kFadeFrom, which is also when the pop of "GO" ends (3 + 0.2 s), then down
  // to 0 at 3.5 s.
  return {target, {{0, 1}, {kFadeFrom, 1}, {kCountdownSeconds, 0}}, false, std::move(apply)};
}

AnimState countdownState() {
  AnimState s{"Countdown", kCountdownSeconds, false, {}, {}};
  s.tracks = {stepText(), popText(),
              fade("countdownText", [](SceneObject& o, float v) { o.uiAs<TextLabel>()->alpha = v; }),
              fade("countdownDisc",
                   [](SceneObject& o, float v) { o.uiAs<UiImage>()->colour.a = kDiscColour.a * v; })};
  // The result of get is used unchecked, so the object these run on must carry a StartCountdown.
  s.events = {{0, [](SceneObject& o) { o.get<StartCountdown>()->SetCountdownStart(); }},
              {kCountdownSeconds, [](SceneObject& o) { o.get<StartCountdown>()->SetCountdownEnd(); }}};
  return s;
}

}  // namespace

StartCountdown& buildCountdownDisplay(Scene& scene, SceneObject& canvas) {
  UiPanel& display = panel(scene, "countdownCanvas", canvas, fill());
  SceneObject& o = display.object();
  // The names given to the disc and label must match the targets in countdownState().
  UiImage& disc = element<UiImage>(scene, "countdownDisc", o, at({0.5f, 1}, {0, -kFromTop}, {kDisc, kDisc}));
  disc.shape = ImageShape::Circle;
  disc.colour = kDiscColour;
  label(scene, "countdownText", o, at({0.5f, 1}, {0, -kFromTop}, {kDisc, kDisc}), kSteps[0], kSettledText,
        true);
  o.setSoundSource({});
  o.add<AnimPlayer>().addState(countdownState());
  auto& countdown = o.add<StartCountdown>();
  countdown.countdownCanvas = &display;
  return countdown;
}

}  // namespace cueless::ui
