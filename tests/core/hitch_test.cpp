#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Scene.h"
#include "core/TimedSequence.h"
#include "fixtures/BareRuntime.h"

namespace cueless {
namespace {

using testing::BareRuntime;

// Counts physics steps and runs a one-second wait, as a level's countdown does.
class Waiter : public ComponentOf<Waiter> {
 public:
  std::string_view typeName() const override { return "Waiter"; }
  void onPhysicsStep() override { ++steps; }
  TimedSequence OneSecond() {
    co_await wait;
    resumedAt = services().clock.preciseTime();
  }
  Wait wait{1.0f};
  int steps = 0;
  double resumedAt = -1;
};

// A hitch in the frame times a host hands the runtime, between frames at 60 fps: game time moves
// by the capped delta at most, the physics keeps up with it in one bounded batch of steps (never
// a burst that falls behind), and a sequence that was waiting resumes at its time.
TEST(Hitch, AFrameOfAnyLengthMovesGameTimeByTheCapAtMost) {
  constexpr double kCap = GameClock::kMaximumDelta;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double delta, gameSeconds;
  };
  const Case cases[] = {
      {"a stall of 0.3 s", 0.3, 0.3},     {"a stall of 5 s", 5, kCap},
      {"a day stopped", 86400, kCap},     {"no time", 0, 0},
      {"a clock that ran back", -1, 0},   {"not a number", kNaN, 0},
      {"an endless frame", kInfinity, 0},
  };
  for (const Case& c : cases) {
    BareRuntime rt;
    Waiter* waiter = nullptr;
    rt.start([&](Scene& s) { waiter = &s.create("waiter").add<Waiter>(); });
    rt.frames(30);
    const GameClock& clock = rt.services.clock;
    rt.runtime.scene()->start(*waiter, waiter->OneSecond());
    const double before = clock.preciseTime(), startedAt = before;
    const int stepsBefore = waiter->steps;
    rt.frame(static_cast<float>(c.delta));
    EXPECT_NEAR(clock.preciseTime() - before, c.gameSeconds, 1e-6) << c.what;
    EXPECT_TRUE(std::isfinite(clock.unscaledTime())) << c.what;
    EXPECT_LE(waiter->steps - stepsBefore, 17) << c.what;
    rt.frames(70);
    EXPECT_NEAR(waiter->steps * GameClock::kFixedStep, clock.preciseTime(), GameClock::kFixedStep) << c.what;
    EXPECT_GE(waiter->resumedAt, startedAt + 1 - 1e-6) << c.what;
    EXPECT_LT(waiter->resumedAt, startedAt + 1 + 1.0 / 60) << c.what;
  }
}

}  // namespace
}  // namespace cueless
