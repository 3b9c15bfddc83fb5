#pragma once
// A run's every input, frame by frame, with its seed and frame rate, so that
// playing it back ends in the same state. The file is text: a header, one line
// per frame (and one per scripted change of the world, before its frame), and
// a checksum of everything above it.
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Input.h"

namespace cueless {

struct ReplayFrame {
  float horizontal = 0, vertical = 0;
  unsigned held = 0, down = 0;  // one bit a key
  Vec3 acceleration{0};
  DeviceOrientation orientation = DeviceOrientation::Unknown;
  Vec2 screen{0};
  std::vector<Touch> touches;
};

// A script command that changes the world rather than the input (load, place, pref, ...),
// run before the frame of that index.
struct ReplayEvent {
  long frame = 0;
  std::string command;
};

struct Replay {
  static constexpr int kFormat = 1;
  unsigned seed = 1;
  int fps = 60;
  std::vector<ReplayFrame> frames;
  std::vector<ReplayEvent> events;
  // What record has taken in: its touches, and whether it has stopped taking.
  std::size_t recordedTouches = 0;
  bool full = false;

  static ReplayFrame capture(const InputState& input);
  // Adds this frame's input to a recording. Once the recording holds as many frames or touches as
  // a replay file may, nothing more is added: it returns false and sets `full`.
  bool record(const InputState& input);
  void apply(const ReplayFrame& frame, InputState& input) const;
};

void writeReplay(const Replay& replay, std::ostream& out);
// The replay, or none with `why` saying what is wrong with the file.
std::optional<Replay> readReplay(std::istream& in, std::string& why);

}  // namespace cueless
