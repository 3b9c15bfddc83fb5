#include <gtest/gtest.h>

#include "core/Scene.h"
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
  SequenceFramePool::release(a, 200);
  void* b = SequenceFramePool::allocate(200);
  EXPECT_EQ(a, b);
  SequenceFramePool::release(b, 200);
}

}  // namespace
}  // namespace cueless
