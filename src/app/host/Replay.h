#pragma once
// A run's every input and time step, frame by frame, with its seed and frame rate, so that
// playing it back ends in the same state. The file is text: a header, one line
// per frame (and one per scripted change of the world, before its frame), the
// frames' time steps, the state's hash every second of frames, and a checksum of
// everything above it; from format 3 also the preference store the run started on (docs/RELIABILITY.md). A
// run of equal frames is one line and its length, and a run of equal steps one number and its length, both in
// the file and in memory, so memory stays in proportion to the file.
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Input.h"
#include "core/PreferenceStore.h"

namespace cueless {

struct ReplayFrame {
  // What the input says of its devices, one bit each (from format 3; before it, a headless host's).
  static constexpr unsigned kTouchScreen = 1, kFromPad = 2, kPadRemoved = 4, kPointer = 8;
  static constexpr unsigned kAllFlags = 15;

  float horizontal = 0, vertical = 0;
  unsigned held = 0, down = 0;  // one bit a key
  Vec3 acceleration{0};
  DeviceOrientation orientation = DeviceOrientation::Unknown;
  Vec2 screen{0};
  std::vector<Touch> touches;
  unsigned flags = kTouchScreen;
  Vec2 pointer{0};  // where the mouse hovers, with kPointer
};

// One frame's input, held for `length` frames in a row.
struct ReplayRun {
  ReplayFrame frame;
  std::size_t length = 1;
};

// A script command that changes the world rather than the input (load, place, pref, ...),
// run before the frame of that index.
struct ReplayEvent {
  long frame = 0;
  std::string command;
};

// One frame's time step, `ticks` of the replay's clock, held for `length` frames in a row. A
// whole number of ticks, so that the playback steps with the very time the run stepped with. Four
// bytes, as a window's measured frames are seldom two alike: a longer run of one step is several.
struct ReplayStep {
  static constexpr std::uint32_t kMostLength = (1u << 12) - 1;
  std::uint32_t ticks : 20 = 1;  // up to a second of microseconds
  std::uint32_t length : 12 = 1;
};

// The state's hash once `frame` frames have run, before the events of the next.
struct ReplayCheck {
  long frame = 0;
  std::uint64_t hash = 0;
};

struct Replay {
  static constexpr int kFormat = 3;
  static constexpr int kOldestFormat = 2;  // format 2 holds no steps: every frame is 1/fps s
  // The longest replay: 46 hours at 60 fps. A longer file is refused, and a recording stops there.
  static constexpr std::size_t kMostFrames = 10'000'000;
  static constexpr long kCheckEvery = 60;  // frames between the state's hashes (1 s at 60 fps)
  // A window's measured frame time is kept in whole microseconds.
  static constexpr std::uint32_t kMeasuredTicksPerSecond = 1'000'000;
  // Frames and steps are many and few of them alike: a recording makes room for this many more
  // at a time, so that it grows in blocks and not a frame at a time.
  static constexpr std::size_t kBlockRuns = 1024;   // 72 KB; 7 s of frames all unlike at 144 fps
  static constexpr std::size_t kBlockSteps = 4096;  // 16 KB; 28 s of them

  unsigned seed = 1;
  int fps = 60;
  // The clock the steps count in: the fps for fixed steps of 1/fps s (a step of one tick), or
  // kMeasuredTicksPerSecond for a window's measured frames.
  std::uint32_t ticksPerSecond = 60;
  std::vector<ReplayRun> runs;
  std::vector<ReplayStep> steps;  // as many frames as `runs` holds
  std::vector<ReplayEvent> events;
  std::vector<ReplayCheck> checks;  // in order of frame
  // The preference store as the run started on it: a playback's store starts so.
  std::map<std::string, PrefValue> store;
  std::uint64_t finalHash = 0;  // the state once every frame and event has run
  // What record has taken in: its frames and touches, and whether it has stopped taking.
  std::size_t frames = 0;
  std::size_t recordedTouches = 0;
  bool full = false;

  static ReplayFrame capture(const InputState& input);
  // Adds this frame's input and its step of `ticks` to a recording. Once the recording holds as
  // many frames or touches as a replay file may, nothing more is added: it returns false and sets
  // `full`. A frame like the one before it takes no memory of its own.
  bool record(const InputState& input, std::uint32_t ticks = 1);
  // `length` more frames of a step of `ticks`.
  void addSteps(std::uint32_t ticks, std::size_t length);
  // The seconds a step of `ticks` stands for: what the frame ran with.
  double seconds(std::uint32_t ticks) const {
    return static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
  }
  // Whether the recording keeps the state's hash once `frame` frames have run.
  bool checkDue(long frame) const { return !full && frame % kCheckEvery == 0; }
  void apply(const ReplayFrame& frame, InputState& input) const;
};

void writeReplay(const Replay& replay, std::ostream& out);
// The replay in `text`, or none with `why` saying what is wrong with it. The header is read
// first: bytes that do not start as a replay of this game are refused before the rest is read.
std::optional<Replay> readReplay(const std::string& text, std::string& why);
// The replay file at `path`: only a regular file, read once its header has said how long it is,
// and never more than that.
std::optional<Replay> readReplayFile(const std::string& path, std::string& why);

// Why a replay cannot be written to `path`, or "": asked before a recording's first frame. The
// path must be a regular file or none, in a folder that takes a new file.
std::string replayPathProblem(const std::string& path);
// Writes the replay as the preference file is written: a temporary file beside it, flushed, then
// renamed over it, so that a failure leaves the old file whole. Returns why it failed, or "".
std::string writeReplayFile(const std::string& path, const Replay& replay);

}  // namespace cueless
