#pragma once
// What the benchmarks share: a headless game host and one game frame of it.
#include "app/host/GameHost.h"
#include "core/Runtime.h"

namespace cueless::bench {

constexpr int kFps = 60;
constexpr double kFrame = 1.0 / kFps;  // seconds of game time a frame

inline HostOptions headless() {
  HostOptions options;
  options.headless = true;
  return options;
}

// A frame as the window plays it: the runtime's update, the overlay's lines, the frame's end.
inline void runFrame(GameHost& host) {
  host.runtime().update(kFrame);
  host.drawOverlay();
  host.runtime().endFrame();
}

}  // namespace cueless::bench
