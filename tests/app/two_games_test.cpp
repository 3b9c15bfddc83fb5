// Two games on one preference file: each save merges under the folder's lock, so neither loses
// what the other saved, and a record both set keeps the better value.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/host/GameHost.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "fixtures/PrefsFiles.h"
#include "records/HighScores.h"

namespace cueless {
namespace {

struct TwoGames : PrefsFile {
  FilePreferenceStore open() const { return FilePreferenceStore(path, &HighScores::recordRule); }
  PrefValues onDisk() const { return FilePreferenceStore(path).entries(); }
};

void set(FilePreferenceStore& store, const std::string& key, PrefValue value) {
  if (const int* i = std::get_if<int>(&value)) return store.setInt(key, *i);
  store.setFloat(key, std::get<float>(value));
}

TEST_F(TwoGames, AKeyBothChangedKeepsTheBetterRecordOrTheLaterSetting) {
  struct Case {
    const char* key;
    PrefValue first, second;  // the first game's value (saved first), then the second's
    PrefValue kept;
  };
  const Case cases[] = {
      {"BestScoreUK8Ball", 250, 180, 250},         // higher
      {"BestScoreUK8Ball", 180, 250, 250},         //
      {"BestComboIce", 9, 4, 9},                   // higher
      {"BestTimeUS8Ball", 45.5f, 61.25f, 45.5f},   // shorter
      {"BestTime9Ball", 61.25f, 45.5f, 45.5f},     //
      {"FinishFoulsRivalReds", 1, 3, 1},           // fewer
      {"FinishShotsUK8Ball", 22, 17, 17},          // fewer
      {"MainMenuBestTime", 12.5f, 999.0f, 12.5f},  // shorter, over the default
      {"PlayerUnlockGold", 1, 0, 1},               // once set, set
      {"Sound", 0, 1, 1},                          // a setting: the later save
      {"CamDistance", 7.5f, 4.0f, 4.0f},           //
      {"BestScoreUK8Ball", 2.5f, 100, 100},        // a record not of its kind never wins
      {"FinishShotsUK8Ball", 20, 2.5f, 20},        //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::filesystem::remove(path);
    FilePreferenceStore first = open(), second = open();
    set(first, c.key, c.first);
    set(second, c.key, c.second);
    ASSERT_TRUE(first.saveOrReport());
    ASSERT_TRUE(second.saveOrReport());
    EXPECT_EQ(onDisk().at(c.key), c.kept);
    EXPECT_EQ(second.entries().at(c.key), c.kept);  // and the game saving last now holds it
  }
}

TEST_F(TwoGames, AKeyOnlyOneGameChangedTakesItsValueAndTheOthersKeepTheFiles) {
  {
    FilePreferenceStore start = open();
    start.setInt("BestScoreUK8Ball", 300);
    start.setInt("Sound", 1);
    start.setInt("Gone", 5);
    ASSERT_TRUE(start.saveOrReport());
  }
  FilePreferenceStore a = open(), b = open();
  a.setInt("BestScoreUK8Ball", 120);  // only here: no other game set it, so it is written as set
  a.deleteKey("Gone");
  b.setInt("Sound", 0);
  b.setFloat("CamDistance", 6.0f);
  ASSERT_TRUE(a.saveOrReport());
  ASSERT_TRUE(b.saveOrReport());
  const PrefValues expected{{"BestScoreUK8Ball", 120}, {"Sound", 0}, {"CamDistance", 6.0f}};
  EXPECT_EQ(onDisk(), expected);
  EXPECT_EQ(b.entries(), expected);
  b.setInt("Sound", 1);  // b's next save knows the file as it wrote it: nothing of a's comes back
  ASSERT_TRUE(b.saveOrReport());
  EXPECT_EQ(onDisk().at("BestScoreUK8Ball"), PrefValue(120));
  EXPECT_FALSE(onDisk().count("Gone"));
}

// A file removed or damaged by something else since the game read it: the game's whole view goes
// back (the damaged one set aside first), as before the merge; nothing the game holds is lost.
TEST_F(TwoGames, AFileGoneOrDamagedSinceTheStartGetsTheWholeStoreBack) {
  for (const char* since : {"gone", "damaged"}) {
    SCOPED_TRACE(since);
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeText(path, R"({"BestScoreUK8Ball": 240, "Sound": 1})");
    FilePreferenceStore store = open();
    std::string(since) == "gone" ? fs::remove(path) : (writeText(path, "{\"torn"), true);
    store.setInt("Sound", 0);
    const ChildResult child = inChild([&] { return store.saveOrReport() ? 0 : 1; });
    EXPECT_EQ(child.status, 0) << child.stderrText;
    EXPECT_EQ(onDisk(), (PrefValues{{"BestScoreUK8Ball", 240}, {"Sound", 0}}));
    EXPECT_EQ(fs::exists(path + ".bad"), std::string(since) == "damaged");
  }
}

// Two processes, each saving 300 records of its own as fast as it can, at the same time.
TEST_F(TwoGames, TwoProcessesSavingAtOnceLoseNothing) {
  constexpr int kRecords = 300;
  const auto game = [&](const std::string& name) {
    return [&, name] {
      FilePreferenceStore store = open();
      for (int i = 0; i < kRecords; ++i) {
        store.setInt(name + std::to_string(i), i);
        if (!store.saveOrReport()) return 1;
      }
      return 0;
    };
  };
  std::fflush(nullptr);
  const pid_t a = ::fork();
  if (a == 0) ::_exit(game("A")());
  const ChildResult b = inChild(game("B"));
  int statusA = 0;
  ::waitpid(a, &statusA, 0);
  ASSERT_EQ(statusA, 0);
  ASSERT_EQ(b.status, 0) << b.stderrText;
  const PrefValues disk = onDisk();
  EXPECT_EQ(disk.size(), 2u * kRecords);
  for (int i = 0; i < kRecords; ++i) {
    EXPECT_EQ(disk.at("A" + std::to_string(i)), PrefValue(i));
    EXPECT_EQ(disk.at("B" + std::to_string(i)), PrefValue(i));
  }
}

// A window left on the menu, a second game that sets a best score, then the window closed.
TEST_F(TwoGames, AWindowClosedAfterAnotherGameSetARecordKeepsIt) {
  HostOptions options;
  options.headless = true;
  options.prefsPath = path;
  GameHost window(options);
  ASSERT_TRUE(window.runtime().loadNow(0));  // the menu writes every record's default
  window.runtime().update(1.0 / 60);
  {
    FilePreferenceStore level = open();
    level.setInt("BestScoreUK8Ball", 240);
    level.setFloat("BestTimeUK8Ball", 52.5f);
    level.setInt("FinishShotsUK8Ball", 18);
    ASSERT_TRUE(level.saveOrReport());
  }
  window.prefs().setInt("Sound", 0);
  ASSERT_TRUE(window.prefs().saveOrReport());
  const PrefValues disk = onDisk();
  EXPECT_EQ(disk.at("BestScoreUK8Ball"), PrefValue(240));
  EXPECT_EQ(disk.at("BestTimeUK8Ball"), PrefValue(52.5f));
  EXPECT_EQ(disk.at("FinishShotsUK8Ball"), PrefValue(18));
  EXPECT_EQ(disk.at("Sound"), PrefValue(0));
}

// A record the file holds in a kind it cannot be read as reads as its default, which a new record
// beats; until one does, the file keeps the value as it was.
TEST_F(TwoGames, ARecordThatDoesNotConvertReadsAsItsDefault) {
  writeText(path, R"({"FinishShotsUK8Ball": 2.5, "BestTimeUK8Ball": 16777217, "BestScore9Ball": 1.5,
                      "Sound": 0.5})");
  const ChildResult child = inChild([&] {
    FilePreferenceStore store = open();
    const bool reads = store.getInt("FinishShotsUK8Ball") == 999 &&
                       store.getInt("FinishShotsUK8Ball") == 999 &&
                       store.getFloat("BestTimeUK8Ball") == 999.0f && store.getInt("BestScore9Ball") == 0 &&
                       store.getInt("Sound") == 0;
    store.setInt("Other", 1);
    if (!reads || !store.saveOrReport()) return 1;
    return FilePreferenceStore(path).entries().at("FinishShotsUK8Ball") == PrefValue(2.5f) ? 0 : 2;
  });
  EXPECT_EQ(child.status, 0) << child.stderrText;
  EXPECT_NE(child.stderrText.find("\"FinishShotsUK8Ball\" in the preference file " + path +
                                  " is 2.5, not a whole number in the int range; it reads as 999"),
            std::string::npos)
      << child.stderrText;
  EXPECT_NE(child.stderrText.find("\"BestTimeUK8Ball\""), std::string::npos);
  std::istringstream lines(child.stderrText);
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    count += line.find("FinishShotsUK8Ball") != std::string::npos;
  EXPECT_EQ(count, 1);  // said once

  FilePreferenceStore store = open();
  store.setInt("FinishShotsUK8Ball", 21);  // a finish in 21 shots is a record over the default
  ASSERT_TRUE(store.saveOrReport());
  EXPECT_EQ(onDisk().at("FinishShotsUK8Ball"), PrefValue(21));
  EXPECT_EQ(onDisk().at("BestTimeUK8Ball"), PrefValue(16777217));
}

}  // namespace
}  // namespace cueless
