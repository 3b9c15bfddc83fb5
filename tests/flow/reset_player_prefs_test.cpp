/*
 * Runs each of two reset handlers, on GameController and on HighScores, against a real preference
 * file and checks that the store, the run history and the file on disk all end up empty. The
 * parameter carries the handler as a callable, so one test body serves both. The proof of the disk
 * write is a second store opened on the same path while the first is still alive.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/prefs/FilePreferenceStore.h"
#include "fixtures/LevelScene.h"

namespace cueless {
namespace {

namespace fs = std::filesystem;
using testing::LevelFixture;

// A preference file of its own, removed with the test.
class PrefsFile {
 public:
  PrefsFile() {
    std::string name = (fs::temp_directory_path() / "cueless-reset-test-XXXXXX").string();
    // mkdtemp writes the unique name into the string in place. folder_ is set only if that
    // succeeds, so an empty folder_ is the failure that ready() reports.
    if (::mkdtemp(name.data())) folder_ = name;
  }
  ~PrefsFile() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test run.
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;
  bool ready() const { return !folder_.empty(); }
  std::string path() const { return folder_ + "/prefs.json"; }

 private:
  std::string folder_;
};

struct EraseCase {
  const char* who;
  std::function<void(LevelFixture&)> erase;
};

class ErasingEverything : public ::testing::TestWithParam<EraseCase> {};

// Both reset buttons save the emptied store: a kill straight after the erase
// must not bring the old records back at the next start.
TEST_P(ErasingEverything, LeavesAnEmptyFileAtOnce) {
  PrefsFile file;
  ASSERT_TRUE(file.ready());
  LevelFixture level;
  FilePreferenceStore store(file.path());
  level.engine.services.prefs = &store;
  level.load("UK8Ball");
  level.engine.frame();
  store.setFloat("BestTimeUK8Ball", 42.5f);
  store.setInt("BestScoreUK8Ball", 250);
  store.setInt("PlayerUnlockGold", 1);
  // Puts the three records on disk first, so an erase that cleared only memory would still leave
  // them for the second store to find.
  store.save();
  RunRecord run;
  run.mode = "UK8Ball";
  level.engine.history.append({run});

  GetParam().erase(level);
  EXPECT_TRUE(store.entries().empty());
  EXPECT_TRUE(level.engine.history.all.empty()) << GetParam().who;
  FilePreferenceStore afterAKill(file.path());
  EXPECT_TRUE(afterAKill.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ErasingEverything,
    ::testing::Values(
        EraseCase{"GameController", [](LevelFixture& l) { l.get<GameController>().ResetPlayerPrefs(); }},
        EraseCase{"HighScores", [](LevelFixture& l) { l.get<HighScores>().ResetPlayerPrefs(); }}),
    [](const ::testing::TestParamInfo<EraseCase>& info) { return std::string(info.param.who); });

}  // namespace
}  // namespace cueless
