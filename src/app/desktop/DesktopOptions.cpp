#include "app/desktop/DesktopOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace cueless {

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kLargestSide = 16384;

// "WxH" with both sides positive and no larger than a GL framebuffer may be.
std::string parseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) {
    return "--size wants WIDTHxHEIGHT, e.g. 1280x720, not '" + text + "'";
  }
  if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) {
    return "--size " + text + " is out of range (1.." + std::to_string(kLargestSide) + " a side)";
  }
  width = w;
  height = h;
  return "";
}

}  // namespace

ParsedCommandLine parseDesktopOptions(int argc, char** argv) {
  DesktopOptions o;
  std::string size;
  CLI::App app{"Cueless: push your own ball around a pool table and pot the rest.", "cueless"};
  app.footer("Run `cueless sim SCRIPT` to play a scripted game without a window.");
  app.set_version_flag("--version", std::string("cueless ") + CUELESS_VERSION);
  bool windowedFlag = false;
  auto* windowed = app.add_flag("--windowed", windowedFlag, "play in a window (the default)");
  app.add_flag("--fullscreen", o.fullscreen, "play full screen")->excludes(windowed);
  app.add_option("--size", size, "window size in points, WIDTHxHEIGHT (default 1280x720)");
  auto* scene = app.add_option("--scene", o.scene, "start in this scene instead of the menu");
  app.add_option("--prefs", o.prefsPath, "the preference file (default $XDG_DATA_HOME/cueless/prefs.json)");
  app.add_flag("--mute", o.mute, "start with the sound off");
  app.add_flag("--no-ads", o.noAds, "never show the house adverts");
  auto* seed = app.add_option("--seed", o.seed, "seed of the game's random numbers");
  auto* shot =
      app.add_option("--screenshot", o.screenshot, "run fixed 1/60 s frames, save the last as PNG, exit");
  app.add_option("--frames", o.frames,
                 "frames to run before the screenshot (default 1; with --script, after it)")
      ->check(CLI::PositiveNumber)
      ->needs(shot);
  // A script starts from the menu, as `cueless sim` does, so --scene has no say.
  app.add_option(
         "--script", o.script,
         "play a scenario script (see `cueless sim`) frame by frame before the screenshot; the seed is 1 "
         "and the preferences a fresh file unless --seed and --prefs say otherwise")
      ->check(CLI::ExistingFile)
      ->needs(shot)
      ->excludes(scene);
  try {
    app.parse(argc, argv);
    std::string bad = size.empty() ? "" : parseSize(size, o.width, o.height);
    if (!bad.empty()) throw CLI::ValidationError(bad);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return {std::nullopt, code == 0 ? 0 : kBadCommandLine};
  }
  o.seedGiven = seed->count() > 0;
  return {o, 0};
}

}  // namespace cueless
