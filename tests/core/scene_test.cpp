/*
 * Drives a scene runtime frame by frame with hand-picked deltas and checks when components get
 * their moments and when changes to the scene take effect. Recorders on different objects append
 * "label:moment" lines to one shared journal, so comparing it with an expected list checks order
 * across objects as well as presence. Later tests hold destruction and scene loading to their
 * deferred points, then cover template copies, repeated calls and random ranges. The deltas
 * matter: a physics step is 0.02 s, so a frame of 0.001 s keeps step lines out of a journal.
 */
#include <gtest/gtest.h>

#include "core/Scene.h"
#include "fixtures/BareRuntime.h"
#include "fixtures/MomentRecorder.h"

namespace cueless {
namespace {

using testing::BareRuntime;
using testing::Journal;
using testing::MomentRecorder;

// Create and first-frame moments go by start order, so "game" leads although it was created last.
// Steps, frames and late moments go by scene order instead: a, camera, game.
TEST(Loop, StartOrderAndMomentOrderOfOneFrame) {
  Journal journal;
  BareRuntime rt;
  rt.start([&](Scene& s) {
    s.create("a").add<MomentRecorder>(&journal, "a");
    s.create("camera").add<MomentRecorder>(&journal, "camera", startOrder::kEarly);
    s.create("game").add<MomentRecorder>(&journal, "game", startOrder::kFirst);
  });
  // Exactly one fixed step long, so each recorder logs a single step between its first and frame
  // moments.
  rt.frame(0.02f);
  const Journal expected{"game:create",  "camera:create", "a:create",    "game:first",  "camera:first",
                         "a:first",      "a:step",        "camera:step", "game:step",   "a:frame",
                         "camera:frame", "game:frame",    "a:late",      "camera:late", "game:late"};
  EXPECT_EQ(journal, expected);
}

TEST(Loop, FixedStepsFollowScaledTime) {
  Journal journal;
  BareRuntime rt;
  rt.start([&](Scene& s) { s.create("a").add<MomentRecorder>(&journal, "a"); });
  auto steps = [&] { return std::count(journal.begin(), journal.end(), "a:step"); };
  rt.frame(0.05f);  // 2 steps, 0.01 left over
  EXPECT_EQ(steps(), 2);
  rt.frame(0.01f);  // the remainder completes a third
  EXPECT_EQ(steps(), 3);
  // 0.333 / 0.02 gives 16 whole steps, and 3 + 16 = 19; about 0.013 s stays over.
  rt.frame(5.0f);  // capped at 1/3 s: 16 steps
  EXPECT_EQ(steps(), 19);
  // At scale 0 the frame adds nothing to that remainder, so no step falls due; 0.1 s at full scale
  // would have brought at least five.
  rt.services.clock.setTimeScale(0);
  rt.frame(0.1f);
  EXPECT_EQ(steps(), 19);
}

// Create arrives even while a component is disabled or its object inactive. The first-frame moment
// is held back until the component can run, then comes just ahead of its first frame.
TEST(Loop, DisabledOrInactiveComponentsGetNoFrameMoments) {
  Journal journal;
  BareRuntime rt;
  MomentRecorder* off = nullptr;
  SceneObject* hidden = nullptr;
  rt.start([&](Scene& s) {
    off = &s.create("off").add<MomentRecorder>(&journal, "off");
    off->setEnabled(false);
    hidden = &s.create("hidden");
    hidden->add<MomentRecorder>(&journal, "hidden");
    hidden->setActive(false);
  });
  rt.frames(2, 0.001f);
  EXPECT_EQ(journal, (Journal{"off:create", "hidden:create"}));
  journal.clear();
  off->setEnabled(true);
  rt.frame(0.001f);
  EXPECT_EQ(journal, (Journal{"off:first", "off:frame", "off:late"}));
}

// Components that start late still get their moments in scene order, and an
// object follows its parent's active flag through every change of parent.
TEST(Loop, LateStartersKeepTheirPlaceInSceneOrder) {
  Journal journal;
  BareRuntime rt;
  SceneObject *late = nullptr, *shelf = nullptr, *book = nullptr;
  rt.start([&](Scene& s) {
    late = &s.create("late");
    late->add<MomentRecorder>(&journal, "late");
    late->setActive(false);
    s.create("early").add<MomentRecorder>(&journal, "early");
    shelf = &s.create("shelf");
    shelf->setActive(false);
    book = &s.create("book", shelf);
    book->add<MomentRecorder>(&journal, "book");
  });
  // Drains the journal: each call returns the frame lines since the last call and clears the rest,
  // so every check below sees one frame only.
  auto framesOnly = [&] {
    Journal frames;
    for (const std::string& line : journal)
      if (line.ends_with(":frame")) frames.push_back(line);
    journal.clear();
    return frames;
  };
  rt.frame(0.001f);
  EXPECT_EQ(framesOnly(), (Journal{"early:frame"}));
  EXPECT_FALSE(book->activeInHierarchy());
  // Activated a frame after "early" has started, "late" must still run before it, because it was
  // created first.
  late->setActive(true);
  // With no parent, the book goes by its own active flag, which was never cleared; going back
  // under the inactive shelf silences it again.
  book->setParent(nullptr);
  rt.frame(0.001f);
  EXPECT_EQ(framesOnly(), (Journal{"late:frame", "early:frame", "book:frame"}));
  book->setParent(shelf);
  rt.frame(0.001f);
  EXPECT_EQ(framesOnly(), (Journal{"late:frame", "early:frame"}));
  shelf->setActive(true);
  rt.frame(0.001f);
  EXPECT_TRUE(book->activeInHierarchy());
  EXPECT_EQ(framesOnly(), (Journal{"late:frame", "early:frame", "book:frame"}));
}

// Destroys a named object when its frame comes, and notes whether it is gone.
class Destroyer : public ComponentOf<Destroyer> {
 public:
  // The flag belongs to the caller and must outlive this component.
  Destroyer(std::string target, bool* goneInHandler) : target_(std::move(target)), gone_(goneInHandler) {}
  std::string_view typeName() const override { return "Destroyer"; }
  void onFrame() override {
    // Looked up by name on every frame, so once the target has been removed the handler returns
    // early and leaves the flag as it was.
    SceneObject* o = scene().find(target_);
    if (!o) return;
    scene().destroy(*o);
    *gone_ = o->destroyed();
  }

 private:
  std::string target_;
  bool* gone_;
};

TEST(Scene, RemovalTakesEffectAfterTheHandler) {
  Journal journal;
  // Starts true so that the check below also fails if the handler never reaches its target.
  bool goneInHandler = true;
  BareRuntime rt;
  rt.start([&](Scene& s) {
    s.create("killer").add<Destroyer>("victim", &goneInHandler);
    s.create("victim").add<MomentRecorder>(&journal, "victim");
  });
  rt.frame(0.01f);
  EXPECT_FALSE(goneInHandler);
  EXPECT_EQ(rt.runtime.scene()->find("victim"), nullptr);
  // The victim came after the killer in scene order, so it saw no frame.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "victim:frame"), 0);
}

// Copies its value at create time, which shows whether the fields were already filled in by then;
// -1 means create has not run.
class Counter : public ComponentOf<Counter> {
 public:
  std::string_view typeName() const override { return "Counter"; }
  void onCreate() override { createdWith = value; }
  int value = 0;
  int createdWith = -1;
};

TEST(Scene, CopyOfTemplateKeepsFieldValuesAndGetsCreateDuringTheCopy) {
  BareRuntime rt;
  SceneObject* templ = nullptr;
  Scene& s = rt.start([&](Scene& s) {
    templ = &s.createTemplate("ball");
    templ->setTag("YellowBall");
    templ->add<Counter>().value = 3;
    // Parented to the first template, so that instantiating the ball has to bring a child along.
    s.createTemplate("stripe").setParent(templ);
  });
  EXPECT_EQ(s.findWithTag("YellowBall"), nullptr);  // templates are not in the scene
  EXPECT_EQ(templ->get<Counter>()->createdWith, -1);
  SceneObject& copy = s.instantiate(*templ, {1, 2, 3}, euler(0, 90, 0));
  EXPECT_EQ(copy.get<Counter>()->createdWith, 3);
  EXPECT_EQ(copy.tag(), "YellowBall");
  EXPECT_EQ(copy.position(), Vec3(1, 2, 3));
  ASSERT_EQ(copy.children().size(), 1u);
  EXPECT_EQ(copy.children()[0]->name(), "stripe");
  EXPECT_EQ(s.findWithTag("YellowBall"), &copy);
}

TEST(Scene, LoadTakesEffectAtTheEndOfTheFrame) {
  Journal journal;
  BareRuntime rt;
  rt.loader.add({"Second", 1, [&](Scene& s) { s.create("b").add<MomentRecorder>(&journal, "b"); }});
  rt.start([&](Scene& s) { s.create("a").add<MomentRecorder>(&journal, "a"); }, "First", 0);
  rt.frame(0.001f);
  journal.clear();
  ASSERT_TRUE(rt.loader.loadScene(1));
  // Update and end of frame are called separately here to look at the scene between them: the
  // requested load must still be pending after the update.
  rt.runtime.update(0.001f);
  EXPECT_EQ(rt.runtime.scene()->name(), "First");
  rt.runtime.endFrame();
  EXPECT_EQ(rt.runtime.scene()->name(), "Second");
  EXPECT_EQ(rt.loader.activeBuildIndex(), 1);
  // The old scene finishes its whole frame before the new one is built, and the new one gets only
  // its create until another frame runs.
  EXPECT_EQ(journal, (Journal{"a:frame", "a:late", "b:create"}));
  EXPECT_FALSE(rt.loader.loadScene("Nowhere"));
}

class Ticker : public ComponentOf<Ticker> {
 public:
  std::string_view typeName() const override { return "Ticker"; }
  void onFirstFrame() override {
    scene().invokeRepeating(
        *this, [this] { ticks.push_back(services().clock.time()); }, 1.0f, 1.0f);
  }
  std::vector<float> ticks;
};

TEST(Scene, RepeatedCallRunsOnScaledTime) {
  BareRuntime rt;
  Ticker* t = nullptr;
  rt.start([&](Scene& s) { t = &s.create("t").add<Ticker>(); });
  // Each 0.25 s delta is under the 1/3 s cap and counts in full. Calls one second apart fit twice
  // into 2.5 s.
  rt.frames(10, 0.25f);  // 2.5 s
  EXPECT_EQ(t->ticks.size(), 2u);
  rt.services.clock.setTimeScale(0);
  rt.frames(10, 0.25f);
  EXPECT_EQ(t->ticks.size(), 2u);
}

TEST(Random, ClosedFloatRangeAndHalfOpenIntegers) {
  Random r(5);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    const int n = r.range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    // Shows that the lower bound is really drawn, which the range checks alone would not.
    sawLow |= n == 0;
    const float f = r.range(0.9f, 1.1f);
    ASSERT_GE(f, 0.9f);
    ASSERT_LE(f, 1.1f);
  }
  EXPECT_TRUE(sawLow);
  // An empty integer range gives back its lower bound.
  EXPECT_EQ(r.range(4, 4), 4);
  // Equal seeds must give equal draws.
  Random a(9), b(9);
  EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

}  // namespace
}  // namespace cueless
