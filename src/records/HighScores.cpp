#include "records/HighScores.h"

#include <fmt/format.h>

#include <cmath>

#include "core/FieldWriter.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "core/Ui.h"
#include "flow/GameController.h"
#include "settings/Settings.h"

namespace cueless {

namespace {
constexpr int kNoRecord = 999;
constexpr float kNoTime = 999.0f;

using H = HighScores;
// By build index 1 to 5: UK 8 Ball, US 8 Ball, 9 Ball, Rival Reds, Ice.
const H::Mode kModes[] = {
    {&H::bestScoreUK8Ball, &H::bestTimeUK8Ball, &H::finishFoulsUK8Ball, &H::bestComboUK8Ball,
     &H::finishShotsUK8Ball, &H::bestScoreUK8BallText, &H::bestTimeUK8BallText, &H::finishFoulsUK8BallText,
     &H::bestComboUK8BallText, &H::finishShotsUK8BallText, &H::trophyFinishFoulsUK8Ball,
     &H::trophyBestComboUK8Ball, &H::trophyFinishShotsUK8Ball, &H::medalIconUK8Ball,
     &H::UpdateHighScoresUK8Ball},
    {&H::bestScoreUS8Ball, &H::bestTimeUS8Ball, &H::finishFoulsUS8Ball, &H::bestComboUS8Ball,
     &H::finishShotsUS8Ball, &H::bestScoreUS8BallText, &H::bestTimeUS8BallText, &H::finishFoulsUS8BallText,
     &H::bestComboUS8BallText, &H::finishShotsUS8BallText, &H::trophyFinishFoulsUS8Ball,
     &H::trophyBestComboUS8Ball, &H::trophyFinishShotsUS8Ball, &H::medalIconUS8Ball,
     &H::UpdateHighScoresUS8Ball},
    {&H::bestScore9Ball, &H::bestTime9Ball, &H::finishFouls9Ball, &H::bestCombo9Ball, &H::finishShots9Ball,
     &H::bestScore9BallText, &H::bestTime9BallText, &H::finishFouls9BallText, &H::bestCombo9BallText,
     &H::finishShots9BallText, &H::trophyFinishFouls9Ball, &H::trophyBestCombo9Ball,
     &H::trophyFinishShots9Ball, &H::medalIcon9Ball, &H::UpdateHighScores9Ball},
    {&H::bestScoreRivalReds, &H::bestTimeRivalReds, &H::finishFoulsRivalReds, &H::bestComboRivalReds,
     &H::finishShotsRivalReds, &H::bestScoreRivalRedsText, &H::bestTimeRivalRedsText,
     &H::finishFoulsRivalRedsText, &H::bestComboRivalRedsText, &H::finishShotsRivalRedsText,
     &H::trophyFinishFoulsRivalReds, &H::trophyBestComboRivalReds, &H::trophyFinishShotsRivalReds,
     &H::medalIconRivalReds, &H::UpdateHighScoresRivalReds},
    {&H::bestScoreIce, &H::bestTimeIce, &H::finishFoulsIce, &H::bestComboIce, &H::finishShotsIce,
     &H::bestScoreIceText, &H::bestTimeIceText, &H::finishFoulsIceText, &H::bestComboIceText,
     &H::finishShotsIceText, &H::trophyFinishFoulsIce, &H::trophyBestComboIce, &H::trophyFinishShotsIce,
     &H::medalIconIce, &H::UpdateHighScoresIce},
};
constexpr int kUK8Ball = 1, kUS8Ball = 2, k9Ball = 3, kRivalReds = 4, kIce = 5;
}  // namespace

const HighScores::Mode* HighScores::mode(int buildIndex) {
  if (buildIndex < kUK8Ball || buildIndex > kIce) return nullptr;
  return &kModes[buildIndex - 1];
}

std::string HighScores::timeText(float seconds) {
  // Widened first, so that the rounding sees the stored float exactly.
  const double rounded = std::nearbyint(static_cast<double>(seconds) * 100.0) / 100.0;
  return fmt::format("{:.15g}", rounded);
}

void HighScores::onCreate() {
  gameController = scene().findObjectOfType<GameController>();
  settings = scene().findObjectOfType<Settings>();
  SetDefaultHighscores();
}

void HighScores::onFirstFrame() {
  const int index = gameController ? gameController->buildIndex : -1;
  if (index == 0) {
    for (int m : {kUK8Ball, kUS8Ball, k9Ball}) refresh(*mode(m));
    for (int m : {kUK8Ball, kUS8Ball, k9Ball}) putDashes(*mode(m));
    for (int m : {kRivalReds, kIce}) refresh(*mode(m));
    for (int m : {kRivalReds, kIce}) putDashes(*mode(m));
    return;
  }
  const Mode* m = mode(index);
  if (!m) return;
  (this->*m->update)();
  putDashes(*m);
}

void HighScores::SetDefaultHighscores() {
  PreferenceStore& prefs = *services().prefs;
  for (const Mode& m : kModes) {
    if (!prefs.hasKey(this->*m.bestTime)) prefs.setFloat(this->*m.bestTime, kNoTime);
    if (!prefs.hasKey(this->*m.finishFouls)) prefs.setInt(this->*m.finishFouls, kNoRecord);
    if (!prefs.hasKey(this->*m.finishShots)) prefs.setInt(this->*m.finishShots, kNoRecord);
  }
  if (!prefs.hasKey(mainMenuBestTime)) prefs.setFloat(mainMenuBestTime, kNoTime);
}

void HighScores::InitialiseHighScoresUK8Ball() { putDashes(*mode(kUK8Ball)); }
void HighScores::InitialiseHighScoresUS8Ball() { putDashes(*mode(kUS8Ball)); }
void HighScores::InitialiseHighScores9Ball() { putDashes(*mode(k9Ball)); }
void HighScores::InitialiseHighScoresRivalReds() { putDashes(*mode(kRivalReds)); }
void HighScores::InitialiseHighScoresIce() { putDashes(*mode(kIce)); }

void HighScores::UpdateHighScoresUK8Ball() { refresh(*mode(kUK8Ball)); }
void HighScores::UpdateHighScoresUS8Ball() { refresh(*mode(kUS8Ball)); }
void HighScores::UpdateHighScores9Ball() { refresh(*mode(k9Ball)); }
void HighScores::UpdateHighScoresRivalReds() { refresh(*mode(kRivalReds)); }
void HighScores::UpdateHighScoresIce() { refresh(*mode(kIce)); }

// Saved at once: a kill right after the erase must not bring the records back.
void HighScores::ResetPlayerPrefs() {
  services().prefs->deleteAll();
  services().prefs->save();
}

void HighScores::refresh(const Mode& m) {
  const PreferenceStore& prefs = *services().prefs;
  setText(this->*m.bestScoreText, fmt::format("{}", prefs.getInt(this->*m.bestScore)));
  setText(this->*m.bestTimeText, timeText(prefs.getFloat(this->*m.bestTime)));
  setText(this->*m.finishFoulsText, fmt::format("{}", prefs.getInt(this->*m.finishFouls)));
  setText(this->*m.bestComboText, fmt::format("{}", prefs.getInt(this->*m.bestCombo)));
  setText(this->*m.finishShotsText, fmt::format("{}", prefs.getInt(this->*m.finishShots)));
}

void HighScores::putDashes(const Mode& m) {
  const PreferenceStore& prefs = *services().prefs;
  if (prefs.getFloat(this->*m.bestTime) >= kNoTime) setText(this->*m.bestTimeText, dash);
  if (prefs.getInt(this->*m.bestScore) <= 0) setText(this->*m.bestScoreText, dash);
  if (prefs.getInt(this->*m.finishFouls) >= kNoRecord) setText(this->*m.finishFoulsText, dash);
  if (prefs.getInt(this->*m.bestCombo) <= 0) setText(this->*m.bestComboText, dash);
  if (prefs.getInt(this->*m.finishShots) >= kNoRecord) setText(this->*m.finishShotsText, dash);
}

void HighScores::setText(TextLabel* label, const std::string& text) {
  if (label) label->text = text;
}

void HighScores::writeFields(FieldWriter& out) const {
  for (const Mode& m : kModes)
    for (auto key : {m.bestScore, m.bestTime, m.finishFouls, m.bestCombo, m.finishShots}) {
      const std::string& value = this->*key;
      // The field's name is its key with a lower-case first letter.
      std::string name = value;
      name[0] = static_cast<char>(name[0] - 'A' + 'a');
      out.field(name, std::string_view(value));
    }
  const std::pair<const char*, int> thresholds[] = {
      {"scoreThresholdBronze", scoreThresholdBronze},
      {"scoreThresholdSilver", scoreThresholdSilver},
      {"scoreThresholdGold", scoreThresholdGold},
      {"timeThresholdBronze", timeThresholdBronze},
      {"timeThresholdSilver", timeThresholdSilver},
      {"timeThresholdGold", timeThresholdGold},
      {"finishFoulsThresholdBronze", finishFoulsThresholdBronze},
      {"finishFoulsThresholdSilver", finishFoulsThresholdSilver},
      {"finishFoulsThresholdGold", finishFoulsThresholdGold},
      {"bestComboThresholdBronze", bestComboThresholdBronze},
      {"bestComboThresholdSilver", bestComboThresholdSilver},
      {"bestComboThresholdGold", bestComboThresholdGold},
      {"bestCombo9BallThresholdGold", bestCombo9BallThresholdGold},
      {"finishShotsThresholdBronze", finishShotsThresholdBronze},
      {"finishShotsThresholdSilver", finishShotsThresholdSilver},
      {"finishShotsThresholdGold", finishShotsThresholdGold},
  };
  for (const auto& [name, value] : thresholds) out.field(name, value);
  out.field("mainMenuBestTime", mainMenuBestTime);
  out.field("dash", dash);
}

}  // namespace cueless
