#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Scene.h"
#include "core/Services.h"
#include "core/Wiring.h"
#include "fixtures/BareRuntime.h"

namespace cueless {
namespace {

using testing::BareRuntime;

struct Lines : Log {
  void write(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

// Requires two references; `lookUp` is found at onCreate, as a peer would be.
class Wired : public ComponentOf<Wired> {
 public:
  std::string_view typeName() const override { return "Wired"; }
  void onCreate() override {
    if (!lookUpName.empty()) lookUp = scene().find(lookUpName);
  }
  void visitFields(FieldVisitor& check) const override {
    check.require("lookUp", lookUp);
    check.require("given", given);
  }
  std::string lookUpName;
  const SceneObject* lookUp = nullptr;
  const SceneObject* given = nullptr;
};

// Makes copies of a template at its first frame, and sets a reference on each.
class Maker : public ComponentOf<Maker> {
 public:
  std::string_view typeName() const override { return "Maker"; }
  void onFirstFrame() override {
    for (int i = 0; i < 3; ++i) {
      Wired* w = scene().instantiate(*original, Vec3(0), identityQuat()).get<Wired>();
      w->given = &object();
    }
  }
  const SceneObject* original = nullptr;
};

struct WiringTest : ::testing::Test {
  BareRuntime rt;
  Lines log;
  WiringTest() { rt.services.log = &log; }
  // A live "Wired" object whose lookUp finds `lookUpName`; `given` set when asked.
  static Wired& wired(Scene& s, const std::string& name, const std::string& lookUpName, bool given) {
    SceneObject& o = s.create(name);
    Wired& w = o.add<Wired>();
    w.lookUpName = lookUpName;
    if (given) w.given = &o;
    return w;
  }
};

TEST_F(WiringTest, OneLinePerMissingReferenceNamingTypeObjectAndField) {
  rt.start([](Scene& s) {
    wired(s, "Complete", "Complete", true);
    wired(s, "HalfDone", "Complete", false);
  });
  rt.frames(3);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"wiring: Wired on \"HalfDone\": given is not set"}));
}

TEST_F(WiringTest, ASceneWithEverythingSetLogsNothing) {
  rt.start([](Scene& s) {
    wired(s, "A", "B", true);
    wired(s, "B", "A", true);
  });
  rt.frames(3);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(WiringTest, CopiesAreCheckedOnceAfterTheirMakerHasSetThem) {
  rt.start([](Scene& s) {
    SceneObject& ball = s.createTemplate("Ball");
    ball.add<Wired>().lookUpName = "Nowhere";  // a template is never checked itself
    s.create("Maker").add<Maker>().original = &ball;
  });
  EXPECT_TRUE(log.lines.empty());
  rt.frames(5);
  // Three copies miss the same reference; `given`, set after instantiate, is not reported.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"wiring: Wired on \"Ball\": lookUp is not set"}));
}

TEST_F(WiringTest, AComponentAddedToALiveObjectIsCheckedOnce) {
  Scene& s = rt.start([](Scene&) {});
  rt.frame();
  SceneObject& late = s.create("Late");
  late.add<Wired>().given = &late;
  rt.frames(3);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"wiring: Wired on \"Late\": lookUp is not set"}));
}

}  // namespace
}  // namespace cueless
