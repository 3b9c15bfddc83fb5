/*
 * Lays out a mode's records on a menu panel: a column of five captioned rows, and a card with two
 * plots of past runs. The builders create the widgets and store pointers to them in the mode's
 * ModeRecords, through which the values can be filled in later. The labels for values therefore
 * start as a dash or empty. A mode for which HighScores has no records gets no widgets.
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
// From the top of one row to the top of the next, which leaves a gap of 66 - 58 = 8.
constexpr float kRowStep = 66;
constexpr float kRowHeight = 58;
constexpr float kMinWidth = 400;
constexpr float kValueWidth = 160;
constexpr float kIconSize = 46;
constexpr float kPad = 24;
constexpr float kValueGap = 20;                            // between the value and the icon
constexpr Rgba kNoMedal = Rgba::bytes(255, 255, 255, 70);  // a record without a medal
constexpr float kChartPad = 18;                            // inside the runs card, each side
constexpr float kChartCaption = 44;                        // a plot's caption, above it
constexpr float kChartCaptionSize = 28;
constexpr float kChartSummary = 40;  // the line under the plots
constexpr float kChartLine = 4;      // reference pixels
constexpr Rgba kChartLineColour = Rgba::bytes(110, 180, 255);

// Describes one row. The pointers to members say which fields of ModeRecords receive the widgets,
// so a single loop can build rows that fill different fields. The key is a reference into
// ModeRecords, not a copy.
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
  std::string name = key;
  // Changes only A to Z, whatever the locale; an empty key stays empty.
  if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name;
}

// A band across the top of the parent, `height` high.
UiRect topBand(float height) {
  UiRect r = fill();
  r.anchorMin = {0, 1};
  r.pivot = {0.5f, 1};
  r.sizeDelta = {0, height};
  return r;
}

// One half of the runs card (`side` 0 left, 1 right): a caption over its plot.
UiChart& plot(Scene& scene, const std::string& name, SceneObject& parent, float side, const char* caption) {
  UiRect halfRect = fill();
  // Side 0 spans 0 to 0.5 of the card's width and side 1 spans 0.5 to 1.
  halfRect.anchorMin = {side * 0.5f, 0};
  halfRect.anchorMax = {side * 0.5f + 0.5f, 1};
  // Takes 18 off the width and 18 + 40 = 58 off the height. With the pivot at the top, the height
  // comes off at the bottom, where the summary line goes.
  halfRect.sizeDelta = {-kChartPad, -kChartPad - kChartSummary};
  halfRect.pivot = {0.5f, 1};
  UiPanel& half = panel(scene, name + "Half", parent, halfRect);
  label(scene, name + "Caption", half.object(), topBand(kChartCaption), caption, kChartCaptionSize, false,
        TextAlign::Centre, style::kMuted);
  UiRect plotRect = fill();
  plotRect.anchorMax = {1, 1};
  plotRect.pivot = {0.5f, 0};
  // The pivot at the bottom leaves the 44 units for the caption free above the plot.
  plotRect.sizeDelta = {0, -kChartCaption};
  plotRect.anchoredPosition = {0, 0};
  UiChart& chart = element<UiChart>(scene, name, half.object(), plotRect);
  chart.lineColour = kChartLineColour;
  chart.markColour = style::kText;
  chart.trendColour = style::kText;
  chart.lineWidth = kChartLine;
  return chart;
}

}  // namespace

void buildRunsChart(Scene& scene, SceneObject& parent, HighScores& records, const GameMode& mode,
                    const UiRect& rect, const std::optional<UiRect>& portraitRect) {
  ModeRecords* m = records.records(mode);
  if (!m) return;
  UiPanel& card = panel(scene, m->name("runs"), parent, rect, style::kCard, 18);
  card.portraitRect = portraitRect;
  // Fills the same card as the chart panel made next, so the two overlap; this text starts empty.
  m->noRunsText = &label(scene, m->name("noRuns") + "Text", card.object(), fill(kChartPad), "",
                         kChartCaptionSize, false, TextAlign::Centre, style::kMuted);
  UiPanel& chart = panel(scene, m->name("runsChart"), card.object(), fill(kChartPad / 2));
  m->runsChart = &chart;
  m->scoreChart = &plot(scene, m->name("scoreChart"), chart.object(), 0, "Final score");
  m->timeChart = &plot(scene, m->name("timeChart"), chart.object(), 1, "Time (s)");
  // Starts as a band at the top and is moved to the bottom edge by setting the y of both anchors
  // and the pivot to 0. Its height stays 40, and the pivot's x goes back to the middle.
  UiRect summary = topBand(kChartSummary);
  summary.anchorMax = {1, 0};
  summary.anchorMin = summary.pivot = {0, 0};
  summary.pivot.x = 0.5f;
  m->runsSummaryText = &label(scene, m->name("runsSummary") + "Text", chart.object(), summary, "",
                              kChartCaptionSize, false, TextAlign::Centre, style::kText);
}

// Four steps and one last row without a gap after it: 4 * 66 + 58 = 322. The offset `top` is not
// part of it.
float recordRowsHeight() { return (kRows - 1) * kRowStep + kRowHeight; }

void buildRecordPanel(Scene& scene, SceneObject& parent, HighScores& records, const GameMode& mode, float top,
                      float width) {
  ModeRecords* m = records.records(mode);
  if (!m) return;
  // Below 400 the caption would get too little room: at 400 it has 400 - 160 - 46 - 20 - 48 = 126.
  width = std::max(width, kMinWidth);
  // The order here is the order on the panel. The best time has a null icon member, so its icon
  // names are not used.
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
  const float captionWidth = width - kValueWidth - kIconSize - kValueGap - 2 * kPad;
  // Runs downwards from the parent's top edge, so the rows sit at -top, -top - 66 and so on.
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
    // A row without an icon keeps the space for it, so the values line up in one column.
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
