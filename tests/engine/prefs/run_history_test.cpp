// The run history's file: whole runs in order, each mode capped, damaged lines skipped and said
// once, and an erase that leaves an empty file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/prefs/FileRunHistory.h"
#include "fixtures/PrefsFiles.h"

namespace cueless {
namespace {

// Runs built with the same arguments are equal in every field, so a test can compare a stored run
// with a freshly built one. The default time, 61.37, has no exact binary form, so comparing it
// also tests how the number is written and read back.
RunRecord run(const std::string& mode, int score, float time = 61.37f) {
  RunRecord r;
  r.mode = mode;
  r.date = "2027-01-02T03:04:05Z";
  r.finalScore = score;
  r.time = time;
  r.fouls = 2;
  r.bestCombo = 6;
  r.shots = 19;
  r.medal = "silver";
  return r;
}

// Keeps the order of the runs, so one comparison checks which runs came back, how many and in what
// order.
std::vector<int> scores(const std::vector<RunRecord>& runs) {
  std::vector<int> out;
  for (const RunRecord& r : runs) out.push_back(r.finalScore);
  return out;
}

using RunHistoryFile = PrefsFile;

TEST_F(RunHistoryFile, KeepsEveryFieldOfEachModesRunsInOrderBesideThePreferences) {
  FileRunHistory history(FileRunHistory::besidePrefs(path));
  EXPECT_EQ(history.path(), (folder / "runs.jsonl").string());
  EXPECT_TRUE(history.runs("UK8Ball").empty());  // no file yet
  // With its date cleared, this run makes the history supply one when it is appended.
  RunRecord undated = run("UK8Ball", 30);
  undated.date.clear();
  history.append({run("UK8Ball", 10), run("US8Ball", 20, 0.1f)});
  history.append({undated});

  // A second object on the same path has only the file to read from, so these checks cover what
  // was saved and not what the first object remembers.
  const FileRunHistory reread(history.path());
  const std::vector<RunRecord> uk = reread.runs("UK8Ball");
  ASSERT_EQ(scores(uk), (std::vector<int>{10, 30}));
  EXPECT_EQ(uk[0], run("UK8Ball", 10));
  // The stamp depends on the clock, so only its length is compared with that of a full date.
  EXPECT_EQ(uk[1].date.size(), std::string("2027-01-02T03:04:05Z").size()) << "stamped: " << uk[1].date;
  ASSERT_EQ(reread.runs("US8Ball").size(), 1u);
  EXPECT_EQ(reread.runs("US8Ball")[0].time, 0.1f);  // the float as written
}

TEST_F(RunHistoryFile, KeepsTheLastRunsOfEachModeAlone) {
  FileRunHistory history(path);
  std::vector<RunRecord> runs;
  // Five more than the cap: scores 0 to 4 must drop out, leaving 5 as the oldest and many - 1 as
  // the newest.
  const int many = static_cast<int>(RunHistory::kRunsKeptPerMode) + 5;
  for (int k = 0; k < many; ++k) {
    runs.push_back(run("UK8Ball", k));
    // Puts a few runs of a second mode among the others. Its run 0 must survive although run 0 of
    // the first mode is dropped, because the cap counts each mode by itself. The expected 0, 200
    // and 400 hold only while the cap lies between 396 and 595.
    if (k % 200 == 0) runs.push_back(run("Ice", k));
  }
  history.append(runs);
  const std::vector<int> uk = scores(history.runs("UK8Ball"));
  ASSERT_EQ(uk.size(), RunHistory::kRunsKeptPerMode);
  EXPECT_EQ(uk.front(), 5);
  EXPECT_EQ(uk.back(), many - 1);
  EXPECT_EQ(scores(history.runs("Ice")), (std::vector<int>{0, 200, 400}));
  // The list is full, so one more run pushes out score 5 and 6 becomes the oldest. The new score
  // is the lowest of all, which shows that age decides and not score.
  history.append({run("UK8Ball", -1)});
  EXPECT_EQ(history.runs("UK8Ball").front().finalScore, 6);
}

TEST_F(RunHistoryFile, SkipsEachDamagedLineSaysItOnceAndWritesWithoutIt) {
  // Besides the torn line and the one without a medal, these cover an unknown medal, a negative
  // time, a score held as text, a score above the 32-bit limit of 2147483647, an empty mode, an
  // array in place of an object, and bytes that are not UTF-8.
  const std::vector<std::string> damaged = {
      R"({"mode":"UK8Ball","date":"d","score":5,"ti)",                                      // torn by a crash
      R"({"mode":"UK8Ball","date":"d","score":5,"time":1,"fouls":0,"combo":0,"shots":0})",  // no medal
      R"({"mode":"UK8Ball","date":"d","score":5,"time":1,"fouls":0,"combo":0,"shots":0,"medal":"tin"})",
      R"({"mode":"UK8Ball","date":"d","score":5,"time":-1,"fouls":0,"combo":0,"shots":0,"medal":"none"})",
      R"({"mode":"UK8Ball","date":"d","score":"5","time":1,"fouls":0,"combo":0,"shots":0,"medal":"none"})",
      R"({"mode":"UK8Ball","date":"d","score":9999999999,"time":1,"fouls":0,"combo":0,"shots":0,"medal":"none"})",
      R"({"mode":"","date":"d","score":5,"time":1,"fouls":0,"combo":0,"shots":0,"medal":"none"})",
      R"(["UK8Ball",5])",
      "\xff\xfe",
  };
  // Good lines stand on both sides of the damaged ones, so reading must carry on after a skip.
  std::string text = FileRunHistory::lineOf(run("UK8Ball", 1)) + "\n";
  for (const std::string& line : damaged) text += line + "\n";
  text += FileRunHistory::lineOf(run("UK8Ball", 2));  // the last line without its break still reads
  writeText(path, text);

  FileRunHistory history(path);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(scores(history.runs("UK8Ball")), (std::vector<int>{1, 2}));
  // The second read must give the same runs without reporting the lines again; the count below
  // covers both reads.
  EXPECT_EQ(scores(history.runs("UK8Ball")), (std::vector<int>{1, 2}));
  const std::string said = ::testing::internal::GetCapturedStderr();
  std::size_t lines = 0;
  for (std::size_t at = said.find("damaged line"); at != std::string::npos;
       at = said.find("damaged line", at + 1))
    ++lines;
  EXPECT_EQ(lines, damaged.size()) << said;

  ::testing::internal::CaptureStderr();
  // Adding a run rewrites the file: the damaged lines go, and the old last line gains the break it
  // lacked. The error output is captured here only to keep it out of the test log.
  history.append({run("UK8Ball", 3)});
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(readText(path), FileRunHistory::lineOf(run("UK8Ball", 1)) + "\n" +
                                FileRunHistory::lineOf(run("UK8Ball", 2)) + "\n" +
                                FileRunHistory::lineOf(run("UK8Ball", 3)) + "\n");
}

TEST_F(RunHistoryFile, AFileThatCannotBeReadIsNeverWrittenOverByARun) {
  // Opening a folder as a file fails whatever the user's rights, which removing read permission
  // would not ensure for root.
  fs::create_directory(path);  // a folder where the file should be
  writeText(fs::path(path) / "keep", "x");
  FileRunHistory history(path);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(history.runs("UK8Ball").empty());
  history.append({run("UK8Ball", 1)});
  history.append({run("UK8Ball", 2)});
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(readText(fs::path(path) / "keep"), "x");
  // Equal first and last positions mean at most one message. They are also equal when there is
  // none, so the next check is needed too.
  EXPECT_EQ(said.find("cannot be read"), said.rfind("cannot be read")) << "said once: " << said;
  EXPECT_NE(said.find("cannot be read"), std::string::npos) << said;
}

TEST_F(RunHistoryFile, TheFirstRunMakesTheDataFolder) {
  FileRunHistory history((folder / "share" / "cueless" / "runs.jsonl").string());
  history.append({run("UK8Ball", 1)});
  EXPECT_EQ(scores(FileRunHistory(history.path()).runs("UK8Ball")), (std::vector<int>{1}));
}

// Two games finishing levels at once: each adds its runs to what the file holds under the folder's
// lock, so neither writes back a file read before the other's run went in.
TEST_F(RunHistoryFile, TwoGamesAddingRunsAtOnceLoseNone) {
  // Stays below the cap on runs per mode, so a shorter list cannot be the cap's doing.
  constexpr int kEach = 150;
  // The child gets a copy of the stdio buffers, so text still waiting in them could be printed
  // twice.
  std::fflush(nullptr);
  const pid_t other = ::fork();
  if (other == 0) {
    FileRunHistory history(path);
    for (int i = 0; i < kEach; ++i) history.append({run("Ice", i)});
    // Ends the child here, without exit handlers or static destructors, so it never goes on to run
    // or report tests itself.
    std::_Exit(0);
  }
  FileRunHistory history(path);
  // The two processes write different modes, so the runs of each can be counted separately
  // afterwards.
  for (int i = 0; i < kEach; ++i) history.append({run("UK8Ball", i)});
  int status = 0;
  ::waitpid(other, &status, 0);
  // A child that failed would also leave runs missing, so its exit is checked before the counts.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(FileRunHistory(path).runs("UK8Ball").size(), static_cast<std::size_t>(kEach));
  EXPECT_EQ(FileRunHistory(path).runs("Ice").size(), static_cast<std::size_t>(kEach));
}

TEST_F(RunHistoryFile, ClearLeavesAnEmptyFile) {
  FileRunHistory history(path);
  history.append({run("UK8Ball", 1), run("Ice", 2)});
  int afterSaves = 0;
  // Set after the append, so the count holds only the save made by the erase.
  history.setAfterSave([&afterSaves] { ++afterSaves; });
  history.clear();
  EXPECT_EQ(readText(path), "");
  EXPECT_TRUE(FileRunHistory(path).runs("Ice").empty());
  EXPECT_EQ(afterSaves, 1);  // the browser keeps the emptied file too
}

}  // namespace
}  // namespace cueless
