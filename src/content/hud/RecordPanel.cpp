/*
 * Builds the column of record cards for one mode and stores pointers to their value labels and
 * icons in that mode's ModeRecords, through which they can be filled in later. A table of rows
 * says which record, caption and icon each card has, and a single loop lays them out from the top
 * down. Values start as "-" and icons in the faint colour.
 */
#include "content/hud/RecordPanel.h"

#include <algorithm>
#include <string>

#include "content/ui/UiKit.h"
#include "records/HighScores.h"

namespace cueless::hud {

namespace {

using namespace ui;

constexpr int kRows = 5;
constexpr float kRowStep = 66;
constexpr float kRowHeight = 58;
constexpr float kMinWidth = 400;
constexpr float kValueWidth = 160;
constexpr float kIconSize = 46;
constexpr float kPad = 24;
constexpr float kValueGap = 20;                            // between the value and the icon
constexpr Rgba kNoMedal = Rgba::bytes(255, 255, 255, 70);  // a record without a medal

// The pointers to members name the slot in ModeRecords that a card fills, so one loop serves all
// records. The key is a reference into the ModeRecords and must not outlive it.
struct Row {
  const std::string& key;
  TextLabel* ModeRecords::*text;
  UiImage* ModeRecords::*icon;  // the medal icon or a trophy; null for none
  const char* caption;
  const char* iconName;
  const char* iconField;  // the icon's field name without the mode's suffix
};

// The field name of a key: its first letter in lower case.
std::string fieldName(const std::string& key) {
  // "BestScore" becomes "bestScore"; an empty key or one that starts with another character comes
  // back unchanged.
  std::string name = key;
  if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name;
}

}  // namespace

// Four steps of 66 and one card of 58 make 322; the gap of 8 below the last card isn't counted.
float recordRowsHeight() { return (kRows - 1) * kRowStep + kRowHeight; }

void buildRecordPanel(Scene& scene, SceneObject& parent, HighScores& records, const GameMode& mode, float top,
                      float width) {
  ModeRecords* m = records.records(mode);
  // A mode without records gets no panel.
  if (!m) return;
  width = std::max(width, kMinWidth);
  const Row rows[kRows] = {
      {m->bestScore, &ModeRecords::bestScoreText, &ModeRecords::medalIcon, "Best score", "medal",
       "medalIcon"},
      {m->bestTime, &ModeRecords::bestTimeText, nullptr, "Best time (s)", "", ""},
      {m->finishFouls, &ModeRecords::finishFoulsText, &ModeRecords::trophyFinishFouls, "Fewest fouls",
       "trophy", "trophyFinishFouls"},
      {m->bestCombo, &ModeRecords::bestComboText, &ModeRecords::trophyBestCombo, "Best combo", "trophy",
       "trophyBestCombo"},
      {m->finishShots, &ModeRecords::finishShotsText, &ModeRecords::trophyFinishShots, "Fewest shots",
       "trophy", "trophyFinishShots"},
  };
  // What is left beside the value, icon, gap and padding. At the minimum width of 400 that is 400
  // - 160 - 46 - 20 - 48 = 126.
  const float captionWidth = width - kValueWidth - kIconSize - kValueGap - 2 * kPad;
  // Offsets from the top anchor run downwards as negative y.
  float y = -top;
  for (const Row& r : rows) {
    const std::string name = fieldName(r.key);
    UiPanel& card =
        panel(scene, name + "Row", parent, at({0.5f, 1}, {0, y}, {width, kRowHeight}), style::kCard, 18);
    label(scene, name + "Caption", card.object(), at({0, 0.5f}, {kPad, 0}, {captionWidth, kRowHeight}),
          r.caption, style::kBodySize, false, TextAlign::Left, style::kMuted);
    (*m).*r.text = &label(scene, name + "Text", card.object(),
                          at({1, 0.5f}, {-(kPad + kIconSize + kValueGap), 0}, {kValueWidth, kRowHeight}), "-",
                          style::kBodySize, true, TextAlign::Right);
    // The best time has no icon, but its value keeps the same offset from the right, so the values
    // line up in one column.
    if (r.icon) {
      UiImage& icon = element<UiImage>(scene, m->name(r.iconField), card.object(),
                                       at({1, 0.5f}, {-kPad, 0}, {kIconSize, kIconSize}));
      icon.shape = ImageShape::Icon;
      icon.icon = r.iconName;
      icon.colour = kNoMedal;
      (*m).*r.icon = &icon;
    }
    y -= kRowStep;
  }
}

}  // namespace cueless::hud
