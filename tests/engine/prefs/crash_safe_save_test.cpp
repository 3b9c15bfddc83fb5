// A save stopped at any moment, by a seam at each step or by SIGKILL at random, leaves exactly the
// old store or the new one, and the next start leaves no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "engine/prefs/FilePreferenceStore.h"
#include "fixtures/PrefsFiles.h"

namespace cueless {
namespace {

// The store after `k` frames of play: a counter, a time and enough records to make the file long.
PrefValues storeAt(int k) {
  PrefValues values{{"Counter", k}, {"Time", 0.25f * static_cast<float>(k)}};
  for (int i = 0; i < 60; ++i) values["Record" + std::to_string(i)] = k % 2 ? i : -i;
  return values;
}

void fill(FilePreferenceStore& store, const PrefValues& values) {
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value))
      store.setInt(key, *i);
    else
      store.setFloat(key, std::get<float>(value));
  }
}

struct CrashSafeSave : PrefsFile {
  void SetUp() override {
    PrefsFile::SetUp();
    FilePreferenceStore old(path);
    fill(old, storeAt(0));
    ASSERT_TRUE(old.saveOrReport());
  }
};

TEST_F(CrashSafeSave, AKillAtEachStepLeavesTheOldStoreOrTheNew) {
  struct Case {
    SaveStep step;
    const char* name;
    int expected;  // the store found after the kill
  };
  const Case cases[] = {
      {SaveStep::TempOpened, "temporary file opened", 0},
      {SaveStep::HalfWritten, "half written", 0},
      {SaveStep::Written, "written, before its fsync", 0},
      {SaveStep::Flushed, "after its fsync, before the rename", 0},
      {SaveStep::Renamed, "after the rename, before the folder's fsync", 1},
      {SaveStep::FolderFlushed, "after the folder's fsync", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilePreferenceStore reset(path);
    fill(reset, storeAt(0));
    ASSERT_TRUE(reset.saveOrReport());

    const ChildResult child = inChild([&] {
      FilePreferenceStore store(path);
      fill(store, storeAt(1));
      store.setSaveSeam([&](SaveStep reached) {
        if (reached == c.step) ::raise(SIGKILL);
      });
      store.save();
      return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGKILL) << child.status;
    EXPECT_EQ(readText(path), prefsText(storeAt(c.expected)));
    EXPECT_EQ(FilePreferenceStore(path).entries(), storeAt(c.expected));
    EXPECT_EQ(folderNames(folder), std::vector<std::string>{"prefs.json"});
  }
}

// How many kills: 100 by default, CUELESS_SAVE_KILLS for a longer run.
int killCount() {
  const char* asked = std::getenv("CUELESS_SAVE_KILLS");
  return asked ? std::atoi(asked) : 100;
}

// Saves the store of each frame after the one found, for ever.
[[noreturn]] void saveEveryFrame(const std::string& path) {
  FilePreferenceStore store(path);
  for (int k = store.getInt("Counter") + 1;; ++k) {
    fill(store, storeAt(k));
    store.save();
  }
}

TEST_F(CrashSafeSave, KillsDuringAGameThatSavesEveryFrameLoseNothing) {
  const int kills = killCount();
  std::mt19937 random(15);
  std::uniform_int_distribution<int> delayMicros(0, 8000);
  int reached = 0, midSave = 0, whole = 0, tempsLeft = 0;
  for (int i = 0; i < kills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) saveEveryFrame(path);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);

    const std::string text = readText(path);
    const auto parsed = parsePrefsText(text);
    ASSERT_TRUE(std::holds_alternative<PrefValues>(parsed)) << text;
    const int k = std::get<int>(std::get<PrefValues>(parsed).at("Counter"));
    ASSERT_GE(k, reached);  // never an older store than the last one found
    EXPECT_EQ(text, prefsText(storeAt(k)));
    reached = k;
    midSave += folderNames(folder).size() > 1;
    const bool opensWhole = FilePreferenceStore(path).entries() == storeAt(k);  // the next start
    whole += opensWhole && text == prefsText(storeAt(k));
    tempsLeft += static_cast<int>(folderNames(folder).size()) - 1;
  }
  // The figures docs/RELIABILITY.md quotes.
  std::cout << kills << " kills, " << midSave << " of them in the middle of a save: " << whole
            << " stores found whole, " << tempsLeft << " temporary files left after the next start; "
            << reached << " saves completed\n";
  EXPECT_EQ(whole, kills);
  EXPECT_EQ(tempsLeft, 0);
}

}  // namespace
}  // namespace cueless
