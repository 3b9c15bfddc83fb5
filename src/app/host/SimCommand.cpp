/*
 * Turns a command line into one headless run and its exit code. The arguments are checked first,
 * then the recording's path, the replay, the screen size and the script file, so that bad input
 * ends with 2 before a host exists. runScript then builds the host, checks the script against that
 * host's scenes, runs it and writes the recording. An exception out of the run is caught at the
 * end and becomes the code for a crash.
 */
#include "app/host/SimCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>

#include "app/host/CommandLine.h"
#include "app/host/GameHost.h"
#include "app/host/HelpFormatter.h"
#include "app/host/Replay.h"
#include "app/host/SimRunner.h"
#include "app/host/SimScript.h"
#include "engine/prefs/FilePreferenceStore.h"

namespace cueless {

namespace {

// One to five digits.
bool parsePixels(std::string_view digits, float& out) {
  // Five digits are at most 99999, which fits an int, so the conversion below cannot overflow.
  if (digits.empty() || digits.size() > 5) return false;
  // Taken as unsigned char because isdigit is undefined for a negative char.
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  out = static_cast<float>(value);
  return true;
}

// WxH, e.g. 1920x1080.
bool parseSize(const std::string& text, Vec2& size) {
  // Splits at the first x. In 10x20x30 the height would be 20x30, which fails the digit test.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const std::string_view all(text);
  if (!parsePixels(all.substr(0, x), size.x) || !parsePixels(all.substr(x + 1), size.y)) return false;
  // The digits may still say 0, and a screen without width or height is refused.
  return size.x > 0 && size.y > 0;
}

constexpr int kSaveFailed = 4;
constexpr int kCrashed = 1;

// Runs a checked script on a fresh host. Inside one scope, so that the host's temporary
// preference folder goes whatever happens in the run.
int runScript(const HostOptions& options, std::istream& in, int fps, const std::string& recordPath,
              const Replay* replay) {
  // Built before the script is parsed, because the parser needs the names and build indices of its
  // scenes.
  GameHost host(options);
  const SimScript script = parseSimScript(in, host.loader().names(), host.loader().buildIndices());
  // Every error is printed before the script is refused, and no command of it has run by then.
  for (const auto& e : script.errors) std::cerr << "line " << e.line << ": " << e.what << '\n';
  if (!script.errors.empty()) return 2;
  SimRunner runner(host, fps, std::cout, std::cerr);
  Replay recorded;
  // The seed and store are copied before the first frame, as a playback has to start from them and
  // the run may change the store. The runner fills in the frame rate itself.
  recorded.seed = options.seed;
  recorded.store = host.prefs().entries();
  if (!recordPath.empty()) runner.record(recorded);
  const int code = runner.run(script, replay);
  // Only a run that went through is written; a failed one leaves the file at recordPath as it was.
  if (code == 0 && !recordPath.empty()) {
    runner.endRecording();
    if (const std::string why = writeReplayFile(recordPath, recorded); !why.empty()) {
      std::cerr << "cueless sim: cannot write the replay " << recordPath << ": " << why << '\n';
      return kSaveFailed;
    }
  }
  // A failed run keeps its own code, so a failed save shows only when all else went well. The
  // recording has been written by now.
  if (code != 0 || !host.prefs().anySaveFailed()) return code;
  std::cout.flush();
  std::cerr << "cueless sim: the run went through, but the preferences were not saved (see above)\n";
  return kSaveFailed;
}

}  // namespace

int runSim(int argc, char** argv) {
  CLI::App app{"Runs the game headless from a scenario script.", "cueless sim"};
  unsigned seed = 1;
  int fps = 60;
  std::string prefsPath, screen = "1920x1080", scriptPath;
  auto* seedOption = app.add_option("--seed", seed, "seed of every random draw")->capture_default_str();
  auto* fpsOption = app.add_option("--fps", fps, "frames per second of game time")
                        ->check(CLI::Range(1, 1000))
                        ->capture_default_str();
  app.add_option("--prefs", prefsPath, "preference file to read and write (default: a fresh temporary one)");
  app.add_option("--screen", screen, "screen size in pixels, WxH")->capture_default_str();
  std::string recordPath, replayPath;
  auto* record =
      app.add_option("--record", recordPath, "write every frame's input of the run to this replay file");
  app.add_option("--replay", replayPath,
                 "play this replay (its seed and fps) before the script, which then runs on from its end")
      ->excludes(record)
      ->excludes(seedOption)
      ->excludes(fpsOption);
  app.add_option("SCRIPT", scriptPath, "the script file, or - for standard input")->required();
  HelpFormatter::use(app, {},
                     {{"--prefs", "FILE"}, {"--screen", "WxH"}, {"--record", "FILE"}, {"--replay", "FILE"}});
  if (const std::optional<int> ended = parseCommandLine(app, argc, argv)) return *ended;
  std::optional<Replay> replay;
  if (!recordPath.empty()) {
    // Asked before the run, so that a long one is not played only to find that its file cannot be
    // written.
    if (const std::string why = replayPathProblem(recordPath); !why.empty()) {
      std::cerr << "cueless sim: cannot record to " << recordPath << ": " << why << '\n';
      return 2;
    }
  }
  if (!replayPath.empty()) {
    std::string why;
    replay = readReplayFile(replayPath, why);
    if (!replay) {
      std::cerr << "cueless sim: cannot replay " << replayPath << ": " << why << '\n';
      return 2;
    }
    // Replaces the defaults; the options exclude each other, so no seed or rate given by the user
    // is lost here.
    seed = replay->seed;
    fps = replay->fps;
  }
  HostOptions options;
  options.seed = seed;
  options.prefsPath = prefsPath;
  options.headless = true;
  // The host starts on the recording's preferences, without which the playback could reach another
  // state.
  if (replay) options.startingPrefs = replay->store;
  if (!parseSize(screen, options.screen)) {
    std::cerr << "cueless sim: --screen must be WxH, e.g. 1920x1080\n";
    return 2;
  }
  std::ifstream file;
  if (scriptPath != "-") {
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    std::error_code ignored;
    if (std::filesystem::is_directory(scriptPath, ignored)) {
      std::cerr << "cueless sim: cannot read " << scriptPath << ": it is a folder\n";
      return 2;
    }
    file.open(scriptPath);
    if (!file) {
      std::cerr << "cueless sim: cannot read " << scriptPath << '\n';
      return 2;
    }
  }
  std::istream& in = scriptPath == "-" ? std::cin : file;
  try {
    return runScript(options, in, fps, recordPath, replay ? &*replay : nullptr);
  } catch (const std::exception& e) {
    // Flushed first, so that the output made before the failure comes ahead of its message.
    std::cout.flush();
    std::cerr << "cueless sim: " << e.what() << '\n';
    return kCrashed;
  }
}

}  // namespace cueless
