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

int ballsStillToPot(const Scene& scene) {
  const auto balls = Autopilot::objectBalls(scene);
  return static_cast<int>(
      std::count_if(balls.begin(), balls.end(), [](const SceneObject* b) { return b->tag() != "RedBall"; }));
}

void finish(DemoResult& r, const ScoreManager& score) {
  r.cleared = true;
  r.seconds = score.finishTime;
  r.shots = score.finishShots;
  r.fouls = score.finishFouls;
  r.finalScore = score.finishFinalScore;
  r.medal = score.highScores ? medalName(score.highScores->scoreMedal(score.finishFinalScore)) : "no medal";
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> words;
  std::istringstream in(list);
  for (std::string w; std::getline(in, w, ',');)
    if (!w.empty()) words.push_back(w);
  return words;
}

std::string levelNames() {
  std::string names;
  for (const GameMode* m : levelGameModes()) names += (names.empty() ? "" : ",") + std::string(m->sceneName);
  return names;
}

}  // namespace

std::string demoLine(const DemoResult& r) {
  const std::string wall = fmt::format("({:.1f} s wall)", r.wallSeconds);
  if (!r.cleared)
    return fmt::format("{} seed {}: not cleared after {:.0f} s, {} balls left {}", r.mode, r.seed, r.seconds,
                       r.ballsLeft, wall);
  return fmt::format("{} seed {}: cleared in {:.1f} s, {} shots, {} fouls, final {}, {} {}", r.mode, r.seed,
                     r.seconds, r.shots, r.fouls, r.finalScore, r.medal, wall);
}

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
  if (!runtime.loadNow(0) || !host.loader().loadScene(sceneName))
    throw std::runtime_error("no scene " + sceneName);
  Autopilot autopilot;
  const double dt = 1.0 / fps;
  const long frames = std::lround(limitSeconds * fps);
  for (long f = 0; f < frames; ++f) {
    if (Scene* scene = runtime.scene())
      autopilot.drive(*scene, host.services().input, static_cast<float>(dt));
    runtime.update(dt);
    host.drawOverlay();
    runtime.endFrame();
    host.dropUnread();  // nobody reads the sounds or the log here
    const Scene* scene = runtime.scene();
    const ScoreManager* score = scene ? scene->findObjectOfType<ScoreManager>() : nullptr;
    if (score && score->levelComplete) {
      finish(r, *score);
      break;
    }
  }
  if (!r.cleared) {
    r.seconds = limitSeconds;
    r.ballsLeft = runtime.scene() ? ballsStillToPot(*runtime.scene()) : 0;
  }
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
  if (const std::optional<int> ended = parseCommandLine(app, argc, argv)) return *ended;
  const std::vector<std::string> names = split(modes);
  if (names.empty()) {
    std::cerr << "cueless demo: --modes names no mode; the modes are " << levelNames() << '\n';
    return 2;
  }
  for (const std::string& name : names) {
    const auto levels = levelGameModes();
    const bool known =
        std::any_of(levels.begin(), levels.end(), [&](const GameMode* m) { return m->sceneName == name; });
    if (known) continue;
    std::cerr << "cueless demo: '" << name << "' is no mode; the modes are " << levelNames() << '\n';
    return 2;
  }
  int cleared = 0, runs = 0;
  for (const std::string& name : names)
    for (int seed = 1; seed <= seeds; ++seed) {
      const DemoResult r = playDemo(name, static_cast<unsigned>(seed), seconds, fps);
      std::cout << demoLine(r) << std::endl;
      cleared += r.cleared;
      ++runs;
    }
  std::cout << fmt::format("{} of {} runs cleared", cleared, runs) << std::endl;
  return cleared == runs ? 0 : 1;
}

}  // namespace cueless
