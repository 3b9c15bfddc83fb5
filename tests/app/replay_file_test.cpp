// Replay files from the outside: what is read of a file that is no replay, or asks for more than
// it holds, and how a replay is written over an older one.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <sstream>

#include "app/host/Replay.h"
#include "fixtures/PrefsFiles.h"

namespace cueless {
namespace {

std::string text(const Replay& r) {
  std::ostringstream out;
  writeReplay(r, out);
  return out.str();
}

Replay framesOf(std::size_t count) {
  Replay r;
  r.runs = {{ReplayFrame{}, count}};
  r.addSteps(1, count);
  r.frames = count;
  return r;
}

// The peak resident set of this process so far, in KiB.
long peakKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Every kind of path a player may hand --replay: each is refused at once with its reason, reads
// no more than its header says, and nothing blocks.
TEST_F(PrefsFile, AReplayFileIsReadOnlyAsFarAsItsHeaderSays) {
  constexpr std::size_t kGigabyte = std::size_t{1} << 30;
  const std::string good = text(framesOf(3));
  std::string wrongSize = good;
  wrongSize.replace(wrongSize.find("body "), std::string("body ").size() + 1, "body 9");
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    std::string reason;  // "" when it reads
  };
  const Case cases[] = {
      {"a replay", [&](const std::string& p) { writeText(p, good); }, ""},
      {"no file", [](const std::string&) {}, "No such file or directory"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "it is a folder"},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "it is not a regular file"},
      {"/dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       "it is not a regular file"},
      {"a gigabyte of nothing",  // sparse: it costs the disk nothing
       [](const std::string& p) { fs::resize_file((writeText(p, ""), p), kGigabyte); },
       "no replay of this game"},
      {"a replay with a gigabyte after it",
       [&](const std::string& p) { fs::resize_file((writeText(p, good), p), kGigabyte); },
       "it is 1073741824 bytes, and its header says " + std::to_string(good.size())},
      {"a header whose body size is not the file's", [&](const std::string& p) { writeText(p, wrongSize); },
       "bytes, and its header says"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = (folder / "replay").string();
    fs::remove_all(file);
    c.make(file);
    const long before = peakKiB();
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    const auto replay = readReplayFile(file, why);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_LT(peakKiB() - before, 16 * 1024) << "KiB more at the peak";
    EXPECT_EQ(replay.has_value(), c.reason.empty()) << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

// A sealed file of two lines asks for the most frames a replay holds: it reads in a moment, into
// one run, not ten million frames.
TEST(ReplayFile, RunsOfFramesStayRunsInMemory) {
  Replay r = framesOf(Replay::kMostFrames);
  r.runs[0].frame.touches.resize(1);  // as many touches as a replay holds
  const std::string file = text(r);
  ASSERT_LT(file.size(), 1024u);
  const long before = peakKiB();
  const auto start = std::chrono::steady_clock::now();
  std::string why;
  const auto back = readReplay(file, why);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_LT(peakKiB() - before, 1024) << "KiB more at the peak";
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->frames, Replay::kMostFrames);
  EXPECT_EQ(back->runs.size(), 1u);
}

// Where --record may and may not write, asked before the first frame.
TEST_F(PrefsFile, ARecordingPathIsCheckedBeforeTheRun) {
  fs::create_directory(folder / "sub");
  ::mkfifo((folder / "fifo").c_str(), 0600);
  writeText(folder / "old.rpl", "an older file");
  struct Case {
    std::string path, reason;  // "" when it may be written
  };
  const Case cases[] = {
      {(folder / "new.rpl").string(), ""},
      {(folder / "old.rpl").string(), ""},
      {(folder / "no/such/dir/r.rpl").string(), "No such file or directory"},
      {(folder / "sub").string(), "it is a folder"},
      {(folder / "fifo").string(), "it is not a regular file"},
      {"/proc/r.rpl", ""},  // the reason is the kernel's: checked below as any at all
      {"", "no file is named"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string why = replayPathProblem(c.path);
    if (c.path == "/proc/r.rpl") {
      EXPECT_FALSE(why.empty());
      continue;
    }
    EXPECT_EQ(why.empty(), c.reason.empty()) << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  EXPECT_EQ(folderNames(folder), (std::vector<std::string>{"fifo", "old.rpl", "sub"})) << "no file left";
}

// A replay written over an older one on a disk with no room (here a file size limit) leaves the
// older one whole, and no temporary file beside it.
TEST_F(PrefsFile, AReplayThatCannotBeWrittenLeavesTheOlderOneWhole) {
  const std::string path = (folder / "run.rpl").string();
  const std::string older = text(framesOf(5));
  ASSERT_EQ(writeReplayFile(path, framesOf(5)), "");
  ASSERT_EQ(readText(path), older);
  Replay longer;
  for (int i = 0; i < 2000; ++i) {
    longer.runs.push_back({ReplayFrame{}, 1});
    longer.runs.back().frame.horizontal = static_cast<float>(i) / 2000;
  }
  longer.frames = longer.runs.size();
  longer.addSteps(1, longer.frames);
  const ChildResult child = inChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string why = writeReplayFile(path, longer);
    std::fprintf(stderr, "%s", why.c_str());
    return why.empty() ? 1 : 0;
  });
  EXPECT_EQ(child.status, 0);
  EXPECT_NE(child.stderrText.find("an older file there is kept"), std::string::npos) << child.stderrText;
  EXPECT_EQ(readText(path), older);
  EXPECT_EQ(folderNames(folder), std::vector<std::string>{"run.rpl"});
  ASSERT_EQ(writeReplayFile(path, longer), "");
  std::string why;
  EXPECT_TRUE(readReplayFile(path, why)) << why;
}

}  // namespace
}  // namespace cueless
