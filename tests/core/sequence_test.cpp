/*
 * Checks sequences, which are coroutines that a scene starts for a component and resumes from its
 * frames, and slots, which keep track of one sequence at a time. The test components log tag * 10
 * + step, so 12 is the second step of run 1 and the log shows how runs interleave. A default frame
 * is a sixtieth of a second, which turns a one-second wait into 60 frames. The fixtures run one
 * frame before each test, so the component is past its first frame when a sequence starts.
 */
#include <gtest/gtest.h>

#include "core/Scene.h"
#include "core/SequenceSlot.h"
#include "core/TimedSequence.h"
#include "fixtures/BareRuntime.h"

namespace cueless {
namespace {

using testing::BareRuntime;

class Sequencer : public ComponentOf<Sequencer> {
 public:
  std::string_view typeName() const override { return "Sequencer"; }
  TimedSequence Steps(int tag) {
    log.push_back(tag * 10 + 1);
    co_await wait1Second;
    log.push_back(tag * 10 + 2);
    co_await NextFrame{};
    log.push_back(tag * 10 + 3);
  }
  SequenceId run(int tag) { return scene().start(*this, Steps(tag)); }
  // Runs that overlap await this same member, so one run's progress must not disturb another's.
  Wait wait1Second{1.0f};
  std::vector<int> log;
};

struct SequenceTest : ::testing::Test {
  BareRuntime rt;
  Sequencer* seq = nullptr;
  void SetUp() override {
    rt.start([&](Scene& s) { seq = &s.create("s").add<Sequencer>(); });
    rt.frame();
  }
};

TEST_F(SequenceTest, FirstStepRunsInsideTheStartCall) {
  seq->run(1);
  EXPECT_EQ(seq->log, (std::vector<int>{11}));
}

TEST_F(SequenceTest, WaitsSecondsThenOneFrame) {
  seq->run(1);
  // The wait ends on the 60th frame, not the 59th, and NextFrame then holds the last step back
  // until the 61st. A finished sequence leaves the scene's count at once.
  rt.frames(59);  // 0.983 s
  EXPECT_EQ(seq->log, (std::vector<int>{11}));
  rt.frame();
  EXPECT_EQ(seq->log, (std::vector<int>{11, 12}));
  rt.frame();
  EXPECT_EQ(seq->log, (std::vector<int>{11, 12, 13}));
  EXPECT_EQ(rt.runtime.scene()->sequences().count(), 0u);
}

TEST_F(SequenceTest, StopDropsTheRemainingSteps) {
  const SequenceId id = seq->run(1);
  rt.runtime.scene()->stop(id);
  rt.frames(120);
  EXPECT_EQ(seq->log, (std::vector<int>{11}));
}

TEST_F(SequenceTest, InstancesRunSideBySide) {
  seq->run(1);
  rt.frames(30);
  seq->run(2);
  // Frame 60 brings 12 for the first run. The next 31 frames bring its 13 at frame 61, then 22 at
  // frame 90 and 23 at frame 91, because the second run started at frame 30.
  rt.frames(30);
  EXPECT_EQ(seq->log, (std::vector<int>{11, 21, 12}));
  rt.frames(31);
  EXPECT_EQ(seq->log, (std::vector<int>{11, 21, 12, 13, 22, 23}));
}

TEST_F(SequenceTest, TimeScaleZeroHoldsEveryWait) {
  seq->run(1);
  rt.services.clock.setTimeScale(0);
  rt.frames(300);
  EXPECT_EQ(seq->log, (std::vector<int>{11}));
  rt.services.clock.setTimeScale(1);
  // The 300 held frames count for nothing: the full second is still to be waited, and one more
  // frame after it.
  rt.frames(61);
  EXPECT_EQ(seq->log, (std::vector<int>{11, 12, 13}));
}

TEST_F(SequenceTest, SequencesEndWithTheirComponent) {
  seq->run(1);
  rt.runtime.scene()->destroy(seq->object());
  rt.frames(120);
  EXPECT_EQ(seq->log, (std::vector<int>{11}));
  EXPECT_EQ(rt.runtime.scene()->sequences().count(), 0u);
}

TEST_F(SequenceTest, FramesAreRecycled) {
  // Warm the pool, then a start and finish in steady state reuses the same frame.
  for (int i = 0; i < 3; ++i) {
    const SequenceId id = seq->run(1);
    rt.runtime.scene()->stop(id);
  }
  void* a = SequenceFramePool::allocate(200);
  // The size is passed again on release and matches the one allocated; the next request of that
  // size then gets the same block back.
  SequenceFramePool::release(a, 200);
  void* b = SequenceFramePool::allocate(200);
  EXPECT_EQ(a, b);
  SequenceFramePool::release(b, 200);
}

// Keeps one sequence in a slot; a step may restart the slot from inside.
class Slotted : public ComponentOf<Slotted> {
 public:
  std::string_view typeName() const override { return "Slotted"; }
  TimedSequence Steps(int tag) {
    log.push_back(tag * 10 + 1);
    // Read during the first step, while the call that fills the slot has not yet returned, so the
    // slot must already count as running by then.
    sawItselfRunning = slot.running();
    co_await wait1Second;
    log.push_back(tag * 10 + 2);
    co_await wait1Second;
    log.push_back(tag * 10 + 3);
  }
  // Restarts its own slot with a second relay, at its first step or after a
  // wait, then goes on with that step; a frame freed mid-step is caught by the
  // sanitizer build.
  TimedSequence Relay(int tag, bool atFirstStep, int restarts) {
    log.push_back(tag * 10 + 1);
    if (!atFirstStep) co_await wait1Second;
    // The restart replaces the sequence that is executing this very line. Its frame has to stay
    // alive until the next co_await, and there it ends, so the first relay never logs 13.
    if (restarts > 0) slot.restart(*this, Relay(tag + 1, atFirstStep, restarts - 1));
    log.push_back(tag * 10 + 2);  // the rest of the step still runs
    co_await wait1Second;
    log.push_back(tag * 10 + 3);
  }
  Wait wait1Second{1.0f};
  SequenceSlot slot;
  std::vector<int> log;
  bool sawItselfRunning = false;
};

struct SlotTest : ::testing::Test {
  BareRuntime rt;
  Slotted* c = nullptr;
  void SetUp() override {
    rt.start([&](Scene& s) { c = &s.create("slotted").add<Slotted>(); });
    rt.frame();
  }
  // Asks the runtime for its current scene on each call instead of keeping a pointer.
  Scene& scene() { return *rt.runtime.scene(); }
};

TEST_F(SlotTest, FirstStepRunsInsideTheCallAndSeesItselfRunning) {
  const SequenceId id = c->slot.restart(*c, c->Steps(1));
  EXPECT_EQ(c->log, (std::vector<int>{11}));
  EXPECT_TRUE(c->sawItselfRunning);
  EXPECT_EQ(c->slot.id(), id);
  EXPECT_TRUE(c->slot.running());
}

TEST_F(SlotTest, RestartDropsTheOldOnesRemainingSteps) {
  c->slot.restart(*c, c->Steps(1));
  rt.frames(30);
  c->slot.restart(*c, c->Steps(2));
  // 150 frames cover both waits of the second run and would also have let the first one finish, so
  // the absence of 12 and 13 shows it was dropped.
  rt.frames(150);
  EXPECT_EQ(c->log, (std::vector<int>{11, 21, 22, 23}));
  EXPECT_FALSE(c->slot.running());
  EXPECT_EQ(scene().sequences().count(), 0u);
}

TEST_F(SlotTest, StartLetsTheOldOnePlayOnAndFollowsTheNewOne) {
  const SequenceId first = c->slot.start(*c, c->Steps(1));
  rt.frames(30);
  const SequenceId second = c->slot.start(*c, c->Steps(2));
  EXPECT_EQ(c->slot.id(), second);
  // The first run ends at frame 120. The second, started at frame 30, logs 22 at frame 90 and is
  // due to log 23 at frame 150, so at frame 121 the slot still runs.
  rt.frames(91);  // the first has ended, the second has one step left
  EXPECT_EQ(c->log, (std::vector<int>{11, 21, 12, 22, 13}));
  EXPECT_FALSE(scene().running(first));
  EXPECT_TRUE(c->slot.running());
  rt.frames(30);
  EXPECT_EQ(c->log, (std::vector<int>{11, 21, 12, 22, 13, 23}));
  EXPECT_FALSE(c->slot.running());
}

TEST_F(SlotTest, RunningGoesFalseHoweverTheSequenceEnds) {
  const std::vector<std::pair<const char*, std::function<void()>>> endings = {
      {"stopped through the slot", [&] { c->slot.stop(); }},
      {"stopped through the scene", [&] { scene().stop(c->slot.id()); }},
      {"ran to its end", [&] { rt.frames(130); }},
      {"its component was removed", [&] { scene().destroy(c->object()); }},  // last: c is gone
  };
  for (const auto& [how, end] : endings) {
    SCOPED_TRACE(how);
    const SequenceId id = c->slot.restart(*c, c->Steps(1));
    end();
    rt.frame();
    EXPECT_FALSE(c->slot.running());
    // The slot keeps the id of its last sequence after the end, so running() has to ask whether
    // that sequence is alive and not merely whether an id is set.
    EXPECT_EQ(c->slot.id(), id);
    c->slot.stop();  // nothing left to stop
  }
  EXPECT_EQ(scene().sequences().count(), 0u);
}

TEST_F(SlotTest, ASequenceRestartingItsOwnSlotEndsAfterThatStep) {
  struct Case {
    bool atFirstStep;
    std::vector<int> log;
  };
  const Case cases[] = {
      {true, {11, 21, 22, 12, 23}},   // the second relay's first step runs inside the first's
      {false, {11, 21, 12, 22, 23}},  // the second relay waits before its restart point
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.atFirstStep ? "at its first step" : "after a wait");
    c->log.clear();
    c->slot.restart(*c, c->Relay(1, k.atFirstStep, 1));
    EXPECT_TRUE(c->slot.running());  // it holds the relay that runs
    // The slower case needs three waits in a row, one before the restart and two in the second
    // relay, which is 180 frames.
    rt.frames(200);
    EXPECT_EQ(c->log, k.log);
    EXPECT_FALSE(c->slot.running());
    EXPECT_EQ(scene().sequences().count(), 0u);
  }
}

TEST_F(SlotTest, ACopyOfTheComponentStartsWithAnEmptySlot) {
  c->slot.restart(*c, c->Steps(1));
  Slotted* copy = scene().instantiate(c->object(), Vec3(0), identityQuat()).get<Slotted>();
  EXPECT_FALSE(copy->slot.running());
  // Stopping the copy's slot must not reach the original's sequence, which it would if the copy
  // had taken over the id.
  copy->slot.stop();
  EXPECT_TRUE(c->slot.running());
}

}  // namespace
}  // namespace cueless
