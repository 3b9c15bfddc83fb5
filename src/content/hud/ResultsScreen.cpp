#include "content/hud/ResultsScreen.h"

#include <string>

#include "content/ui/UiKit.h"
#include "flow/LevelManager.h"
#include "scoring/ScoreManager.h"

namespace cueless::hud {

namespace {

using namespace ui;

constexpr float kTop = 140;  // below the screen's title
constexpr float kRowStep = 66;
constexpr Vec2 kRowSize{480, 58};
constexpr float kColumn = 260;  // each column's centre from the screen's centre
constexpr float kBadgeSize = 160;
constexpr float kBadgeFromTop = 545;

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

}  // namespace

void buildResultsScreen(Scene& scene, UiPanel& frame, UiPanel* hidePanel, ScoreManager& score,
                        LevelManager& level) {
  score.finishResultsCanvas = &frame;
  score.hideFinishResultsCanvas = hidePanel;
  SceneObject& f = frame.object();

  row(scene, f, "finishScoreText", "Score", -kColumn, 0, score.finishScoreText);
  row(scene, f, "finishTimeText", "Time (s)", -kColumn, 1, score.finishTimeText);
  row(scene, f, "finishShotsText", "Shots", -kColumn, 2, score.finishShotsText);
  row(scene, f, "finishFoulsText", "Fouls", -kColumn, 3, score.finishFoulsText);
  row(scene, f, "finishBestComboText", "Best combo", -kColumn, 4, score.finishBestComboText);
  row(scene, f, "bonusLowShotsText", "Low shots bonus", kColumn, 0, score.bonusLowShotsText);
  row(scene, f, "bonusNoFoulsText", "No fouls bonus", kColumn, 1, score.bonusNoFoulsText);
  row(scene, f, "bonusFastClearText", "Fast clear bonus", kColumn, 2, score.bonusFastClearText);
  row(scene, f, "finishBonusTotalText", "Bonus total", kColumn, 3, score.finishBonusTotalText);

  // The final score on the badge that takes the medal's colour.
  UiImage& badge =
      element<UiImage>(scene, "finishBadgeIcon", f,
                       at({0.5f, 1}, {0, -kBadgeFromTop + kBadgeSize / 2}, {kBadgeSize, kBadgeSize}));
  badge.shape = ImageShape::Circle;
  badge.colour = score.whiteAlpha;
  score.finishBadgeIcon = &badge;
  score.finishFinalScoreText = &label(scene, "finishFinalScoreText", badge.object(), fill(), "0", 60, true);
  label(scene, "finishFinalScoreCaption", f, at({0.5f, 1}, {-kColumn, -kBadgeFromTop + 40}, {400, 60}),
        "Final score", style::kHeadingSize, true, TextAlign::Centre, style::kGold);

  // The pause menu has buttons for these too; these are the second pair.
  button(
      scene, "retryBackButton", f, at({0.5f, 0}, {-230, 36}, {420, style::kButtonHeight}), "Play again",
      [&level] { level.Retry(); }, style::kPrimary);
  button(scene, "exitToMenuBackButton", f, at({0.5f, 0}, {230, 36}, {420, style::kButtonHeight}), "Menu",
         [&level] { level.ExitToMenu(); });
}

}  // namespace cueless::hud
