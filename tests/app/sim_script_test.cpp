#include <gtest/gtest.h>

#include <sstream>

#include "app/host/SimScript.h"

namespace cueless {
namespace {

SimScript parse(const std::string& text) {
  std::istringstream in(text);
  return parseSimScript(in, {"Demo", "UK8Ball"}, {0, 1});
}

TEST(SimScript, AcceptsEveryCommandOfTheContract) {
  const SimScript s = parse(R"(# a comment
load Demo
load 1

frames 3
seconds 0.5   # trailing comment
key space down
key w up
axis 0.5 -1
axis off
touch 0 began 10 20
tap pauseButton
hold joystick 0.5 -0.25
release joystick
dropdown camDistance 2
toggle music on
tilt 0 -0.5 -1
orientation portrait-upside-down
screen 1080 1920
pref set BestTimeUK8Ball float 12.5
pref set Sound int 1
pref delete Sound
pref clear
pref save
place RedBall#3 0 0 0
velocity PlayerBall 1 0 2
ads ready
ads none
dump
dump break-1.rest_2
)");
  EXPECT_TRUE(s.errors.empty()) << s.errors.front().line << ": " << s.errors.front().what;
  EXPECT_EQ(s.commands.size(), 28u);
  EXPECT_EQ(s.commands.front().line, 2);
}

TEST(SimScript, ReportsEveryBadLineWithItsNumber) {
  struct Case {
    std::string line;
    std::string fragment;
  };
  const Case cases[] = {
      {"jump", "unknown command 'jump'"},
      {"load Nowhere", "unknown scene 'Nowhere'"},
      {"load 9", "no scene has build index 9"},
      {"frames -1", "frame count"},
      {"frames 2.5", "frame count"},
      {"seconds x", "'x' is not a number"},
      {"key q down", "unknown key 'q'"},
      {"key w sideways", "down or up"},
      {"touch 0 tapped 1 2", "unknown touch phase"},
      {"touch 0 began 1", "ID PHASE X Y"},
      {"orientation sideways", "unknown orientation"},
      {"screen 0 100", "above 0"},
      {"pref set K double 1", "int or float"},
      {"pref set K int 1.5", "not an int"},
      {"place Red#x 0 0 0", "NAME or TAG#K"},
      {"ads maybe", "ready or none"},
      {"dump a b", "dump takes nothing or one label"},
      {"dump a/b", "dump label 'a/b'"},
      {"dump x#1", "dump label 'x#1'"},
      {"toggle x maybe", "on or off"},
  };
  for (const Case& c : cases) {
    const SimScript s = parse("frames 1\n" + c.line + "\n");
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    EXPECT_EQ(s.errors[0].line, 2) << c.line;
    EXPECT_NE(s.errors[0].what.find(c.fragment), std::string::npos) << c.line << " -> " << s.errors[0].what;
  }
}

}  // namespace
}  // namespace cueless
