#include "content/hud/ResultsScreen.h"

#include <string>

#include "content/ui/UiKit.h"
#include "core/Services.h"
#include "flow/LevelManager.h"
#include "scoring/ScoreManager.h"

namespace cueless::hud {

namespace {

using namespace ui;

constexpr float kTop = 140;  // below the screen's title
constexpr float kRowStep = 66;
constexpr Vec2 kRowSize{480, 58};
constexpr float kColumn = 260;  // each column's centre from the screen's centre
// The final score's badge: a pill wide enough for a six-character score
// ("-12345") at kFinalScoreSize, its caption beside it, the pair centred.
constexpr Vec2 kBadgeSize{320, 150};
constexpr float kBadgeFromTop = 555;  // to the badge's centre
constexpr float kBadgeRim = 14;
constexpr float kFinalScoreSize = 64;
constexpr Vec2 kCaptionSize{280, 60};  // about the caption's own width, so the pair looks centred
constexpr float kPairGap = 30;         // between the caption and the badge
constexpr float kPairWidth = kCaptionSize.x + kPairGap + kBadgeSize.x;
// Opaque, so the medal's colour shows only as the rim.
constexpr Rgba kBadgeFace = Rgba::bytes(14, 18, 28);

// One figure: its caption on the left of a card, its value on the right.
void row(Scene& scene, SceneObject& frame, const std::string& name, const std::string& caption, float x,
         int index, TextLabel*& field) {
  UiPanel& card = panel(scene, name + "Row", frame, at({0.5f, 1}, {x, -kTop - kRowStep * index}, kRowSize),
                        style::kCard, 18);
  label(scene, name + "Caption", card.object(), at({0, 0.5f}, {24, 0}, {300, kRowSize.y}), caption,
        style::kBodySize, false, TextAlign::Left, style::kMuted);
  field = &label(scene, name, card.object(), at({1, 0.5f}, {-24, 0}, {150, kRowSize.y}), "0",
                 style::kBodySize, true, TextAlign::Right);
}

// "Watch again" and "Save replay" share the right column's last row; the line that says where a
// replay went sits between the badge and the bottom buttons.
constexpr Vec2 kReplayButtonSize{232, 58};
constexpr float kReplayButtonGap = 16;
constexpr float kReplayButtonFontSize = 26;  // reference pixels: a half-width button's words fit
constexpr Vec2 kSavedLineSize{1000, 32};
constexpr float kSavedLineFromBottom = 158;
constexpr float kSavedLineFontSize = 22;

// Every results screen has both buttons, a replay's and a script's too: a touch of the run's then
// lands on what it landed on when the run is played back. Where the game keeps no recording of
// the run (Services::replays is none: a replay, a script) they do nothing.
void replayButtons(Scene& scene, SceneObject& frame) {
  const float y = -kTop - kRowStep * 4;
  const float half = (kReplayButtonSize.x + kReplayButtonGap) / 2;
  TextLabel& saved =
      label(scene, "replaySavedText", frame, at({0.5f, 0}, {0, kSavedLineFromBottom}, kSavedLineSize), "",
            kSavedLineFontSize, false, TextAlign::Centre, style::kMuted);
  RunReplays* replays = scene.services().replays;
  button(scene, "watchAgainButton", frame, at({0.5f, 1}, {kColumn - half, y}, kReplayButtonSize),
         "Watch again", [replays, &saved] { saved.text = replays ? replays->watchAgain() : ""; })
      .fontSize = kReplayButtonFontSize;
  button(scene, "saveReplayButton", frame, at({0.5f, 1}, {kColumn + half, y}, kReplayButtonSize),
         "Save replay",
         [replays, &saved] {
           if (replays) replays->saveReplay([&saved](const std::string& said) { saved.text = said; });
         })
      .fontSize = kReplayButtonFontSize;
}

// The contents go in the screen's card, the one child of the panel that dims
// the game; laid out on the panel itself they would run over the title.
SceneObject& cardOf(UiPanel& frame) {
  const auto& children = frame.object().children();
  return children.empty() ? frame.object() : *children.front();
}

}  // namespace

void buildResultsScreen(Scene& scene, UiPanel& frame, UiPanel* hidePanel, ScoreManager& score,
                        LevelManager& level) {
  score.finishResultsCanvas = &frame;
  score.hideFinishResultsCanvas = hidePanel;
  SceneObject& f = cardOf(frame);

  row(scene, f, "finishScoreText", "Score", -kColumn, 0, score.finishScoreText);
  row(scene, f, "finishTimeText", "Time (s)", -kColumn, 1, score.finishTimeText);
  row(scene, f, "finishShotsText", "Shots", -kColumn, 2, score.finishShotsText);
  row(scene, f, "finishFoulsText", "Fouls", -kColumn, 3, score.finishFoulsText);
  row(scene, f, "finishBestComboText", "Best combo", -kColumn, 4, score.finishBestComboText);
  row(scene, f, "bonusLowShotsText", "Low shots bonus", kColumn, 0, score.bonusLowShotsText);
  row(scene, f, "bonusNoFoulsText", "No fouls bonus", kColumn, 1, score.bonusNoFoulsText);
  row(scene, f, "bonusFastClearText", "Fast clear bonus", kColumn, 2, score.bonusFastClearText);
  row(scene, f, "finishBonusTotalText", "Bonus total", kColumn, 3, score.finishBonusTotalText);

  // The final score on the badge that takes the medal's colour. The figure
  // sits on a dark face inside a rim of that colour: white on the silver or
  // the faint white badge itself would not read.
  UiImage& badge = element<UiImage>(
      scene, "finishBadgeIcon", f,
      at({0.5f, 1}, {kPairWidth / 2 - kBadgeSize.x / 2, -kBadgeFromTop + kBadgeSize.y / 2}, kBadgeSize));
  badge.shape = ImageShape::RoundedRect;
  badge.cornerRadius = kBadgeSize.y / 2;
  badge.colour = score.whiteAlpha;
  score.finishBadgeIcon = &badge;
  UiImage& face = element<UiImage>(scene, "finishBadgeFace", badge.object(), fill(kBadgeRim));
  face.shape = ImageShape::RoundedRect;
  face.cornerRadius = kBadgeSize.y / 2 - kBadgeRim;
  face.colour = kBadgeFace;
  score.finishFinalScoreText =
      &label(scene, "finishFinalScoreText", face.object(), fill(), "0", kFinalScoreSize, true);
  label(
      scene, "finishFinalScoreCaption", f,
      at({0.5f, 1}, {kCaptionSize.x / 2 - kPairWidth / 2, -kBadgeFromTop + kCaptionSize.y / 2}, kCaptionSize),
      "Final score", style::kHeadingSize, true, TextAlign::Right, style::kGold);

  // The pause menu has buttons for these too; these are the second pair.
  button(
      scene, "retryBackButton", f, at({0.5f, 0}, {-230, 36}, {420, style::kButtonHeight}), "Play again",
      [&level] { level.Retry(); }, style::kPrimary);
  button(scene, "exitToMenuBackButton", f, at({0.5f, 0}, {230, 36}, {420, style::kButtonHeight}), "Menu",
         [&level] { level.ExitToMenu(); });
  replayButtons(scene, f);
}

}  // namespace cueless::hud
