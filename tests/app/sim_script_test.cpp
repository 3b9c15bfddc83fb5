/*
 * Checks the script parser alone, without a host or a game. Text goes in with a fixed set of scene
 * names and build indices, and out come the commands and the errors, each with its line number.
 * One test takes well-formed lines, one the largest values accepted, and one feeds in bad lines
 * singly and looks for a telling part of the message.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/host/SimScript.h"

namespace cueless {
namespace {

// Scenes outside these two names and indices 0 and 1 are unknown here, which the load cases among
// the bad lines depend on.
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
autopilot on
autopilot off
)");
  // The message after << is evaluated only on failure, so front() is not called on an empty list
  // when the test passes.
  EXPECT_TRUE(s.errors.empty()) << s.errors.front().line << ": " << s.errors.front().what;
  EXPECT_EQ(s.commands.size(), 30u);
  EXPECT_EQ(s.commands.front().line, 2);
}

TEST(SimScript, AcceptsTheLargestValuesItHolds) {
  // 3.4028235e38 rounds to the largest finite float, while 3.4028236e38, refused in the next test,
  // rounds to infinity. The accented key mixes UTF-8 characters of two, three and four bytes.
  const SimScript s = parse(R"(frames 1000000000
seconds 1000000
touch 2147483647 began 3.4028235e38 -3.4028235e38
pref set Max float 3.4028235e38
pref set Min int -2147483648
pref set Déjà€𝄞 int 1
dropdown x 2147483647
screen 99999 99999
)");
  EXPECT_TRUE(s.errors.empty()) << s.errors.front().line << ": " << s.errors.front().what;
  EXPECT_EQ(s.commands.size(), 8u);
}

TEST(SimScript, ReportsEveryBadLineWithItsNumber) {
  struct Case {
    std::string line;
    std::string fragment;
  };
  // Fragments are matched as substrings, so the rest of a message may change freely. The byte
  // escapes are malformed UTF-8 on purpose.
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
      {"autopilot", "autopilot takes on or off"},
      {"autopilot on now", "autopilot takes on or off"},
      {"away now", "away takes nothing"},
      {"dump a b", "dump takes nothing or one label"},
      {"dump a/b", "dump label 'a/b'"},
      {"dump x#1", "dump label 'x#1'"},
      {"toggle x maybe", "on or off"},
      // Counts and values past what the runner holds them in: never wrapped or made infinite.
      {"frames 9223372036854775807", "from 0 to 1000000000"},
      {"frames 1000000001", "from 0 to 1000000000"},
      {"seconds 1e308", "beyond the float range"},
      {"seconds 1000001", "at most 1000000"},
      {"touch 0 began 1e39 0", "'1e39' is beyond the float range"},
      {"touch 2147483648 began 1 1", "touch id"},
      {"tilt 0 -3.5e38 0", "beyond the float range"},
      {"axis 1e39 0", "beyond the float range"},
      {"hold joystick 0 -1e39", "beyond the float range"},
      {"place Ball 0 1e300 0", "beyond the float range"},
      {"pref set X float 1e39", "'1e39' is beyond the float range"},
      {"pref set X float -1e39", "beyond the float range"},
      {"pref set X float 3.4028236e38", "beyond the float range"},  // rounds to infinity
      {"pref set X int 2147483648", "not an int"},
      {"dropdown x -1", "dropdown index must be a whole number from 0"},
      {"dropdown x 99999999999", "dropdown index must be a whole number from 0"},
      {"screen 100000 10", "at most 99999"},
      {"pref set \xff int 1", "UTF-8"},
      {"pref set K\xc0\x80 int 1", "UTF-8"},      // an overlong NUL
      {"pref delete \xed\xa0\x80", "UTF-8"},      // a surrogate
      {"pref delete \xf4\x90\x80\x80", "UTF-8"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    const SimScript s = parse("frames 1\n" + c.line + "\n");
    // Exactly one error is required, so a bad line may not be reported twice. It is an ASSERT
    // because errors[0] is read next, and a failure here skips the remaining cases.
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    EXPECT_EQ(s.errors[0].line, 2) << c.line;
    EXPECT_NE(s.errors[0].what.find(c.fragment), std::string::npos) << c.line << " -> " << s.errors[0].what;
  }
}

}  // namespace
}  // namespace cueless
