/*
 * Plays game modes without a window, frame by frame under the autopilot, and reports how each run
 * went. runDemo() checks the names, then calls playDemo() for each mode and seed; every run builds
 * a GameHost of its own and ends as a DemoResult. The results are printed one line at a time and
 * then gathered by demoTable() into a Markdown table. The table relies on the runs of one mode
 * standing next to each other, and its header, rule and rows all take their seed columns from
 * seedColumns().
 */
#include "app/host/DemoCommand.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <sstream>

#include "app/autopilot/Autopilot.h"
#include "app/host/CommandLine.h"
#include "app/host/GameHost.h"
#include "app/host/HelpFormatter.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "flow/GameMode.h"
#include "records/HighScores.h"
#include "scoring/ScoreManager.h"

namespace cueless {

namespace {

std::string medalName(Medal m) {
  switch (m) {
    case Medal::Gold:
      return "gold";
    case Medal::Silver:
      return "silver";
    case Medal::Bronze:
      return "bronze";
    case Medal::None:
      break;
  }
  return "no medal";
}

// Uses the autopilot's own list of object balls and leaves out those tagged RedBall.
int ballsStillToPot(const Scene& scene) {
  std::vector<SceneObject*> balls;
  Autopilot::objectBalls(scene, balls);
  return static_cast<int>(
      std::count_if(balls.begin(), balls.end(), [](const SceneObject* b) { return b->tag() != "RedBall"; }));
}

// Reads the finish fields rather than the running tallies that playDemo() takes for a run out of
// time. Without a high score table to judge the score, the medal is "no medal".
void finish(DemoResult& r, const ScoreManager& score) {
  r.cleared = true;
  r.seconds = score.finishTime;
  r.shots = score.finishShots;
  r.fouls = score.finishFouls;
  r.finalScore = score.finishFinalScore;
  r.medal = score.highScores ? medalName(score.highScores->scoreMedal(score.finishFinalScore)) : "no medal";
}

// Empty words are dropped, so "a,,b," gives a and b. Spaces are kept as part of a word, so "a, b"
// yields " b", which runDemo() then refuses as an unknown mode.
std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> words;
  std::istringstream in(list);
  for (std::string w; std::getline(in, w, ',');)
    if (!w.empty()) words.push_back(w);
  return words;
}

// The seed counts the table's clear columns count up to: 1-3, 1-10 and all of them.
constexpr int kFirstFewSeeds = 3;
constexpr int kFirstTenSeeds = 10;

// The strict comparison keeps a column from appearing twice: 3 seeds give only {3}, 5 give {3, 5}
// and 20 give {3, 10, 20}.
std::vector<int> seedColumns(int seeds) {
  std::vector<int> columns;
  for (int first : {kFirstFewSeeds, kFirstTenSeeds})
    if (first < seeds) columns.push_back(first);
  columns.push_back(seeds);
  return columns;
}

// A scene that belongs to no level mode is shown under its scene name.
std::string modeTitle(const std::string& sceneName) {
  for (const GameMode* m : levelGameModes())
    if (m->sceneName == sceneName) return std::string(m->title);
  return sceneName;
}

// Takes a copy, since it sorts. The list must not be empty: half - 1 would wrap around. Fouls of
// 2, 9, 4 and 5 sort to 2, 4, 5, 9 and give 4.5.
double median(std::vector<int> values) {
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// "seed 17", "seeds 24 and 27", "seeds 3, 8 and 11".
std::string seedList(const std::vector<unsigned>& seeds) {
  std::string list = seeds.size() == 1 ? "seed " : "seeds ";
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    if (i > 0) list += i + 1 == seeds.size() ? " and " : ", ";
    list += std::to_string(seeds[i]);
  }
  return list;
}

// One mode's row: its clears over the first seeds, its clear times, fouls and final scores.
std::string demoRow(const std::vector<const DemoResult*>& runs, int seeds) {
  // Needs at least one run, for the mode's name here and for the median and mean below;
  // demoTable() never passes an empty group.
  std::string row = "| " + modeTitle(runs.front()->mode) + " |";
  for (int first : seedColumns(seeds)) {
    int played = 0, cleared = 0;
    for (const DemoResult* r : runs) {
      // The columns overlap: seed 2 counts in 1-3, in 1-10 and in the full column. Only runs
      // really present are counted as played.
      if (r->seed > static_cast<unsigned>(first)) continue;
      ++played;
      cleared += r->cleared;
    }
    row += fmt::format(" {}/{} |", cleared, played);
  }
  float slowest = 0, clearTotal = 0;
  int clears = 0;
  std::vector<int> fouls;
  double finalTotal = 0;
  // Fouls and final scores cover all the runs, but times only the cleared ones, as the others
  // merely hold the time limit. Clears at 100 s and 200 s beside a run stopped at 600 s give a
  // slowest of 200 and a mean of 150.
  for (const DemoResult* r : runs) {
    fouls.push_back(r->fouls);
    finalTotal += r->finalScore;
    if (!r->cleared) continue;
    slowest = std::max(slowest, r->seconds);
    clearTotal += r->seconds;
    ++clears;
  }
  // Dashes stand in for the times when nothing was cleared, which also avoids dividing by zero.
  if (clears == 0)
    row += " — | — |";
  else
    row += fmt::format(" {:.0f} s | {:.0f} s |", slowest, clearTotal / clears);
  row += fmt::format(" {:g} | {:.0f} |", median(fouls), finalTotal / runs.size());
  return row;
}

// Joined with commas so that split() can read it back: this is the default of --modes as well as
// the list shown in error messages.
std::string levelNames() {
  std::string names;
  for (const GameMode* m : levelGameModes()) names += (names.empty() ? "" : ",") + std::string(m->sceneName);
  return names;
}

}  // namespace

std::string demoLine(const DemoResult& r) {
  const std::string wall = fmt::format("({:.1f} s wall)", r.wallSeconds);
  if (!r.cleared)
    return fmt::format("{} seed {}: not cleared after {:.0f} s, {} balls left, {} fouls, score {} {}", r.mode,
                       r.seed, r.seconds, r.ballsLeft, r.fouls, r.finalScore, wall);
  return fmt::format("{} seed {}: cleared in {:.1f} s, {} shots, {} fouls, final {}, {} {}", r.mode, r.seed,
                     r.seconds, r.shots, r.fouls, r.finalScore, r.medal, wall);
}

// The columns here must stay in step with the cells demoRow() writes and with the count in
// demoTable().
std::string demoTableHeader(int seeds) {
  std::string header = "| mode |";
  for (int first : seedColumns(seeds))
    header += first == 1 ? " seed 1 |" : fmt::format(" seeds 1-{} |", first);
  return header + " slowest clear | mean clear | fouls a run (median) | mean final |";
}

std::string demoTable(const std::vector<DemoResult>& runs, int seeds) {
  // The five are the mode's name and the four figures after the seed columns. With 20 seeds there
  // are 3 + 5 = 8 columns; a figure added to the row needs this number raised.
  const std::size_t columns = seedColumns(seeds).size() + 5;
  std::string table = demoTableHeader(seeds) + "\n|";
  for (std::size_t i = 0; i < columns; ++i) table += "---|";
  table += "\n";
  std::string uncleared;
  // Each pass takes one stretch of neighbouring runs with the same mode. The first run always
  // matches itself, so next moves on by at least one and the loop ends. Runs of a mode split by
  // another mode would get two rows.
  for (std::size_t first = 0; first < runs.size();) {
    std::vector<const DemoResult*> mode;
    std::vector<unsigned> left;
    std::size_t next = first;
    for (; next < runs.size() && runs[next].mode == runs[first].mode; ++next) {
      mode.push_back(&runs[next]);
      if (!runs[next].cleared) left.push_back(runs[next].seed);
    }
    table += demoRow(mode, seeds) + "\n";
    if (!left.empty())
      uncleared += (uncleared.empty() ? "" : ", ") + modeTitle(runs[first].mode) + " " + seedList(left);
    first = next;
  }
  return table + "\n" + (uncleared.empty() ? "Every run cleared." : "Left uncleared: " + uncleared + ".") +
         "\n";
}

// Game time is counted in fixed steps of 1/fps, so the limit does not depend on how fast the
// machine plays. The host is local to the call, so its scene and temporary preferences go when the
// run ends.
DemoResult playDemo(const std::string& sceneName, unsigned seed, float limitSeconds, int fps) {
  const auto started = std::chrono::steady_clock::now();
  DemoResult r;
  r.mode = sceneName;
  r.seed = seed;
  HostOptions options;
  options.seed = seed;
  options.headless = true;
  GameHost host(options);
  Runtime& runtime = host.runtime();
  // Scene 0 is loaded before the mode's scene, and if that fails the second load is not tried.
  // Either failure throws.
  if (!runtime.loadNow(0) || !host.loader().loadScene(sceneName))
    throw std::runtime_error("no scene " + sceneName);
  Autopilot autopilot;
  const double dt = 1.0 / fps;
  // The limit becomes a number of frames: 600 s at 60 fps is 36000.
  const long frames = std::lround(limitSeconds * fps);
  for (long f = 0; f < frames; ++f) {
    // The autopilot sets the input before update(), so the frame being played can act on it. The
    // scene is asked for anew on each frame and may be null.
    if (Scene* scene = runtime.scene())
      autopilot.drive(*scene, host.services().input, static_cast<float>(dt));
    runtime.update(dt);
    host.drawOverlay();
    runtime.endFrame();
    host.dropUnread();  // nobody reads the sounds or the log here
    // Fetched again because the update and the end of the frame have run since the pointer above
    // was taken.
    const Scene* scene = runtime.scene();
    const ScoreManager* score = scene ? scene->findObjectOfType<ScoreManager>() : nullptr;
    if (score && score->levelComplete) {
      finish(r, *score);
      break;
    }
  }
  // Out of time: the score manager's running tallies are reported, and stay at zero if there is no
  // scene or no score manager.
  if (!r.cleared) {
    r.seconds = limitSeconds;
    const Scene* scene = runtime.scene();
    const ScoreManager* score = scene ? scene->findObjectOfType<ScoreManager>() : nullptr;
    r.ballsLeft = scene ? ballsStillToPot(*scene) : 0;
    if (score) {
      r.shots = score->shotsTaken;
      r.fouls = score->foulCount;
      r.finalScore = score->score;
    }
  }
  // The clock started before the host was built, so this includes setting up and loading, not just
  // the frames.
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return r;
}

int runDemo(int argc, char** argv) {
  CLI::App app{"Plays each mode headless with the autopilot.", "cueless demo"};
  std::string modes = levelNames();
  int seeds = 1, fps = 60;
  float seconds = 600;
  app.add_option("--modes", modes, "scene names, comma-separated")->capture_default_str();
  app.add_option("--seeds", seeds, "runs of each mode, seeds 1 to N")
      ->check(decimalNumber())
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  app.add_option("--seconds", seconds, "game time a run may take")
      ->check(decimalNumber())
      ->check(CLI::Range(1.0f, 100000.0f))
      ->capture_default_str();
  app.add_option("--fps", fps, "frames per second of game time")
      ->check(decimalNumber())
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  HelpFormatter::use(app, {}, {{"--modes", "NAMES"}});
  if (const std::optional<int> ended = parseCommandLine(app, argc, argv)) return *ended;
  const std::vector<std::string> names = split(modes);
  // A list such as "," passes the parser yet names nothing. Stopping here also means that runs is
  // never empty further down.
  if (names.empty()) {
    std::cerr << "cueless demo: --modes names no mode; the modes are " << levelNames() << '\n';
    return 2;
  }
  // Every name is checked before the first run, so a misspelt last mode does not show up only
  // after the others have been played.
  for (const std::string& name : names) {
    const auto levels = levelGameModes();
    const bool known =
        std::any_of(levels.begin(), levels.end(), [&](const GameMode* m) { return m->sceneName == name; });
    if (known) continue;
    std::cerr << "cueless demo: '" << name << "' is no mode; the modes are " << levelNames() << '\n';
    return 2;
  }
  // One run after another: the runs share LevelManager's advert counters (docs/AUTOPILOT.md).
  std::vector<DemoResult> runs;
  for (const std::string& name : names)
    for (int seed = 1; seed <= seeds; ++seed) {
      // Pushed in mode order and then seed order, which gives demoTable() its neighbouring groups.
      // The flush after each line shows progress while long runs go on.
      runs.push_back(playDemo(name, static_cast<unsigned>(seed), seconds, fps));
      std::cout << demoLine(runs.back()) << std::endl;
    }
  const auto cleared = std::count_if(runs.begin(), runs.end(), [](const DemoResult& r) { return r.cleared; });
  std::cout << fmt::format("{} of {} runs cleared", cleared, runs.size()) << "\n\n" << demoTable(runs, seeds);
  return cleared == static_cast<long>(runs.size()) ? 0 : 1;
}

}  // namespace cueless
