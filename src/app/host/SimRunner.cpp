/*
 * Runs a scenario's commands against a host, one frame at a time, and can play a replay before
 * them or record them as one. Commands on input only change what is kept here for keys, touches,
 * axes and tilt, or the input itself; frame() samples that, records it, steps the game and ages
 * the touches. Commands that change the world act at once and are recorded as events at the
 * current frame index. A playback takes the same step function but puts the recorded input in
 * place of the sampled one, and compares state hashes on the way. A Failure thrown anywhere below
 * ends the run in run().
 */
#include "app/host/SimRunner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <utility>

#include "app/host/GameHost.h"
#include "app/host/PlayerAway.h"
#include "app/host/StateDump.h"
#include "core/PreferenceStore.h"
#include "core/Scene.h"
#include "core/Ui.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/prefs/FileRunHistory.h"

namespace cueless {

namespace {

constexpr int kLeftItsRecording = 1;  // a replay whose state is not the one it recorded

// A name not in the table makes at() throw std::out_of_range, which run() does not catch: it would
// end the run without the line number that a Failure gets.
Key keyNamed(const std::string& name) {
  static const std::map<std::string, Key> keys{
      {"w", Key::W},         {"a", Key::A},           {"s", Key::S},       {"d", Key::D},
      {"up", Key::Up},       {"down", Key::Down},     {"left", Key::Left}, {"right", Key::Right},
      {"space", Key::Space}, {"escape", Key::Escape}, {"tab", Key::Tab},   {"enter", Key::Enter},
      {"shift", Key::Shift}};
  return keys.at(name);
}

TouchPhase phaseNamed(const std::string& name) {
  static const std::map<std::string, TouchPhase> phases{{"began", TouchPhase::Began},
                                                        {"moved", TouchPhase::Moved},
                                                        {"stationary", TouchPhase::Stationary},
                                                        {"ended", TouchPhase::Ended},
                                                        {"cancelled", TouchPhase::Cancelled}};
  return phases.at(name);
}

DeviceOrientation orientationNamed(const std::string& name) {
  static const std::map<std::string, DeviceOrientation> orientations{
      {"portrait", DeviceOrientation::Portrait},
      {"portrait-upside-down", DeviceOrientation::PortraitUpsideDown},
      {"landscape-left", DeviceOrientation::LandscapeLeft},
      {"landscape-right", DeviceOrientation::LandscapeRight},
      {"face-up", DeviceOrientation::FaceUp},
      {"face-down", DeviceOrientation::FaceDown}};
  return orientations.at(name);
}

// Needs three numbers from `first` on; they are not counted here.
Vec3 vector3(const SimCommand& c, std::size_t first) {
  return {static_cast<float>(c.numbers[first]), static_cast<float>(c.numbers[first + 1]),
          static_cast<float>(c.numbers[first + 2])};
}

using HeldKeys = std::array<bool, static_cast<std::size_t>(Key::Count)>;

// Two keys for one direction count once and opposite ones cancel: D with Right gives 1, D with A
// gives 0.
float keyAxis(const HeldKeys& held, Key plus, Key plusAlt, Key minus, Key minusAlt) {
  auto down = [&](Key k) { return held[static_cast<std::size_t>(k)]; };
  return (down(plus) || down(plusAlt) ? 1.0f : 0.0f) - (down(minus) || down(minusAlt) ? 1.0f : 0.0f);
}

constexpr const char* kSeededRunDate = "2027-01-01T00:00:00Z";

// The commands that act on the game rather than on its input: a replay holds them as they are.
bool changesTheWorld(const std::string& name) {
  static const std::vector<std::string> kWorld{"load",   "place", "velocity", "pref", "dropdown",
                                               "toggle", "ads",   "history",  "away"};
  return std::find(kWorld.begin(), kWorld.end(), name) != kWorld.end();
}

}  // namespace

SimRunner::SimRunner(GameHost& host, int fps, std::ostream& out, std::ostream& err, FrameStep step)
    : host_(host),
      fps_(fps),
      out_(out),
      err_(err),
      step_(std::move(step)),
      ticksPerSecond_(static_cast<std::uint32_t>(fps)) {
  // The default step holds this runner's address, so the runner must stay where it was built.
  // Until timeFrames() is called the clock ticks fps times a second and a frame is one tick, so
  // 1/60 s at 60 fps.
  if (!step_) step_ = [this](double delta) { headlessStep(delta); };
}

// The seed and the starting store are left to the caller, who has to set them before the run
// changes anything.
void SimRunner::record(Replay& into) {
  recording_ = &into;
  into.fps = fps_;
  into.ticksPerSecond = ticksPerSecond_;
}

void SimRunner::timeFrames(std::uint32_t ticksPerSecond, FrameTicks ticks) {
  ticksPerSecond_ = ticksPerSecond;
  frameTicks_ = std::move(ticks);
  // Passed on as well when recording has already begun, so record() and timeFrames() may be called
  // in either order. Ticks recorded under another clock would play back at the wrong length, so
  // this belongs before the first frame.
  if (recording_) recording_->ticksPerSecond = ticksPerSecond;
}

int SimRunner::run(const SimScript& script, const Replay* replay) {
  // Scene 0 is loaded ahead of a replay too, so that its frame 0 meets the same scene as when it
  // was recorded by a runner.
  if (!host_.runtime().loadNow(0)) {
    err_ << "no scene has build index 0\n";
    return 3;
  }
  if (replay) {
    try {
      playBack(*replay);
    } catch (const Failure& f) {
      out_.flush();
      err_ << "the replay: " << f.what << '\n';
      return f.code;
    }
  }
  // The script goes on from where the replay ended: scene, state and frame_ carry over, and so the
  // frame numbers in a dump count the replayed frames too.
  for (const SimCommand& c : script.commands) {
    try {
      execute(c);
    } catch (const Failure& f) {
      out_.flush();
      err_ << "line " << c.line << ": " << f.what << '\n';
      return 3;
    }
  }
  return 0;
}

// For each frame the order is that of the recording: events, input, step, then the check. Another
// order would give the step other data than it had and lead to another state.
void SimRunner::playBack(const Replay& replay) {
  std::size_t frames = 0, stepped = 0;
  for (const ReplayRun& run : replay.runs) frames += run.length;
  for (const ReplayStep& step : replay.steps) stepped += step.length;
  // Checked before any frame runs; the walk over the steps below relies on it, as it has no end
  // test of its own.
  if (stepped != frames) throw Failure{"its time steps do not cover its frames"};
  // Tells loadScene() to run no frames of its own.
  playingBack_ = true;
  std::size_t nextEvent = 0, nextCheck = 0;
  const auto eventsBefore = [&](long frame) {
    // Relies on the events being in order of frame. Those due at one frame play in the order they
    // were recorded, and nextEvent only moves on, so none plays twice.
    for (; nextEvent < replay.events.size() && replay.events[nextEvent].frame <= frame; ++nextEvent)
      playEvent(replay.events[nextEvent]);
  };
  auto step = replay.steps.begin();
  stepped = 0;  // frames of *step already run
  for (const ReplayRun& run : replay.runs) {
    for (std::size_t i = 0; i < run.length; ++i) {
      eventsBefore(frame_);
      replay.apply(run.frame, host_.services().input);
      // Moves on only when another frame needs a step, so that the end is not read after the last
      // frame. With steps of 2 and 3 frames, frames 0 and 1 use the first, and at frame 2
      // `stepped` is 2 and the second begins.
      if (stepped == step->length) {
        ++step;
        stepped = 0;
      }
      ++stepped;
      step_(replay.seconds(step->ticks));
      ++frame_;
      // Compared after the count goes up and before the next frame's events, which is the moment
      // frame() took the hash.
      if (nextCheck < replay.checks.size() && replay.checks[nextCheck].frame == frame_)
        checkState(replay, nextCheck, frame_ - Replay::kCheckEvery);
    }
  }
  // Events recorded after the last frame, such as a script's closing pref command, have no frame
  // to come before but are part of the final state.
  eventsBefore(frame_);
  if (stateHash(host_) != replay.finalHash)
    throw Failure{"it ends in another state than its recording's (" +
                      (replay.checks.empty() ? std::string("it holds no earlier state to compare")
                                             : "the state at frame " +
                                                   std::to_string(replay.checks.back().frame) + " matched") +
                      ")",
                  kLeftItsRecording};
  playingBack_ = false;
}

// The state's hash against the one recorded at this frame; the first frame that differs ends it.
void SimRunner::checkState(const Replay& replay, std::size_t& nextCheck, long lastMatched) const {
  // Moves nextCheck on for the caller whether or not the hashes match. At frame 60 lastMatched is
  // 0, so the message names no earlier match; at frame 120 it names 60.
  if (stateHash(host_) == replay.checks[nextCheck++].hash) return;
  throw Failure{"its state differs from its recording's by frame " + std::to_string(frame_) +
                    (lastMatched > 0 ? " (it matched at frame " + std::to_string(lastMatched) + ")" : "") +
                    "; it was recorded by another build, at another frame rate, or changed",
                kLeftItsRecording};
}

// Sends the event's text through the script parser and execute(), so a replayed command does
// exactly what the scripted one does. The parser gets this host's scenes to check against.
void SimRunner::playEvent(const ReplayEvent& e) {
  std::vector<std::string> names;
  std::vector<int> indices;
  for (const auto& entry : host_.loader().entries()) {
    names.push_back(entry.name);
    if (entry.buildIndex >= 0) indices.push_back(entry.buildIndex);
  }
  std::istringstream in(e.command);
  const SimScript one = parseSimScript(in, names, indices);
  // The text must hold exactly one command, and one that changes the world: a frames or key
  // command here would add frames or input the recording does not count.
  if (!one.errors.empty() || one.commands.size() != 1 || !changesTheWorld(one.commands[0].name))
    throw Failure{"'" + e.command + "' is no change of the world a replay may hold"};
  execute(one.commands[0]);
}

void SimRunner::execute(const SimCommand& c) {
  InputState& input = host_.services().input;
  const std::string& n = c.name;
  // Recorded before it acts, with the index of the next frame to run: toggle Music on after 60
  // frames is stored at frame 60. Input commands are not stored, because their effect is in the
  // input that record() captures. A full recording takes no more events, as its final hash is
  // already set.
  if (recording_ && !recording_->full && changesTheWorld(n)) {
    std::string text = n;
    for (const std::string& a : c.args) text += ' ' + a;
    recording_->events.push_back({frame_, text});
  }
  if (n == "load") return loadScene(c);
  if (n == "frames") return runFrames(static_cast<long>(c.numbers[0]));
  // Counted at the nominal rate and rounded to the nearest frame, even when timeFrames() gives the
  // frames other lengths: 1.01 s at 60 fps is 60.6 and so 61 frames.
  if (n == "seconds") return runFrames(std::lround(c.numbers[0] * fps_));
  if (n == "key") return setKey(c);
  if (n == "axis") {
    axisOverride_ = c.args[0] != "off";
    if (axisOverride_) {
      axisH_ = static_cast<float>(c.numbers[0]);
      axisV_ = static_cast<float>(c.numbers[1]);
    }
    return;
  }
  if (n == "touch") return touchCommand(c);
  if (n == "tap") return tap(c);
  if (n == "hold") return hold(c);
  if (n == "release") return release(c);
  if (n == "dropdown") return dropdown(c);
  if (n == "toggle") return toggle(c);
  if (n == "tilt") {
    // From here on the keys no longer set the tilt; no command gives it back to them.
    tiltOverride_ = true;
    return input.setAcceleration(vector3(c, 0));
  }
  if (n == "orientation") return input.setDeviceOrientation(orientationNamed(c.args[0]));
  if (n == "screen")
    return input.setScreenSize({static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])});
  if (n == "pref") return pref(c);
  if (n == "history") return history(c);
  if (n == "place") return place(c, false);
  if (n == "velocity") return place(c, true);
  if (n == "ads") {
    // A host without scripted adverts passes over the command.
    if (ScriptedAdService* ads = host_.scriptedAds()) ads->setReady(c.args[0] == "ready");
    return;
  }
  if (n == "dump") return dump(c);
  if (n == "away") return lookAway();
  if (n == "autopilot") {
    if (c.args[0] == "off") return autopilot_.reset();
    // A second command to turn it on keeps the autopilot that is running instead of starting a new
    // one.
    if (!autopilot_) autopilot_.emplace();
  }
}

void SimRunner::loadScene(const SimCommand& c) {
  SceneLoader& loader = host_.loader();
  const bool asked =
      c.numbers.empty() ? loader.loadScene(c.args[0]) : loader.loadScene(static_cast<int>(c.numbers[0]));
  if (!asked) throw Failure{"unknown scene '" + c.args[0] + "'"};
  // The two frames below were recorded as frames of their own when the command first ran, so
  // running them again here would put the playback out of step.
  if (playingBack_) return;
  frame();  // the load takes effect at the end of this frame
  frame();  // the new scene's first frame
}

void SimRunner::setKey(const SimCommand& c) {
  KeyState& k = keys_[keyNamed(c.args[0])];
  const bool down = c.args[1] == "down";
  // Down and up again before a frame runs is a tap within one frame: it went
  // down, though no frame sees it held.
  if (down && !k.held) k.wentDown = true;
  k.held = down;
}

// Keeps one touch for each finger id, so when several commands for a finger come before one frame,
// the frame sees the phase of the last.
void SimRunner::queueTouch(int id, TouchPhase phase, Vec2 position, bool endNextFrame) {
  auto [it, fresh] = touches_.try_emplace(id);
  ScriptTouch& t = it->second;
  // Taken before the position is overwritten. A finger going from (100, 50) to (130, 50) has moved
  // by (30, 0); a new one has no earlier place and has moved by nothing.
  t.touch.deltaPosition = fresh ? Vec2(0) : position - t.touch.position;
  t.touch.fingerId = id;
  t.touch.phase = phase;
  t.touch.position = position;
  t.endNextFrame = endNextFrame;
}

void SimRunner::touchCommand(const SimCommand& c) {
  queueTouch(static_cast<int>(c.numbers[0]), phaseNamed(c.args[1]),
             {static_cast<float>(c.numbers[1]), static_cast<float>(c.numbers[2])});
}

UiElement& SimRunner::element(const std::string& name, bool mustBeShown) {
  Scene* scene = host_.runtime().scene();
  SceneObject* o = scene ? scene->find(name) : nullptr;
  // No scene, no such object and an object that is not UI all give the same message.
  if (!o || !o->ui()) throw Failure{"no UI element named '" + name + "'"};
  if (mustBeShown && !o->ui()->shown()) throw Failure{"UI element '" + name + "' is not shown"};
  return *o->ui();
}

void SimRunner::tap(const SimCommand& c) {
  const UiElement& e = element(c.args[0], true);
  const Vec2 centre = e.screenRect(host_.services().input.screenSize()).centre();
  // The next frame sees the finger go down, and the one after it sees it lifted, so a tap needs
  // two frames to be complete. Each tap gets a new finger, which lets several run in one frame.
  queueTouch(nextSyntheticFinger_++, TouchPhase::Began, centre, true);
}

void SimRunner::hold(const SimCommand& c) {
  const UiElement& e = element(c.args[0], false);
  const ScreenRect r = e.screenRect(host_.services().input.screenSize());
  // The numbers are in halves of the element's size from its centre: 0 is the centre and 1 the
  // right edge. With the centre at 200 and a width of 100, 0.5 gives 225.
  const Vec2 point = r.centre() + Vec2(static_cast<float>(c.numbers[0]) * r.width / 2,
                                       static_cast<float>(c.numbers[1]) * r.height / 2);
  auto held = holds_.find(c.args[0]);
  // The first hold of an element puts a finger down and remembers it by the element's name; a
  // later one moves that same finger until release() forgets it.
  if (held == holds_.end()) {
    holds_[c.args[0]] = nextSyntheticFinger_;
    queueTouch(nextSyntheticFinger_++, TouchPhase::Began, point);
    return;
  }
  queueTouch(held->second, TouchPhase::Moved, point);
}

void SimRunner::release(const SimCommand& c) {
  auto held = holds_.find(c.args[0]);
  if (held == holds_.end()) throw Failure{"'" + c.args[0] + "' is not held"};
  // Lifted where it last was, and before the entry is erased, since the finger's id is read from
  // it.
  queueTouch(held->second, TouchPhase::Ended, touches_[held->second].touch.position);
  holds_.erase(held);
}

void SimRunner::dropdown(const SimCommand& c) {
  auto* d = dynamic_cast<UiDropdown*>(&element(c.args[0], false));
  if (!d) throw Failure{"'" + c.args[0] + "' is not a dropdown"};
  const int index = static_cast<int>(c.numbers[0]);
  // Checked here because the number of options is known only once the element is found.
  if (index >= static_cast<int>(d->options.size()))
    throw Failure{"dropdown '" + c.args[0] + "' has " + std::to_string(d->options.size()) + " options, so " +
                  c.args[1] + " is none of them"};
  d->setValue(index);
}

void SimRunner::toggle(const SimCommand& c) {
  auto* t = dynamic_cast<UiToggle*>(&element(c.args[0], false));
  if (!t) throw Failure{"'" + c.args[0] + "' is not a toggle"};
  t->setIsOn(c.args[1] == "on");
}

void SimRunner::pref(const SimCommand& c) {
  PreferenceStore& prefs = *host_.services().prefs;
  const std::string& verb = c.args[0];
  if (verb == "clear") return prefs.deleteAll();
  if (verb == "save") return prefs.save();
  if (verb == "delete") return prefs.deleteKey(c.args[1]);
  // Any type other than int is stored as a float.
  if (c.args[2] == "int") return prefs.setInt(c.args[1], static_cast<int>(c.numbers[0]));
  prefs.setFloat(c.args[1], static_cast<float>(c.numbers[0]));
}

// Seeded runs take a fixed date, so that the same script writes the same file.
void SimRunner::history(const SimCommand& c) {
  FileRunHistory& history = host_.history();
  const std::string& verb = c.args[0];
  if (verb == "clear") return history.clear();
  if (verb == "damage") {
    std::string text = c.args[1];
    for (std::size_t i = 2; i < c.args.size(); ++i) text += " " + c.args[i];
    return history.appendRawLine(text);
  }
  RunRecord run;
  run.mode = c.args[1];
  run.date = kSeededRunDate;
  if (verb == "add") {
    run.finalScore = static_cast<int>(c.numbers[0]);
    run.time = static_cast<float>(c.numbers[1]);
    return history.append({run});
  }
  // A spread over every medal band, the same each time.
  std::vector<RunRecord> runs;
  // Scores run from 40 to 359 and times from 45.5 to 124.5 s. For k = 7, 371 % 320 is 51 and the
  // score 91, while 203 % 80 is 43 and the time 88.5 s.
  for (int k = 0; k < static_cast<int>(c.numbers[0]); ++k) {
    run.finalScore = 40 + (k * 53) % 320;
    run.time = 45.5f + static_cast<float>((k * 29) % 80);
    runs.push_back(run);
  }
  history.append(runs);
}

// Takes an object's name, or a tag and an index from 0: Coin#1 is the second object that
// findAllWithTag returns for Coin.
SceneObject& SimRunner::select(const std::string& selector) {
  Scene* scene = host_.runtime().scene();
  if (!scene) throw Failure{"no scene is loaded"};
  const auto hash = selector.find('#');
  if (hash == std::string::npos) {
    SceneObject* o = scene->find(selector);
    if (!o) throw Failure{"no object named '" + selector + "'"};
    return *o;
  }
  const auto tagged = scene->findAllWithTag(selector.substr(0, hash));
  const std::size_t k = std::stoul(selector.substr(hash + 1));
  if (k >= tagged.size())
    throw Failure{"no active object '" + selector + "' (" + std::to_string(tagged.size()) +
                  " with that tag)"};
  return *tagged[k];
}

void SimRunner::place(const SimCommand& c, bool velocityOnly) {
  SceneObject& o = select(c.args[0]);
  Body* body = o.body();
  if (velocityOnly) {
    if (!body) throw Failure{"'" + c.args[0] + "' has no body"};
    body->setVelocity(vector3(c, 0));
    return;
  }
  // Moving a body also stops it, so that it does not carry its old speed and spin to the new
  // place. An object without a body is just moved.
  o.setPosition(vector3(c, 0));
  if (!body) return;
  body->setVelocity(Vec3(0));
  body->setAngularVelocity(Vec3(0));
}

void SimRunner::dump(const SimCommand& c) {
  nlohmann::json state = dumpState(host_, frame_);
  if (!c.args.empty()) state["label"] = c.args[0];
  // Text from outside (a key the store read, a name) need not be UTF-8; the line stays JSON.
  out_ << state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// As the window does when the player looks away from it: a level in play pauses.
void SimRunner::lookAway() { PlayerAway(host_).see(WindowSight{true, std::nullopt}); }

// Writes the scripted state into the input afresh for each frame, before it is recorded, so that
// the recording holds what the game is about to see.
void SimRunner::sampleInput(float delta) {
  InputState& input = host_.services().input;
  HeldKeys held{};
  // Released keys stay in the map, so the input is told that they are up.
  for (auto& [key, state] : keys_) {
    input.setKey(key, state.held, state.wentDown);
    held[static_cast<std::size_t>(key)] = state.held;
  }
  const float dt = delta;
  // Updated even while the axis command overrides them, so that they are in step with the keys
  // when it is turned off.
  const float h = horizontal_.update(keyAxis(held, Key::D, Key::Right, Key::A, Key::Left), dt);
  const float v = vertical_.update(keyAxis(held, Key::W, Key::Up, Key::S, Key::Down), dt);
  if (axisOverride_)
    input.setAxes(axisH_, axisV_);
  else
    input.setAxes(h, v);
  if (!tiltOverride_) input.setAcceleration(keyTilt_.update(input, Vec2{0}, dt));
  std::vector<Touch> touches;  // none in a steady frame: nothing allocated
  for (auto& [id, t] : touches_) touches.push_back(t.touch);
  input.setTouches(std::move(touches));
  // Last, so that the scripted input above does not overwrite what the autopilot sets.
  if (autopilot_ && host_.runtime().scene()) autopilot_->drive(*host_.runtime().scene(), input, dt);
}

void SimRunner::afterFrame() {
  for (auto& [key, state] : keys_) state.wentDown = false;
  for (auto it = touches_.begin(); it != touches_.end();) {
    Touch& t = it->second.touch;
    // The frame just run has seen the finger lift, so it goes now; dropped any earlier, the game
    // would miss the end of the touch.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
      it = touches_.erase(it);
      continue;
    }
    // A tap's finger turns to ended for the next frame, and others rest where they are. The mark
    // is cleared so that it works once.
    t.phase = it->second.endNextFrame ? TouchPhase::Ended : TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
    it->second.endNextFrame = false;
    ++it;
  }
}

void SimRunner::runFrames(long count) {
  for (long i = 0; i < count; ++i) frame();
}

void SimRunner::frame() {
  const std::uint32_t ticks = frameTicks_ ? frameTicks_(frame_) : 1;
  // As a float, 1.0f / fps for the untimed frames, as the input has always stepped.
  sampleInput(static_cast<float>(ticks) / static_cast<float>(ticksPerSecond_));
  // record() sets `full` when it first refuses a frame, so the message and the hash come once. The
  // hash is taken before this frame steps, which is the state a playback of the recorded frames
  // ends in.
  if (recording_ && !recording_->full && !recording_->record(host_.services().input, ticks)) {
    err_ << "the recording is as long as a replay may be; later frames are not in it\n";
    recording_->finalHash = stateHash(host_);
  }
  step_(static_cast<double>(ticks) / static_cast<double>(ticksPerSecond_));
  ++frame_;
  // After the count has gone up, so the hash stored for frame 60 is that of the state once 60
  // frames have run.
  if (recording_ && recording_->checkDue(frame_)) recording_->checks.push_back({frame_, stateHash(host_)});
  afterFrame();
}

void SimRunner::endRecording() {
  // To be called after the last command. A recording that filled up keeps the hash from that
  // moment, as the frames since then are not in it.
  if (recording_ && !recording_->full) recording_->finalHash = stateHash(host_);
}

void SimRunner::headlessStep(double delta) {
  Runtime& runtime = host_.runtime();
  runtime.update(delta);
  host_.drawOverlay();
  // Comes last because a load that was asked for takes effect here; the overlay is drawn for the
  // scene that was just updated.
  runtime.endFrame();
}

}  // namespace cueless
