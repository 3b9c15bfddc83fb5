/*
 * Tests how the window's size and fullscreen flag are kept between runs and how a start picks
 * them. The WindowMemoryTest cases work on real files in the fixture's folder: a state is saved
 * and loaded back, then damaged files and an unwritable path must give an empty result or false,
 * with a message on stderr. The StartingWindow case touches no file: it parses made-up command
 * lines and merges each with a kept state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/desktop/DesktopOptions.h"
#include "app/desktop/WindowMemory.h"
#include "fixtures/PrefsFiles.h"

namespace cueless {
namespace {

using WindowMemoryTest = PrefsFile;

TEST_F(WindowMemoryTest, KeepsTheWindowBesideThePreferencesAndReadsItBack) {
  const WindowMemory memory = WindowMemory::besidePrefs(path);
  EXPECT_EQ(memory.path(), (folder / "window.json").string());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(memory.load(), std::nullopt) << "no file yet";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a first start is no fault";

  // The second save lands on the first one's file, so a stale 900 by 500 would show. Between them
  // the two states cover both fullscreen values and the extreme sides 1 and kLargestSide.
  for (const WindowState state : {WindowState{900, 500, false}, WindowState{1, kLargestSide, true}}) {
    ASSERT_TRUE(memory.save(state));
    EXPECT_EQ(memory.load(), state);
  }
  EXPECT_EQ(folderNames(folder), std::vector<std::string>{"window.json"}) << "no temporary file left";
}

TEST_F(WindowMemoryTest, ADamagedFileIsSaidAndCountsAsNone) {
  const WindowMemory memory = WindowMemory::besidePrefs(path);
  // Each text fails for its own reason, among them a missing field, a side of zero or below, a
  // side one past 16384, a number too big for 32 bits, and a fraction, string or number where
  // another type belongs.
  const char* damaged[] = {
      "",
      "not json",
      "[900, 500, false]",
      R"({"width": 900, "height": 500})",
      R"({"width": 0, "height": 500, "fullscreen": false})",
      R"({"width": 900, "height": -5, "fullscreen": false})",
      R"({"width": 16385, "height": 500, "fullscreen": false})",
      R"({"width": 99999999999, "height": 500, "fullscreen": false})",
      R"({"width": 900.5, "height": 500, "fullscreen": false})",
      R"({"width": "900", "height": 500, "fullscreen": false})",
      R"({"width": 900, "height": 500, "fullscreen": 1})",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    writeText(memory.path(), text);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(memory.load(), std::nullopt);
    // Fetching the captured text also ends the capture, so every round starts a new one before its
    // load.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(memory.path()), std::string::npos);
  }
  // Not a file at all: read as none, never waited on.
  fs::remove(memory.path());
  fs::create_directory(memory.path());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(memory.load(), std::nullopt);
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
}

// The folder cannot be made: a file stands where it would be.
TEST_F(WindowMemoryTest, AFailedSaveIsSaid) {
  writeText(folder / "blocker", "");
  const WindowMemory memory((folder / "blocker" / "window.json").string());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(memory.save({640, 400, true}));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(memory.path()), std::string::npos);
}

// The command line's word where it gave one, else the window as it was left, else the defaults.
TEST(StartingWindow, TheCommandLineOverridesWhatWasKept) {
  struct Case {
    std::vector<std::string> args;
    std::optional<WindowState> kept;
    WindowState start;
  };
  const WindowState kept{900, 500, true};
  // Size and fullscreen are settled separately: "--size 640x400" over a kept 900 by 500 fullscreen
  // window gives 640 by 400, still fullscreen.
  const Case cases[] = {
      {{}, std::nullopt, {1280, 720, false}},
      {{"--fullscreen"}, std::nullopt, {1280, 720, true}},
      {{}, kept, kept},
      {{"--scene", "UK8Ball"}, kept, kept},
      {{"--size", "640x400"}, kept, {640, 400, true}},
      {{"--windowed"}, kept, {900, 500, false}},
      {{"--fullscreen"}, WindowState{900, 500, false}, {900, 500, true}},
      {{"--size", "640x400", "--windowed"}, kept, {640, 400, false}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words{"cueless"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so words must be complete before this loop
    // and outlive the parse.
    for (std::string& w : words) argv.push_back(w.data());
    const ParsedCommandLine parsed = parseDesktopOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(parsed.options) << words.size();
    EXPECT_EQ(startingWindow(*parsed.options, c.kept), c.start) << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace cueless
