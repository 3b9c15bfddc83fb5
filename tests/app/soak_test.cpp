// The soak: every mode played for a while by the autopilot mixed with random
// keys, joystick holds, jumps, swipes, pauses and retries, with the physics
// checked after every step. Two minutes of game time per mode by default;
// CUELESS_SOAK_SECONDS sets the game time per mode (make soak: two hours) and
// CUELESS_SOAK_MODES a comma-separated list of scene names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/host/GameHost.h"
#include "content/table/TableLayout.h"
#include "core/Physics.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "flow/GameMode.h"
#include "flow/LevelManager.h"
#include "scoring/ScoreManager.h"
#include "table/Ball.h"

namespace cueless {
namespace {

constexpr int kFps = 60;
constexpr long kPotSteps = 5;                // physics steps from a drop to its removal
constexpr long kStuckSteps = 100;            // two seconds at rest below the table
constexpr float kRoomHalf = 200.0f;          // the floor zone's half width
constexpr float kRoomTop = 100.0f;           // far above any jump
constexpr float kWorldHalf = 5000.0f;        // the world-bounds zone's half width
constexpr double kRssSettleSeconds = 600.0;  // RSS is judged after this much game time
constexpr long kRssGrowthLimit = 16L << 20;  // bytes
// The address sanitizer keeps freed blocks in its quarantine (256 MB by
// default) so its RSS climbs by design; there its leak check at exit judges.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kJudgeRss = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kJudgeRss = false;
#else
constexpr bool kJudgeRss = true;
#endif
#else
constexpr bool kJudgeRss = true;
#endif

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.w) && finite(Vec3(q.x, q.y, q.z)); }

long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Stands between the runtime and the real physics and checks the scene after each step.
class CheckedPhysics : public PhysicsWorld {
 public:
  CheckedPhysics(PhysicsWorld& inner, Runtime& runtime) : inner_(inner), runtime_(runtime) {}

  std::unique_ptr<Body> createBody(SceneObject& owner, const PhysicsDesc& desc) override {
    return inner_.createBody(owner, desc);
  }
  void step(float dt, std::vector<PhysicsEvent>& events) override {
    const std::size_t first = events.size();
    inner_.step(dt, events);
    stepTime_ += dt;
    check(events, first);
  }
  std::optional<RayHit> raycastDown(Vec3 origin, float maxDistance, const SceneObject* ignore) override {
    return inner_.raycastDown(origin, maxDistance, ignore);
  }
  // The resets are counted here after each step and handed on to whoever asks.
  int takeNonFiniteResets() override { return std::exchange(resets_, 0); }

  void setMode(const std::string& mode) { mode_ = mode; }
  // A new scene may sit where the old one was: its balls are taken afresh.
  void sceneLoaded() { scene_ = nullptr; }
  const std::vector<std::string>& faults() const { return faults_; }
  long faultCount() const { return faultCount_; }
  long steps() const { return steps_; }
  long pots() const { return pots_; }

 private:
  struct Tracked {
    const SceneObject* object;
    std::string name;
    long droppedAt = -1000;
    long restingBelowSince = -1;
  };

  void check(const std::vector<PhysicsEvent>& events, std::size_t first) {
    ++steps_;
    if (const int resets = inner_.takeNonFiniteResets(); resets > 0) {
      resets_ += resets;
      fault("the physics reset " + std::to_string(resets) + " non-finite bodies");
    }
    const Scene* scene = runtime_.scene();
    if (!scene) return;
    if (scene != scene_) track(*scene);
    for (std::size_t i = first; i < events.size(); ++i) noteZone(events[i]);
    for (const SceneObject* o : scene->objects()) checkBody(*o);
    accountForBalls(*scene);
  }

  void track(const Scene& scene) {
    scene_ = &scene;
    balls_.clear();
    for (const SceneObject* o : scene.objects())
      if (!o->isTemplate() && !o->destroyed() && (o->get<Ball>() || o->name() == "PlayerBall"))
        balls_.push_back({o, o->name()});
  }

  // A pocket judges a ball that drops out of the bottom of its zone and
  // removes it at the end of that frame: a removal is a pot when the ball
  // dropped through a pocket in the last few steps.
  void noteZone(const PhysicsEvent& e) {
    if (e.kind != PhysicsEvent::Kind::ZoneExit || !e.a->compareTag("Pocket")) return;
    if (e.b->position().y > e.a->position().y) return;
    for (Tracked& t : balls_)
      if (t.object == e.b) t.droppedAt = steps_;
  }

  void checkBody(const SceneObject& o) {
    const Body* body = o.body();
    if (o.destroyed() || !body || !o.activeInHierarchy()) return;
    if (!finite(body->position()) || !finite(body->velocity()) || !finite(body->angularVelocity()) ||
        !finite(body->rotation()))
      fault(o.name() + " has a non-finite value");
  }

  // A ball is on the table, in a cup, held back (inactive, to be returned), or
  // gone because a pot took it from its cup.
  void accountForBalls(const Scene& scene) {
    const auto& live = scene.objects();
    for (auto t = balls_.begin(); t != balls_.end();) {
      const bool present =
          std::find(live.begin(), live.end(), t->object) != live.end() && !t->object->destroyed();
      if (present) {
        checkPlace(*t);
        ++t;
        continue;
      }
      if (steps_ - t->droppedAt <= kPotSteps) {
        ++pots_;
      } else {
        fault(t->name + " left the scene without a pot");
      }
      t = balls_.erase(t);
    }
  }

  // In the room a ball is on the table, in a cup, or falling: one that rests
  // below the cups (on something under the table) is lost to the game.
  void checkPlace(Tracked& t) {
    const SceneObject& ball = *t.object;
    const Body* body = ball.body();
    if (!body || !ball.activeInHierarchy()) return;
    const Vec3 p = body->position();
    const bool falling = body->velocity().y < 0;
    const bool inRoom = std::abs(p.x) <= kRoomHalf && std::abs(p.z) <= kRoomHalf &&
                        p.y >= table::kFloorY - 1.0f && p.y <= kRoomTop;
    if (!inRoom) {
      if (!falling || std::abs(p.x) > kWorldHalf || std::abs(p.z) > kWorldHalf)
        fault(ball.name() + " is outside the room and not falling to a zone");
      return;
    }
    if (p.y >= table::kBedTop - table::kCupDepth || falling) {
      t.restingBelowSince = -1;
      return;
    }
    if (t.restingBelowSince < 0) t.restingBelowSince = steps_;
    if (steps_ - t.restingBelowSince < kStuckSteps) return;
    fault(ball.name() + " rests below the table, off every zone");
    t.restingBelowSince = steps_;
  }

  void fault(const std::string& what) {
    ++faultCount_;
    if (faults_.size() < 20)
      faults_.push_back(mode_ + " at " + std::to_string(stepTime_) + " s of physics: " + what);
  }

  PhysicsWorld& inner_;
  Runtime& runtime_;
  const Scene* scene_ = nullptr;
  std::vector<Tracked> balls_;
  std::string mode_;
  double stepTime_ = 0;
  long steps_ = 0, pots_ = 0, faultCount_ = 0;
  int resets_ = 0;
  std::vector<std::string> faults_;
};

// What the hands do for a while: the autopilot most of the time, else one of
// the things a restless player does.
class RandomPlayer {
 public:
  explicit RandomPlayer(unsigned seed) : random_(seed) {}

  // Sets this frame's input, after choosing what comes next when the last
  // thing is done.
  void drive(Scene* scene, InputState& input, float dt) {
    input.setAxes(0, 0);
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) input.setKey(static_cast<Key>(k), false, false);
    input.setTouches({});
    if (left_ <= 0) pick(scene);
    left_ -= dt;
    if (!scene) return;
    switch (kind_) {
      case Kind::Autopilot:
        autopilot_.drive(*scene, input, dt);
        break;
      case Kind::Keys:
        for (Key k : keys_) input.setKey(k, true, firstFrame_);
        break;
      case Kind::Joystick:
        input.setAxes(hold_.x, hold_.y);
        break;
      case Kind::Jump:
        input.setKey(Key::Space, true, firstFrame_);
        break;
      case Kind::Swipe:
        swipe(input);
        break;
      case Kind::Pause:
        break;
    }
    firstFrame_ = false;
  }

  long retries() const { return retries_; }
  long pauses() const { return pauses_; }

 private:
  enum class Kind { Autopilot, Keys, Joystick, Jump, Swipe, Pause };

  void pick(Scene* scene) {
    LevelManager* level = scene ? scene->findObjectOfType<LevelManager>() : nullptr;
    if (paused_ && level) level->TogglePauseMenu();
    paused_ = false;
    firstFrame_ = true;
    const ScoreManager* score = scene ? scene->findObjectOfType<ScoreManager>() : nullptr;
    const int roll = random_() % 100;
    if (level && ((score && score->levelComplete) || roll < 4)) {
      level->Retry();
      ++retries_;
    }
    kind_ = roll < 55   ? Kind::Autopilot
            : roll < 68 ? Kind::Keys
            : roll < 78 ? Kind::Joystick
            : roll < 86 ? Kind::Jump
            : roll < 90 ? Kind::Swipe
                        : Kind::Pause;
    left_ = kind_ == Kind::Autopilot ? uniform(2, 10) : uniform(0.2f, 3);
    if (kind_ == Kind::Pause && level) {
      level->TogglePauseMenu();
      paused_ = true;
      ++pauses_;
    }
    if (kind_ == Kind::Keys) pickKeys();
    hold_ = {uniform(-1, 1), uniform(-1, 1)};
    swipeFrom_ = {uniform(0, 1920), uniform(0, 1080)};
    swipeTo_ = {uniform(0, 1920), uniform(0, 1080)};
    swipeLength_ = left_;
  }

  void pickKeys() {
    keys_.clear();
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
      if (static_cast<Key>(k) != Key::Escape && random_() % 3 == 0) keys_.push_back(static_cast<Key>(k));
  }

  void swipe(InputState& input) {
    const float t = std::clamp(1 - left_ / swipeLength_, 0.0f, 1.0f);
    Touch touch;
    touch.fingerId = 0;
    touch.phase = firstFrame_ ? TouchPhase::Began : left_ <= 0 ? TouchPhase::Ended : TouchPhase::Moved;
    touch.position = glm::mix(swipeFrom_, swipeTo_, t);
    touch.deltaPosition = firstFrame_ ? Vec2(0) : touch.position - last_;
    last_ = touch.position;
    input.setTouches({touch});
  }

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

  std::mt19937 random_;
  Autopilot autopilot_;
  Kind kind_ = Kind::Autopilot;
  float left_ = 0;
  bool firstFrame_ = true;
  bool paused_ = false;  // by this player, to be undone when the pause is over
  std::vector<Key> keys_;
  Vec2 hold_{0}, swipeFrom_{0}, swipeTo_{0}, last_{0};
  float swipeLength_ = 1;
  long retries_ = 0, pauses_ = 0;
};

struct SoakFigures {
  long steps = 0, pots = 0, retries = 0, pauses = 0, faultCount = 0;
  long rssAtSettle = 0, rssPeak = 0;
  std::vector<std::string> faults;
  double wallSeconds = 0;
};

// A headless game of one mode with its physics checked after every step.
class CheckedGame {
 public:
  CheckedGame(const std::string& mode, unsigned seed)
      : host_(options(seed)), inner_(*host_.services().physics), physics_(inner_, host_.runtime()) {
    Runtime& runtime = host_.runtime();
    physics_.setMode(mode);
    host_.services().physics = &physics_;
    runtime.onSceneLoaded = [this, hostHook = runtime.onSceneLoaded](Scene& scene) {
      if (hostHook) hostHook(scene);
      physics_.sceneLoaded();
    };
    if (!runtime.loadNow(0) || !host_.loader().loadScene(mode)) throw std::runtime_error("no scene " + mode);
  }
  ~CheckedGame() { host_.services().physics = &inner_; }
  CheckedGame(const CheckedGame&) = delete;
  CheckedGame& operator=(const CheckedGame&) = delete;

  Scene* scene() { return host_.runtime().scene(); }
  InputState& input() { return host_.services().input; }
  const CheckedPhysics& physics() const { return physics_; }

  void frame() {
    Runtime& runtime = host_.runtime();
    runtime.update(1.0 / kFps);
    host_.drawOverlay();
    runtime.endFrame();
    // Nobody reads the sounds or the log here: let them go as they come.
    if (RecordingAudioDevice* audio = host_.recordingAudio()) audio->takeRecords();
    host_.takeLog();
  }

 private:
  static HostOptions options(unsigned seed) {
    HostOptions o;
    o.seed = seed;
    o.headless = true;
    return o;
  }

  GameHost host_;
  PhysicsWorld& inner_;
  CheckedPhysics physics_;
};

SoakFigures soak(const std::string& mode, unsigned seed, double seconds) {
  const auto started = std::chrono::steady_clock::now();
  CheckedGame game(mode, seed);
  RandomPlayer player(seed);
  SoakFigures figures;
  const long frames = std::lround(seconds * kFps);
  const long settleFrame = std::lround(kRssSettleSeconds * kFps);
  for (long f = 0; f < frames; ++f) {
    player.drive(game.scene(), game.input(), 1.0f / kFps);
    game.frame();
    if (f == settleFrame) figures.rssAtSettle = residentBytes();
    if (f > settleFrame && f % (kFps * 10) == 0) figures.rssPeak = std::max(figures.rssPeak, residentBytes());
  }
  const CheckedPhysics& physics = game.physics();
  figures.steps = physics.steps();
  figures.pots = physics.pots();
  figures.faultCount = physics.faultCount();
  figures.faults = physics.faults();
  figures.retries = player.retries();
  figures.pauses = player.pauses();
  figures.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return figures;
}

double soakSeconds() {
  const char* text = std::getenv("CUELESS_SOAK_SECONDS");
  return text ? std::atof(text) : 120.0;
}

std::vector<std::string> soakModes() {
  std::vector<std::string> modes;
  if (const char* text = std::getenv("CUELESS_SOAK_MODES")) {
    std::istringstream in(text);
    for (std::string m; std::getline(in, m, ',');)
      if (!m.empty()) modes.emplace_back(m);
    return modes;
  }
  for (const GameMode* m : levelGameModes()) modes.emplace_back(m->sceneName);
  return modes;
}

TEST(Soak, EveryModeKeepsItsBallsFiniteInTheRoomAndAccountedFor) {
  const double seconds = soakSeconds();
  ASSERT_GT(seconds, 0) << "CUELESS_SOAK_SECONDS must be a positive number of game seconds";
  unsigned seed = 1;
  for (const std::string& mode : soakModes()) {
    const SoakFigures r = soak(mode, seed++, seconds);
    std::cout << mode << ": " << seconds << " s of game time, " << r.steps << " physics steps, " << r.pots
              << " pots, " << r.retries << " retries, " << r.pauses << " pauses, " << r.faultCount
              << " faults";
    if (r.rssAtSettle > 0)
      std::cout << ", RSS " << (r.rssAtSettle >> 10) << " KiB at 10 min, at most " << (r.rssPeak >> 10)
                << " KiB after";
    std::cout << " (" << r.wallSeconds << " s wall)" << std::endl;
    EXPECT_GT(r.steps, 0) << mode;
    EXPECT_EQ(r.faultCount, 0) << mode;
    for (const std::string& f : r.faults) ADD_FAILURE() << f;
    if (kJudgeRss && r.rssAtSettle > 0) {
      EXPECT_LE(r.rssPeak - r.rssAtSettle, kRssGrowthLimit)
          << mode << ": RSS grew after the first 10 minutes";
    }
  }
}

// The checks themselves: each fault they are there for, made by hand on a
// UK 8 Ball table, is found, and a ball on its way to a zone is not one.
TEST(Soak, TheChecksFindEachFault) {
  struct Case {
    const char* what;
    std::function<void(Scene&, SceneObject& ball)> make;
    const char* fault;  // how the first fault reads; none for a sound case
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"a ball thrown up out of the room",
       [](Scene&, SceneObject& ball) {
         ball.body()->setPose({0, 150, 0}, identityQuat());
         ball.body()->setVelocity({0, 5, 0});
       },
       "outside the room and not falling"},
      {"a ball that vanishes without a pot", [](Scene& scene, SceneObject& ball) { scene.destroy(ball); },
       "left the scene without a pot"},
      {"a ball whose speed turns non-finite",
       [nan](Scene&, SceneObject& ball) {
         ball.body()->setVelocity({nan, 0, 0});
       },
       "non-finite"},
      {"a ball held still under the table",
       [](Scene&, SceneObject& ball) {
         ball.body()->setPose({0, -5, 0}, identityQuat());
         ball.body()->setKinematic(true);
       },
       "rests below the table"},
      {"a ball falling beyond the room to the world's bounds",
       [](Scene&, SceneObject& ball) {
         ball.body()->setPose({300, 0, 0}, identityQuat());
         ball.body()->setVelocity({0, -1, 0});
       },
       nullptr},
  };
  for (const Case& c : cases) {
    CheckedGame game("UK8Ball", 1);
    for (int f = 0; f < 9 * kFps; ++f) game.frame();
    ASSERT_EQ(game.physics().faultCount(), 0) << c.what << ": " << game.physics().faults().front();
    SceneObject* ball = game.scene()->findWithTag("YellowBall");
    ASSERT_TRUE(ball && ball->body()) << c.what;
    c.make(*game.scene(), *ball);
    for (int f = 0; f < 5 * kFps; ++f) game.frame();
    const auto& faults = game.physics().faults();
    if (!c.fault) {
      EXPECT_TRUE(faults.empty()) << c.what << ": " << faults.front();
      continue;
    }
    ASSERT_FALSE(faults.empty()) << c.what;
    EXPECT_NE(faults.front().find(c.fault), std::string::npos) << c.what << ": " << faults.front();
  }
}

}  // namespace
}  // namespace cueless
