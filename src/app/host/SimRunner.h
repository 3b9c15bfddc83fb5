#pragma once
// Runs a checked scenario script against a GameHost, frame by frame.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/host/Replay.h"
#include "app/host/SimScript.h"
#include "core/Input.h"

namespace cueless {

class GameHost;
class UiElement;
class SceneObject;

class SimRunner {
 public:
  // Moves the game on by one frame of `delta` s once the script's input is in (1/fps s, or the
  // replay's step for the frame). Headless it updates the runtime and ends the frame; a windowed
  // host also draws and presents the frame in between.
  using FrameStep = std::function<void(double delta)>;
  // A script's frame `frame` lasts this many ticks of its clock (as a window's measured frames do).
  using FrameTicks = std::function<std::uint32_t(long frame)>;

  SimRunner(GameHost& host, int fps, std::ostream& out, std::ostream& err, FrameStep step = {});
  // Runs the script from the scene of build index 0, after the replay's frames when
  // one is given; returns the exit code (1 when the replay leaves the state it recorded).
  int run(const SimScript& script, const Replay* replay = nullptr);
  // Keeps every frame's input, every change of the world the script makes and the state's hash
  // every Replay::kCheckEvery frames in `into`.
  void record(Replay& into);
  // The script's frames last `ticks(frame)` of a clock of `ticksPerSecond` rather than 1/fps s.
  void timeFrames(std::uint32_t ticksPerSecond, FrameTicks ticks);
  // The recording's final state: the state now, or where it filled.
  void endRecording();
  // More frames after the script, with its input held as it was left.
  void runFrames(long count);

 private:
  struct Failure {
    std::string what;
    int code = 3;
  };
  struct KeyState {
    bool held = false;
    bool wentDown = false;
  };
  struct ScriptTouch {
    Touch touch;
    bool endNextFrame = false;  // a tap lifts one frame after it began
  };

  void execute(const SimCommand& c);
  void playBack(const Replay& replay);
  void playEvent(const ReplayEvent& e);
  void checkState(const Replay& replay, std::size_t& nextCheck, long lastMatched) const;
  void frame();
  void headlessStep(double delta);
  void lookAway();
  void sampleInput(float delta);
  void afterFrame();
  void loadScene(const SimCommand& c);
  void setKey(const SimCommand& c);
  void touchCommand(const SimCommand& c);
  void tap(const SimCommand& c);
  void hold(const SimCommand& c);
  void release(const SimCommand& c);
  void dropdown(const SimCommand& c);
  void toggle(const SimCommand& c);
  void pref(const SimCommand& c);
  void history(const SimCommand& c);
  void place(const SimCommand& c, bool velocityOnly);
  void dump(const SimCommand& c);
  void queueTouch(int id, TouchPhase phase, Vec2 position, bool endNextFrame = false);
  UiElement& element(const std::string& name, bool mustBeShown);
  SceneObject& select(const std::string& selector);

  GameHost& host_;
  int fps_;
  std::ostream& out_;
  std::ostream& err_;
  FrameStep step_;
  std::uint32_t ticksPerSecond_;  // the script's frames: fps ticks, one a frame, unless timed
  FrameTicks frameTicks_;
  long frame_ = 0;
  std::map<Key, KeyState> keys_;
  bool axisOverride_ = false;
  // The arrow keys tilt the device, as on the desktop, until a `tilt` sets it.
  KeyTilt keyTilt_;
  bool tiltOverride_ = false;
  float axisH_ = 0, axisV_ = 0;
  AxisSmoother horizontal_, vertical_;
  std::map<int, ScriptTouch> touches_;
  std::map<std::string, int> holds_;
  int nextSyntheticFinger_ = 1000;
  std::optional<Autopilot> autopilot_;  // on: it sets the axes and the jump key
  Replay* recording_ = nullptr;
  bool playingBack_ = false;  // a load runs no frames of its own: the replay holds them
};

}  // namespace cueless
