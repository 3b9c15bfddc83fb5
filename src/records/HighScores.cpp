/*
 * Keeps each mode's best results in the preference store, shows them with medals and run charts,
 * and unlocks ball colours from them. A ModeRecords per level mode holds the store keys, built
 * from the mode's suffix, and the labels to fill. At creation, absent lower-is-better records are
 * seeded with a large placeholder; on the first frame refresh() writes the stored values and
 * putDashes() then covers those that mean no record. Finished runs go separately into the run
 * history, from which drawRuns() builds the charts. The same score and time thresholds serve the
 * medals, the chart bands and the unlocks.
 */
#include "records/HighScores.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/FieldVisitor.h"
#include "core/PreferenceStore.h"
#include "core/RunHistory.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "core/Ui.h"
#include "flow/GameController.h"
#include "flow/GameMode.h"
#include "settings/Settings.h"

namespace cueless {

namespace {
// Stands for no result in records where lower is better, so a real count below it wins by plain
// comparison. putDashes() shows it as a dash.
constexpr int kNoRecord = 999;
constexpr float kNoTime = 999.0f;

// How far a chart reaches past its outer threshold, as a share of the band below it: room above
// the gold score and past the bronze time.
constexpr float kChartHeadroom = 1.0f;
constexpr float kBandAlpha = 0.3f;
const char* const kMedalNames[] = {"none", "bronze", "silver", "gold"};  // in the order of Medal

void setText(TextLabel* label, const std::string& text) {
  if (label) label->text = text;
}

// Keeps the medal's hue but makes it faint, as a background to the chart's line.
Rgba banded(Rgba c) { return {c.r, c.g, c.b, kBandAlpha}; }

// From this many runs on, a chart's line is too dense to follow alone: a trend goes over it, the
// mean of the last tenth of the runs up to each one.
constexpr std::size_t kTrendFrom = 30;
constexpr std::size_t kTrendShare = 10;

std::vector<float> trendOf(const std::vector<float>& values) {
  if (values.size() < kTrendFrom) return {};
  // At least 3, since shorter lists have already returned. With 50 runs the window is 5.
  const std::size_t window = values.size() / kTrendShare;
  std::vector<float> trend;
  double sum = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    sum += values[k];
    // Drops the value that has just left the window. With a window of 5, the entry at index 2 is
    // the mean of 3 values, and the one at index 7 covers indices 3 to 7.
    if (k >= window) sum -= values[k - window];
    trend.push_back(static_cast<float>(sum / static_cast<double>(std::min(k + 1, window))));
  }
  return trend;
}

// The first run of the highest final score.
int bestRun(const std::vector<RunRecord>& runs) {
  // Stays -1 for an empty list, and drawRuns() hands that on as the charts' mark. The strict
  // comparison keeps the earlier run on a tie.
  int best = -1;
  for (std::size_t k = 0; k < runs.size(); ++k)
    if (best < 0 || runs[k].finalScore > runs[static_cast<std::size_t>(best)].finalScore)
      best = static_cast<int>(k);
  return best;
}
}  // namespace

// The keys are built by name(), which reads the suffix through mode, so mode must be declared
// ahead of them: members are initialised in declaration order. Only the mode's address is kept, so
// the GameMode has to outlive its records.
ModeRecords::ModeRecords(const GameMode& m)
    : mode(&m),
      bestScore(name("BestScore")),
      bestTime(name("BestTime")),
      finishFouls(name("FinishFouls")),
      bestCombo(name("BestCombo")),
      finishShots(name("FinishShots")),
      unlocksBallColours(m.poolMode) {}

std::string ModeRecords::name(std::string_view prefix) const {
  // For the suffix Ice, the prefix BestScore gives the key BestScoreIce. Changing a suffix or
  // prefix would leave existing records stored under the old key.
  return fmt::format("{}{}", prefix, mode->recordSuffix);
}

HighScores::HighScores() {
  for (const GameMode* m : levelGameModes()) modeRecords.emplace_back(*m);
}

PrefKeyRule HighScores::recordRule(const std::string& key) {
  using Keep = PrefKeyRule::Keep;
  // Made only to read the key names from the place that defines them, so this rule cannot drift
  // from the keys the game writes. A key that matches nothing gets the default rule.
  const HighScores defaults;
  for (const ModeRecords& m : defaults.modeRecords) {
    if (key == m.bestScore || key == m.bestCombo) return {Keep::Higher, 0};
    if (key == m.bestTime) return {Keep::Lower, kNoTime};
    if (key == m.finishFouls || key == m.finishShots) return {Keep::Lower, kNoRecord};
  }
  if (key == defaults.mainMenuBestTime) return {Keep::Lower, kNoTime};
  const Settings flags;  // once set, an unlock stays set
  if (key == flags.playerUnlockBronze || key == flags.playerUnlockSilver || key == flags.playerUnlockGold)
    return {Keep::Higher, 0};
  return {};
}

std::string HighScores::timeText(float seconds) {
  // Widened first, so that the rounding sees the stored float exactly.
  const double rounded = std::nearbyint(static_cast<double>(seconds) * 100.0) / 100.0;
  // Trailing zeros are left out: 61.237 becomes 61.24, 61.5 stays 61.5 and 60 shows as 60.
  return fmt::format("{:.15g}", rounded);
}

// After the camera (kEarly), before Settings (kEarly + 2).
int HighScores::startPriority() const { return startOrder::kEarly + 1; }

void HighScores::onCreate() {
  gameController = scene().findObjectOfType<GameController>();
  settings = scene().findObjectOfType<Settings>();
  // Done at creation so that the first frame's refresh and unlock check already find the
  // placeholders.
  SetDefaultHighscores();
}

// The menu's records screens show every mode; a level only its own.
void HighScores::onFirstFrame() {
  const GameMode* running = gameController ? gameController->mode : nullptr;
  if (running && running->rules == RuleFamily::MenuTable) {
    for (const ModeRecords& m : modeRecords) {
      // The order matters: refresh() writes every number, placeholders included, and putDashes()
      // then replaces those that are no record. The other way round, 999 would show.
      refresh(m);
      putDashes(m);
    }
  } else if (const ModeRecords* m = running ? records(*running) : nullptr) {
    refresh(*m);
    putDashes(*m);
  }
  CheckPlayerUnlocks();
}

ModeRecords* HighScores::records(const GameMode& mode) {
  // A mode with an empty suffix keeps no records, so callers must be ready for null.
  if (mode.recordSuffix.empty()) return nullptr;
  for (ModeRecords& m : modeRecords)
    if (m.mode->recordSuffix == mode.recordSuffix) return &m;
  return nullptr;
}

const ModeRecords* HighScores::records(const GameMode& mode) const {
  // Shares the one search; the non-const overload changes nothing itself, and the result goes back
  // as const.
  return const_cast<HighScores*>(this)->records(mode);
}

ModeRecords& HighScores::recordsOf(std::string_view suffix) {
  for (ModeRecords& m : modeRecords)
    if (m.mode->recordSuffix == suffix) return m;
  // Callers name the mode by a literal, so an unknown suffix is a programming error rather than a
  // case to skip, unlike the null from records().
  throw std::logic_error(fmt::format("no records for mode {}", suffix));
}

void HighScores::SetDefaultHighscores() {
  PreferenceStore& prefs = *services().prefs;
  for (const ModeRecords& m : modeRecords) {
    // Only absent keys are written, so existing records survive each start. Best score and best
    // combo need no placeholder, because there higher is better and 0 or less already reads as no
    // record.
    if (!prefs.hasKey(m.bestTime)) prefs.setFloat(m.bestTime, kNoTime);
    if (!prefs.hasKey(m.finishFouls)) prefs.setInt(m.finishFouls, kNoRecord);
    if (!prefs.hasKey(m.finishShots)) prefs.setInt(m.finishShots, kNoRecord);
  }
  if (!prefs.hasKey(mainMenuBestTime)) prefs.setFloat(mainMenuBestTime, kNoTime);
}

// Only lays dashes over missing records, while update() writes all numbers; to get both, update()
// has to come first.
void HighScores::initialise(std::string_view suffix) { putDashes(recordsOf(suffix)); }
void HighScores::update(std::string_view suffix) { refresh(recordsOf(suffix)); }

// Each of these named entries passes a literal that must equal its mode's recordSuffix, or
// recordsOf() throws.
void HighScores::InitialiseHighScoresUK8Ball() { initialise("UK8Ball"); }
void HighScores::InitialiseHighScoresUS8Ball() { initialise("US8Ball"); }
void HighScores::InitialiseHighScores9Ball() { initialise("9Ball"); }
void HighScores::InitialiseHighScoresRivalReds() { initialise("RivalReds"); }
void HighScores::InitialiseHighScoresIce() { initialise("Ice"); }

void HighScores::UpdateHighScoresUK8Ball() { update("UK8Ball"); }
void HighScores::UpdateHighScoresUS8Ball() { update("US8Ball"); }
void HighScores::UpdateHighScores9Ball() { update("9Ball"); }
void HighScores::UpdateHighScoresRivalReds() { update("RivalReds"); }
void HighScores::UpdateHighScoresIce() { update("Ice"); }

// Saved at once: a kill right after the erase must not bring the records back.
void HighScores::ResetPlayerPrefs() {
  // Clears the whole store, not just the records: the unlock flags and the chosen ball colour live
  // there too. The run history is kept apart and so is cleared by its own call.
  services().prefs->deleteAll();
  saveStore(services());
  services().history->clear();
}

void HighScores::keepRun(const GameMode& mode, int finalScore, float time, int fouls, int bestCombo,
                         int shots) {
  // A mode without a suffix has no name to file its runs under, so nothing is kept for it.
  if (!keepsRuns || mode.recordSuffix.empty()) return;
  RunRecord run;
  run.mode = std::string(mode.recordSuffix);
  run.finalScore = finalScore;
  run.time = time;
  run.fouls = fouls;
  run.bestCombo = bestCombo;
  run.shots = shots;
  // The medal is judged now, from the score alone, and stored as a word, so a later change of
  // thresholds leaves past runs as they were. The enum value indexes the name table.
  run.medal = kMedalNames[static_cast<int>(scoreMedal(finalScore))];
  services().history->append({run});
}

void HighScores::drawRuns(const ModeRecords& m) {
  // Needs both charts; a mode that has only one is left alone, including its empty-list text.
  if (!m.scoreChart || !m.timeChart) return;
  const std::vector<RunRecord> runs = services().history->runs(m.mode->recordSuffix);
  if (m.runsChart) m.runsChart->enabled = !runs.empty();
  if (m.noRunsText) m.noRunsText->text = runs.empty() ? noRuns : "";
  UiChart& score = *m.scoreChart;
  UiChart& time = *m.timeChart;
  // Emptied first because the charts outlive this call and a second draw would otherwise append
  // the runs again. Index k then means the same run in both lists.
  score.values.clear();
  time.values.clear();
  for (const RunRecord& run : runs) {
    score.values.push_back(static_cast<float>(run.finalScore));
    time.values.push_back(run.time);
  }
  // Both charts mark the run with the highest score, so the mark on the time chart is that run's
  // time, not the fastest one. With no runs it is -1, which is why the summary below is guarded
  // before it indexes.
  score.marked = time.marked = bestRun(runs);
  score.trend = trendOf(score.values);
  time.trend = trendOf(time.values);
  if (!runs.empty())
    setText(m.runsSummaryText,
            fmt::format("{} {}, best {} in {} s", runs.size(), runs.size() == 1 ? "run" : "runs",
                        runs[static_cast<std::size_t>(score.marked)].finalScore,
                        timeText(runs[static_cast<std::size_t>(score.marked)].time)));

  const auto gold = static_cast<float>(scoreThresholdGold), silver = static_cast<float>(scoreThresholdSilver),
             bronze = static_cast<float>(scoreThresholdBronze);
  score.low = 0;
  // The range starts afresh from the thresholds on each draw and is then widened by the runs. With
  // gold at 3000 and silver at 2000 the top is 4000; a run of 4500 lifts it to 4500, and a
  // negative score lowers the bottom below 0.
  score.high = gold + (gold - silver) * kChartHeadroom;
  for (float v : score.values) {
    score.low = std::min(score.low, v);
    score.high = std::max(score.high, v);
  }
  // Set after the loop, because the gold band reaches up to the final top of the chart. Scores
  // below bronze get no band.
  score.bands = {{bronze, silver, banded(bronzeTrophy)},
                 {silver, gold, banded(silverTrophy)},
                 {gold, score.high, banded(goldTrophy)}};

  const auto fast = static_cast<float>(timeThresholdGold), fair = static_cast<float>(timeThresholdSilver),
             slow = static_cast<float>(timeThresholdBronze);
  time.low = 0;
  // Here the slow end is open. With bronze at 300 and silver at 200 the top is 400, and a slower
  // run raises it. The bands run the other way from the scores: gold lies lowest, and times past
  // bronze get none.
  time.high = slow + (slow - fair) * kChartHeadroom;
  for (float v : time.values) time.high = std::max(time.high, v);
  time.bands = {
      {0, fast, banded(goldTrophy)}, {fast, fair, banded(silverTrophy)}, {fair, slow, banded(bronzeTrophy)}};
}

void HighScores::refresh(const ModeRecords& m) {
  drawRuns(m);
  const PreferenceStore& prefs = *services().prefs;
  const int score = prefs.getInt(m.bestScore);
  const float time = prefs.getFloat(m.bestTime);
  const int fouls = prefs.getInt(m.finishFouls);
  const int combo = prefs.getInt(m.bestCombo);
  const int shots = prefs.getInt(m.finishShots);
  // Written even when the value is only a placeholder; putDashes() is what hides it.
  setText(m.bestScoreText, fmt::format("{}", score));
  setText(m.bestTimeText, timeText(time));
  setText(m.finishFoulsText, fmt::format("{}", fouls));
  setText(m.bestComboText, fmt::format("{}", combo));
  setText(m.finishShotsText, fmt::format("{}", shots));

  // The score's medal shows twice: on its label and on the mode's medal icon.
  if (m.bestScoreText) paint(m.bestScoreText->colour, scoreMedal(score));
  if (m.medalIcon) paint(m.medalIcon->colour, scoreMedal(score));
  if (m.bestTimeText) paint(m.bestTimeText->colour, timeMedal(time));
  if (m.trophyFinishFouls) paint(m.trophyFinishFouls->colour, foulsMedal(fouls));
  if (m.trophyBestCombo) paint(m.trophyBestCombo->colour, comboMedal(combo, *m.mode));
  if (m.trophyFinishShots) paint(m.trophyFinishShots->colour, shotsMedal(shots));
}

void HighScores::putDashes(const ModeRecords& m) {
  const PreferenceStore& prefs = *services().prefs;
  // Each test mirrors how that record is seeded: lower-is-better ones are missing at the
  // placeholder or above, higher-is-better ones at 0 or below.
  if (prefs.getFloat(m.bestTime) >= kNoTime) setText(m.bestTimeText, dash);
  if (prefs.getInt(m.bestScore) <= 0) setText(m.bestScoreText, dash);
  if (prefs.getInt(m.finishFouls) >= kNoRecord) setText(m.finishFoulsText, dash);
  if (prefs.getInt(m.bestCombo) <= 0) setText(m.bestComboText, dash);
  if (prefs.getInt(m.finishShots) >= kNoRecord) setText(m.finishShotsText, dash);
}

void HighScores::paint(Rgba& colour, Medal medal) const {
  switch (medal) {
    case Medal::Gold:
      colour = goldTrophy;
      return;
    case Medal::Silver:
      colour = silverTrophy;
      return;
    case Medal::Bronze:
      colour = bronzeTrophy;
      return;
    case Medal::None:
      // The colour is left as it is, so an element without a medal keeps the look it had before.
      return;
  }
}

// A best score of 0 or less is no record, whatever the thresholds.
Medal HighScores::scoreMedal(int score) const {
  if (score < 1) return Medal::None;
  // Tested from gold down, so the first threshold reached is the best medal; reaching it exactly
  // is enough.
  if (score >= scoreThresholdGold) return Medal::Gold;
  if (score >= scoreThresholdSilver) return Medal::Silver;
  if (score >= scoreThresholdBronze) return Medal::Bronze;
  return Medal::None;
}

// A time of 0 or less is no real clear.
Medal HighScores::timeMedal(float seconds) const {
  // Written as a negation so that a NaN, which fails every comparison, also ends up without a
  // medal.
  if (!(seconds > 0)) return Medal::None;
  // A time must be strictly under the threshold, so one equal to the gold time is not gold.
  // earnsTier() uses the same strict test.
  if (seconds < static_cast<float>(timeThresholdGold)) return Medal::Gold;
  if (seconds < static_cast<float>(timeThresholdSilver)) return Medal::Silver;
  if (seconds < static_cast<float>(timeThresholdBronze)) return Medal::Bronze;
  return Medal::None;
}

// Bronze is for exactly the bronze count, not for that many or fewer.
Medal HighScores::foulsMedal(int fouls) const {
  if (fouls == finishFoulsThresholdGold) return Medal::Gold;
  if (fouls > finishFoulsThresholdGold && fouls <= finishFoulsThresholdSilver) return Medal::Silver;
  if (fouls == finishFoulsThresholdBronze) return Medal::Bronze;
  return Medal::None;
}

// 9 Ball has a combo gold of its own.
Medal HighScores::comboMedal(int combo, const GameMode& mode) const {
  // Only the gold level differs by mode; silver and bronze are shared by all of them.
  const int gold = mode.rules == RuleFamily::NineBall ? bestCombo9BallThresholdGold : bestComboThresholdGold;
  if (combo >= gold) return Medal::Gold;
  if (combo >= bestComboThresholdSilver) return Medal::Silver;
  if (combo >= bestComboThresholdBronze) return Medal::Bronze;
  return Medal::None;
}

Medal HighScores::shotsMedal(int shots) const {
  // Inclusive, unlike the times: a count equal to the threshold still earns the medal.
  if (shots <= finishShotsThresholdGold) return Medal::Gold;
  if (shots <= finishShotsThresholdSilver) return Medal::Silver;
  if (shots <= finishShotsThresholdBronze) return Medal::Bronze;
  return Medal::None;
}

void HighScores::CheckPlayerUnlocks() {
  if (!settings) return;  // the flags' key names are the settings'
  PreferenceStore& prefs = *services().prefs;
  const struct {
    // The flags are references to the settings' own strings, which is enough because the table
    // lives only for this call.
    const std::string& flag;
    int scoreAtLeast, timeUnder;
  } tiers[] = {
      {settings->playerUnlockBronze, scoreThresholdBronze, timeThresholdBronze},
      {settings->playerUnlockSilver, scoreThresholdSilver, timeThresholdSilver},
      {settings->playerUnlockGold, scoreThresholdGold, timeThresholdGold},
  };
  for (const auto& tier : tiers) {
    if (prefs.getInt(tier.flag) != 0) continue;  // once set, a flag stays set
    // Each tier is judged by itself and none requires the one below it. Flags are only ever set
    // here, so records that no longer reach a tier do not take its colour away.
    if (earnsTier(tier.scoreAtLeast, tier.timeUnder)) prefs.setInt(tier.flag, 1);
  }
}

// Every pool mode's best score and best time reach the tier; they may come
// from different games.
bool HighScores::earnsTier(int scoreAtLeast, int timeUnder) const {
  const PreferenceStore& prefs = *services().prefs;
  return std::all_of(modeRecords.begin(), modeRecords.end(), [&](const ModeRecords& m) {
    // Modes that do not count towards the colours pass at once, so they cannot block a tier. Of
    // the rest a single one short is enough to fail: gold results in all but one pool mode leave
    // the gold flag unset.
    return !m.unlocksBallColours || (prefs.getInt(m.bestScore) >= scoreAtLeast &&
                                     prefs.getFloat(m.bestTime) < static_cast<float>(timeUnder));
  });
}

void HighScores::visitFields(FieldVisitor& fields) const {
  for (const ModeRecords& m : modeRecords)
    for (const std::string* key : {&m.bestScore, &m.bestTime, &m.finishFouls, &m.bestCombo, &m.finishShots}) {
      // The field's name is its key with a lower-case first letter.
      std::string name = *key;
      // Turns BestScoreIce into bestScoreIce. The arithmetic holds only for an upper-case ASCII
      // first letter, which every prefix given in the constructor has.
      name[0] = static_cast<char>(name[0] - 'A' + 'a');
      fields.field(name, std::string_view(*key));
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
  for (const auto& [name, value] : thresholds) fields.field(name, value);
  fields.field("mainMenuBestTime", mainMenuBestTime);
  fields.field("dash", dash);
  fields.require("gameController", gameController);
  fields.require("settings", settings);
}

}  // namespace cueless
