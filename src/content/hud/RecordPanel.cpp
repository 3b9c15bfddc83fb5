#include "content/hud/RecordPanel.h"

#include <string>

#include "content/ui/UiKit.h"
#include "records/HighScores.h"

namespace cueless::hud {

namespace {

using namespace ui;

constexpr float kRowStep = 66;
constexpr Vec2 kRowSize{540, 58};
constexpr float kIconSize = 46;
constexpr Rgba kNoMedal = Rgba::bytes(255, 255, 255, 70);  // a record without a medal

// The field name of a key: its first letter in lower case.
std::string fieldName(const std::string& key) {
  std::string name = key;
  if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name;
}

struct Row {
  std::string HighScores::*key;
  TextLabel* HighScores::*text;
  UiImage* HighScores::*icon;  // the medal icon or a trophy
  const char* caption;
  const char* iconName;
};

}  // namespace

void buildRecordPanel(Scene& scene, SceneObject& panelObject, HighScores& records, int buildIndex,
                      float top) {
  const HighScores::Mode* m = HighScores::mode(buildIndex);
  if (!m) return;
  const std::string suffix = (records.*m->bestScore).substr(std::string("BestScore").size());
  const Row rows[] = {
      {m->bestScore, m->bestScoreText, m->medalIcon, "Best score", "medal"},
      {m->bestTime, m->bestTimeText, nullptr, "Best time (s)", ""},
      {m->finishFouls, m->finishFoulsText, m->trophyFinishFouls, "Fewest fouls", "trophy"},
      {m->bestCombo, m->bestComboText, m->trophyBestCombo, "Best combo", "trophy"},
      {m->finishShots, m->finishShotsText, m->trophyFinishShots, "Fewest shots", "trophy"},
  };
  float y = -top;
  for (const Row& r : rows) {
    const std::string name = fieldName(records.*r.key);
    UiPanel& card =
        panel(scene, name + "Row", panelObject, at({0.5f, 1}, {0, y}, kRowSize), style::kCard, 18);
    label(scene, name + "Caption", card.object(), at({0, 0.5f}, {24, 0}, {280, kRowSize.y}), r.caption,
          style::kBodySize, false, TextAlign::Left, style::kMuted);
    records.*r.text = &label(scene, name + "Text", card.object(), at({1, 0.5f}, {-90, 0}, {160, kRowSize.y}),
                             "-", style::kBodySize, true, TextAlign::Right);
    if (r.icon) {
      const std::string iconField = r.icon == m->medalIcon ? "medalIcon" + suffix : "trophy" + records.*r.key;
      UiImage& icon =
          element<UiImage>(scene, iconField, card.object(), at({1, 0.5f}, {-24, 0}, {kIconSize, kIconSize}));
      icon.shape = ImageShape::Icon;
      icon.icon = r.iconName;
      icon.colour = kNoMedal;
      records.*r.icon = &icon;
    }
    y -= kRowStep;
  }
}

}  // namespace cueless::hud
