#pragma once
// The desktop program's command line.
#include <optional>
#include <string>

namespace cueless {

// The longest side a window may have, in points: what a GL framebuffer may be.
inline constexpr int kLargestSide = 16384;

struct DesktopOptions {
  bool fullscreen = false;
  bool screenGiven = false;        // --fullscreen or --windowed chose; else as the window was left
  int width = 1280, height = 720;  // window points
  bool sizeGiven = false;          // --size; else as the window was left
  std::string scene;               // "": the scene at build index 0
  std::string prefsPath;           // "": the default file
  bool mute = false;
  bool noAds = false;
  unsigned seed = 0;
  bool seedGiven = false;  // else a fresh seed each run
  std::string screenshot;  // "": play; else run `frames` fixed steps and write this PNG
  int frames = 1;          // with a script: the frames after it, the last one written
  std::string script;      // "": none; else a scenario script played before the screenshot
  bool autopilot = false;  // the game plays itself until the player presses anything
  std::string record;      // "": none; else every frame's input goes to this replay file
  std::string replay;      // "": none; else this replay file is played back
  int fps = 60;            // the fixed frame rate of a recorded run
  bool framesGiven = false;
};

struct ParsedCommandLine {
  std::optional<DesktopOptions> options;  // absent: exit with `exitCode` at once
  int exitCode = 0;
};

// Help and the version exit 0; a bad command line prints why and exits 2.
ParsedCommandLine parseDesktopOptions(int argc, char** argv);

}  // namespace cueless
