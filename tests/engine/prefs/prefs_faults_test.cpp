// Files that exist but are no store, values of the other kind, damaged files in a row, leftovers
// of killed saves and linked files: nothing the player had is lost or saved over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/prefs/FilePreferenceStore.h"
#include "fixtures/PrefsFiles.h"

namespace cueless {
namespace {

std::size_t lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// A store made while stderr is captured, with what it said.
struct Loaded {
  std::unique_ptr<FilePreferenceStore> store;
  std::string said;
};

Loaded loadCapturing(const std::string& path) {
  ::testing::internal::CaptureStderr();
  auto store = std::make_unique<FilePreferenceStore>(path);
  return {std::move(store), ::testing::internal::GetCapturedStderr()};
}

// The store must start empty, say why in one line naming the file, refuse every save with one
// more line, and leave what is there alone.
void expectKeptAsFound(const std::string& path, const std::string& why) {
  Loaded loaded = loadCapturing(path);
  EXPECT_TRUE(loaded.store->entries().empty());
  EXPECT_EQ(lines(loaded.said), 1u) << loaded.said;
  EXPECT_NE(loaded.said.find(path + " cannot be read (" + why), std::string::npos) << loaded.said;
  loaded.store->setInt("Sound", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(loaded.store->saveOrReport());
  EXPECT_FALSE(loaded.store->saveOrReport());
  const std::string refused = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines(refused), 1u) << refused;
  EXPECT_NE(refused.find("not saving the preferences: " + path), std::string::npos) << refused;
  EXPECT_TRUE(loaded.store->anySaveFailed());
}

TEST_F(PrefsFile, AFolderOrAFifoAtThePathIsReportedAndLeftAlone) {
  fs::create_directory(path);
  writeText(fs::path(path) / "inside", "mine");
  expectKeptAsFound(path, "it is a folder");
  EXPECT_EQ(readText(fs::path(path) / "inside"), "mine");
  fs::remove_all(path);

  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  expectKeptAsFound(path, "it is not a regular file");  // and does not wait for a writer
  EXPECT_TRUE(fs::is_fifo(path));
}

TEST_F(PrefsFile, AFileThatCannotBeReadIsKeptAndNeverSavedOver) {
  const std::string records = "{\"BestTimeUK8Ball\": 31.5}";
  writeText(path, records);
  const ChildResult child = inChild([&] {
    // Root reads anything: the store then runs as nobody, for whom the folder is closed.
    if (::geteuid() == 0 && ::setuid(65534) != 0) return 2;
    if (::geteuid() != 0) ::chmod(path.c_str(), 0);
    FilePreferenceStore store(path);
    store.setFloat("BestTimeUK8Ball", 0.0f);
    return store.entries().size() == 1 && !store.saveOrReport() ? 0 : 1;
  });
  ::chmod(path.c_str(), 0600);
  ASSERT_TRUE(WIFEXITED(child.status)) << child.status;
  EXPECT_EQ(WEXITSTATUS(child.status), 0) << child.stderrText;
  EXPECT_NE(child.stderrText.find(path + " cannot be read (Permission denied)"), std::string::npos)
      << child.stderrText;
  EXPECT_NE(child.stderrText.find("not saving"), std::string::npos) << child.stderrText;
  EXPECT_EQ(readText(path), records);
}

TEST_F(PrefsFile, NumbersOfTheOtherKindReadWhenTheyConvertExactly) {
  writeText(path,
            R"({"BestTimeUK8Ball": 30, "FinishShotsUK8Ball": 5.0, "Half": 2.5, "Odd": 16777217,
                "Huge": 18446744073709551616, "Negative": -7.0, "Big": 2147483520.0})");
  Loaded loaded = loadCapturing(path);
  ASSERT_EQ(loaded.said, "");
  const FilePreferenceStore& store = *loaded.store;
  EXPECT_EQ(store.getFloat("BestTimeUK8Ball"), 30.0f);
  EXPECT_EQ(store.getInt("FinishShotsUK8Ball"), 5);
  EXPECT_EQ(store.getInt("Negative"), -7);
  EXPECT_EQ(store.getInt("Big"), 2147483520);
  EXPECT_EQ(store.getFloat("Huge"), 18446744073709551616.0f);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(store.getInt("Half"), 0);
  EXPECT_EQ(store.getInt("Half"), 0);
  EXPECT_EQ(store.getFloat("Odd"), 0.0f);
  EXPECT_EQ(store.getInt("Huge"), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines(said), 3u) << said;  // once for each key
  for (const char* key : {"\"Half\" in the preference file ", "\"Odd\"", "\"Huge\""})
    EXPECT_NE(said.find(key), std::string::npos) << said;
  EXPECT_NE(said.find(path), std::string::npos) << said;

  // The damaged values stay for the player to mend; a value the game sets keeps its kind.
  loaded.store->setInt("Set", 3);
  EXPECT_EQ(store.getFloat("Set"), 0.0f);
  ASSERT_TRUE(loaded.store->saveOrReport());
  const FilePreferenceStore back(path);
  EXPECT_EQ(back.entries().at("Half"), PrefValue(2.5f));
  EXPECT_EQ(back.entries().at("Odd"), PrefValue(16777217));
}

TEST_F(PrefsFile, EveryDamagedFileIsKeptUnderItsOwnName) {
  const std::vector<std::string> damaged{"{", "[]", "{\"A\": 1, \"A\": 2}", "nul"};
  std::vector<std::string> expected{"prefs.json"};
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    writeText(path, damaged[i]);
    const std::string aside = i == 0 ? "prefs.json.bad" : "prefs.json.bad." + std::to_string(i + 1);
    Loaded loaded = loadCapturing(path);
    EXPECT_NE(loaded.said.find(aside), std::string::npos) << loaded.said;
    loaded.store->setInt("Fresh", 1);
    ASSERT_TRUE(loaded.store->saveOrReport());
    expected.push_back(aside);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folderNames(folder), expected);
  EXPECT_EQ(readText(folder / "prefs.json.bad"), damaged[0]);
  EXPECT_EQ(readText(folder / "prefs.json.bad.3"), damaged[2]);
}

TEST_F(PrefsFile, ADamagedFileThatCannotBeMovedAsideIsNeverSavedOver) {
  writeText(path, "{\"A\":");
  ::chmod(path.c_str(), 0644);
  ::chmod(folder.c_str(), 0755);
  const ChildResult child = inChild([&] {
    // A folder the store may read but not change (root changes any: it runs as nobody then).
    if (::geteuid() == 0 && ::setuid(65534) != 0) return 2;
    if (::geteuid() != 0) ::chmod(folder.c_str(), 0555);
    FilePreferenceStore store(path);
    store.setInt("A", 1);
    return store.entries().size() == 1 && !store.saveOrReport() ? 0 : 1;
  });
  ::chmod(folder.c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(child.status)) << child.status;
  EXPECT_EQ(WEXITSTATUS(child.status), 0) << child.stderrText;
  EXPECT_NE(child.stderrText.find("cannot be moved to " + path + ".bad"), std::string::npos)
      << child.stderrText;
  EXPECT_EQ(readText(path), "{\"A\":");
}

TEST_F(PrefsFile, TheNextStartRemovesOnlyTheTemporariesOfKilledSaves) {
  writeText(path, "{\"A\": 1}");
  const std::vector<std::string> stale{"prefs.json.tmp.a1B2c3", "prefs.json.tmp.XXXXXX"};
  const std::vector<std::string> foreign{"prefs.json.tmp.short", "other.json.tmp.a1B2c3", "prefs.json.bad",
                                         "prefs.json.tmp.a1B2c3d"};
  for (const auto& name : stale) writeText(folder / name, std::string(1000, 'x'));
  for (const auto& name : foreign) writeText(folder / name, "keep");
  fs::create_directory(folder / "prefs.json.tmp.folder");

  EXPECT_EQ(FilePreferenceStore(path).getInt("A"), 1);
  std::vector<std::string> left = foreign;
  left.push_back("prefs.json");
  left.push_back("prefs.json.tmp.folder");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(folderNames(folder), left);
}

TEST_F(PrefsFile, ALinkedFileIsSavedThroughTheLink) {
  fs::create_directory(folder / "real");
  const fs::path target = folder / "real" / "store.json";
  writeText(target, "{\"A\": 1}");
  fs::create_symlink("real/store.json", path);  // relative to the link's folder
  FilePreferenceStore store(path);
  EXPECT_EQ(store.getInt("A"), 1);
  store.setInt("A", 2);
  ASSERT_TRUE(store.saveOrReport());
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(FilePreferenceStore(target.string()).getInt("A"), 2);
  EXPECT_EQ(folderNames(folder / "real"), std::vector<std::string>{"store.json"});

  // A link to a file not made yet makes it.
  fs::remove(target);
  store.setInt("A", 3);
  ASSERT_TRUE(store.saveOrReport());
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(FilePreferenceStore(path).getInt("A"), 3);
}

TEST_F(PrefsFile, AKeyThatIsNotUtf8StillSaves) {
  FilePreferenceStore store(path);
  store.setInt("\xff", 1);
  store.setInt("Kept", 2);
  ASSERT_TRUE(store.saveOrReport());
  EXPECT_EQ(FilePreferenceStore(path).getInt("Kept"), 2);
}

}  // namespace
}  // namespace cueless
