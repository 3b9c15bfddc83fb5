/*
 * Turns the command line into a DesktopOptions, or into an exit code when the program is to stop
 * at once. parseDesktopOptions registers the options with CLI11, along with the rules for single
 * values and for which options go together. Once the line is parsed come the checks that span
 * options or touch the disk: what --frames applies to, the size, and whether the output file can
 * be written. Parse errors and failures of these checks reach one handler, which lets CLI11 print
 * them and picks the code. Last, option counts record what was given, as opposed to left at its
 * default.
 */
#include "app/desktop/DesktopOptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/host/HelpFormatter.h"
#include "app/host/Replay.h"
#include "flow/GameMode.h"

namespace cueless {

namespace {

constexpr int kBadCommandLine = 2;
// Fits an int, so a count that passes the --frames check also converts to the int it is stored in.
constexpr int kMostFrames = 1'000'000'000;

// Empty text is refused, so "x720" and "1280x" both fail the form check in parseSize.
bool isDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Digits only, as many as fit a long long; false otherwise.
bool parseDigits(std::string_view digits, long long& out) {
  // from_chars accepts a leading minus for a signed type; looking for digits first keeps it out. A
  // number too long for a long long comes back as an error, so it gives false too.
  if (!isDigits(digits)) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  return error == std::errc() && end == digits.data() + digits.size();
}

// "WxH" with both sides positive and no larger than a GL framebuffer may be. A side too long for
// any integer is out of range, never wrapped.
std::string parseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  const std::string_view all(text);
  // The second part runs to the end of the text, so "1280x720x60" fails here on its second x,
  // while "0x720" has the right form and fails on the range below.
  if (x == std::string::npos || !isDigits(all.substr(0, x)) || !isDigits(all.substr(x + 1)))
    return "--size wants WIDTHxHEIGHT, e.g. 1280x720, not '" + text + "'";
  long long w = 0, h = 0;
  if (!parseDigits(all.substr(0, x), w) || !parseDigits(all.substr(x + 1), h) || w < 1 || h < 1 ||
      w > kLargestSide || h > kLargestSide) {
    return "--size " + text + " is out of range (1.." + std::to_string(kLargestSide) + " a side)";
  }
  // Reached only with both sides in 1..kLargestSide, so the casts lose nothing; on an error the
  // caller's width and height stay as they were.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return "";
}

// Found before a frame runs, not after the last: the file can be made (and is then removed), or is
// there and may be written.
std::string screenshotProblem(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return "cannot write the screenshot " + path + ": it is a folder";
    // Without O_TRUNC the existing file keeps its contents. O_NONBLOCK keeps a named pipe that has
    // no reader from hanging the start: the open fails at once instead.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "cannot write the screenshot " + path + ": " + std::strerror(errno);
    ::close(fd);
    return "";
  }
  // O_EXCL makes the open succeed only if it creates the file itself, so the unlink below cannot
  // remove one that appeared after the stat.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot write the screenshot " + path + ": " + std::strerror(errno);
  ::close(fd);
  ::unlink(path.c_str());
  return "";
}

// A file name that may not be empty: an empty one would quietly mean the default.
CLI::Validator nonEmpty() {
  // To CLI11 an empty result means the value is accepted; other text is the error it reports.
  return CLI::Validator(
      [](std::string& value) { return value.empty() ? std::string("needs a file name") : std::string(); },
      "FILE");
}

std::vector<HelpCommand> commands() {
  return {{"sim SCRIPT", "play a scenario script headless, as the tests do"},
          {"demo", "watch the autopilot play every mode headless, a line a run"}};
}

constexpr const char* kControls =
    "Controls: W A S D or the arrow keys, a gamepad's left stick or the on-screen joystick push your "
    "ball; Space, the gamepad's south button or two quick taps on the joystick jump; Esc or Start "
    "pauses; dragging over the table turns the camera; F11 or Alt+Enter: full screen.\n\n"
    "Each command has its own --help.";

// The help's groups and the word for each option's value, in one place, apart from the options.
struct HelpEntry {
  const char* option;
  const char* group;
  const char* word;  // "": a flag, or a number (N)
};

// Each name must be an option registered in parseDesktopOptions: get_option throws on an unknown
// one, outside the try there, so a stale entry would stop the program at each start. A new option
// needs a row here to join one of these groups.
constexpr HelpEntry kHelpEntries[] = {
    {"--windowed", "Window", ""},
    {"--fullscreen", "Window", ""},
    {"--size", "Window", "WxH"},
    {"--scene", "Play", "NAME"},
    {"--prefs", "Play", "FILE"},
    {"--mute", "Play", ""},
    {"--no-ads", "Play", ""},
    {"--seed", "Play", ""},
    {"--autopilot", "Play", ""},
    {"--screenshot", "Screenshot", "FILE"},
    {"--frames", "Screenshot", ""},
    {"--script", "Screenshot", "FILE"},
    {"--record", "Record and replay", "FILE"},
    {"--fps", "Record and replay", ""},
    {"--replay", "Record and replay", "FILE"},
};

// Call it after the last add_option or add_flag, since it looks the options up by name.
void groupForHelp(CLI::App& app) {
  app.get_help_ptr()->group("General");
  app.get_option("--version")->group("General");
  for (const HelpEntry& e : kHelpEntries) {
    CLI::Option* option = app.get_option(e.option);
    option->group(e.group);
    if (*e.word) option->type_name(e.word);
  }
}

std::string levelNames() {
  std::string names;
  for (const GameMode* m : levelGameModes()) names += (names.empty() ? "" : ", ") + std::string(m->sceneName);
  return names;
}

}  // namespace

ParsedCommandLine parseDesktopOptions(int argc, char** argv) {
  DesktopOptions o;
  // The options write into o and these locals by reference during app.parse. The size stays text
  // until then, because one option fills two fields.
  std::string size;
  CLI::App app{"Cueless: push your own ball around a pool table and pot the rest.", "cueless"};
  app.footer(kControls);
  app.set_version_flag("--version", std::string("cueless ") + CUELESS_VERSION, "show the version and exit");
  bool windowedFlag = false;
  auto* windowed =
      app.add_flag("--windowed", windowedFlag,
                   "play in a window (default: as the last game ended; F11 or Alt+Enter switches)");
  // In CLI11 an exclusion holds both ways, so the order of the two flags on the command line does
  // not matter.
  auto* fullscreen = app.add_flag("--fullscreen", o.fullscreen, "play full screen")->excludes(windowed);
  auto* sized = app.add_option(
      "--size", size, "window size in points, WIDTHxHEIGHT (default: the last game's; at first 1280x720)");
  auto* scene =
      app.add_option("--scene", o.scene, "start in this level instead of the menu: " + levelNames());
  app.add_option("--prefs", o.prefsPath, "the preference file (default $XDG_DATA_HOME/cueless/prefs.json)")
      ->check(nonEmpty());
  app.add_flag("--mute", o.mute, "start with the sound off");
  app.add_flag("--no-ads", o.noAds, "never show the house adverts");
  auto* seed = app.add_option("--seed", o.seed, "seed of the game's random numbers");
  auto* shot =
      app.add_option("--screenshot", o.screenshot,
                     "run fixed 1/60 s frames, save the last as PNG, exit (seed 1 unless --seed says)")
          ->check(nonEmpty());
  auto* frames = app.add_option("--frames", o.frames,
                                "frames to run before the screenshot (default 1; with --script, after it), "
                                "or to record")
                     ->check(CLI::Validator(
                         [](std::string& value) {
                           // The check sees the raw text before it is converted, so "1e3", "-5"
                           // and "0" get this message with the range.
                           long long n = 0;
                           if (parseDigits(value, n) && n >= 1 && n <= kMostFrames) return std::string();
                           return "must be a whole number from 1 to " + std::to_string(kMostFrames);
                         },
                         "N"));
  // A script starts from the menu, as `cueless sim` does, so --scene has no say.
  app.add_option(
         "--script", o.script,
         "play a scenario script (see `cueless sim`) frame by frame before the screenshot; the seed is 1 "
         "and the preferences a fresh file unless --seed and --prefs say otherwise")
      ->check(CLI::ExistingFile)
      ->needs(shot)
      ->excludes(scene);
  auto* autopilot =
      app.add_flag("--autopilot", o.autopilot,
                   "the game plays itself, in --scene or else the first level, until any key, click or touch")
          ->excludes(shot);
  auto* record = app.add_option("--record", o.record,
                                "record the run, at fixed 1/--fps s frames, to this replay file (written "
                                "when the window closes or after --frames)")
                     ->check(nonEmpty())
                     ->excludes(shot);
  app.add_option("--fps", o.fps, "frames per second of a recorded run (default 60)")
      ->check(CLI::Range(1, 1000))
      ->needs(record);
  // As --screenshot and --record are both excluded, --frames cannot go with a replay either: the
  // check after parsing refuses it.
  app.add_option("--replay", o.replay,
                 "play this replay file back in the window (its seed, fps and scene), exit")
      ->check(CLI::ExistingFile)
      ->excludes(record)
      ->excludes(shot)
      ->excludes(scene)
      ->excludes(seed)
      ->excludes(autopilot);
  groupForHelp(app);
  HelpFormatter::use(app, commands());
  try {
    app.parse(argc, argv);
    // Counted, not compared with the default: an explicit --frames 1 looks the same as none in
    // o.frames.
    o.framesGiven = frames->count() > 0;
    if (o.framesGiven && o.screenshot.empty() && o.record.empty())
      throw CLI::ValidationError("--frames needs --screenshot or --record");
    // The first problem found is the one reported, and the output path is probed only if the size
    // was good. A run has at most one such path, since --record excludes --screenshot.
    std::string bad = size.empty() ? "" : parseSize(size, o.width, o.height);
    if (bad.empty() && !o.screenshot.empty()) bad = screenshotProblem(o.screenshot);
    if (bad.empty() && !o.record.empty())
      if (const std::string problem = replayPathProblem(o.record); !problem.empty())
        bad = "cannot record to " + o.record + ": " + problem;
    if (!bad.empty()) throw CLI::ValidationError(bad);
  } catch (const CLI::ParseError& e) {
    // Help and the version arrive here as well, as exceptions whose code is 0. CLI11's various
    // nonzero codes all become kBadCommandLine.
    int code = app.exit(e);
    return {std::nullopt, code == 0 ? 0 : kBadCommandLine};
  }
  // --seed 0 equals the default value, so only the count shows that the player chose it.
  o.seedGiven = seed->count() > 0;
  // --windowed leaves o.fullscreen false, just as giving neither flag does; this tells the two
  // apart.
  o.screenGiven = windowed->count() > 0 || fullscreen->count() > 0;
  o.sizeGiven = sized->count() > 0;
  // Without a scene the game would start in the menu. Needs at least one level mode, as front() of
  // an empty list is undefined.
  if (o.autopilot && o.scene.empty()) o.scene = std::string(levelGameModes().front()->sceneName);
  return {o, 0};
}

}  // namespace cueless
