/*
 * Sets int and float preferences, saves them and checks them mostly through a second store on the
 * same path, so that what is compared has passed through the file and not just through memory.
 * Tables of edge values feed one helper that sets them and another that checks the entries of a
 * store loaded later. Saves that must break off run in a child process under a small file size
 * limit, and the parent then inspects what is left on disk. Loading happens in the constructor, so
 * tests of its messages start capturing stderr before they make the store.
 */
#include "engine/prefs/FilePreferenceStore.h"

#include "fixtures/PrefsFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <locale>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace cueless {
namespace {

namespace fs = std::filesystem;

struct FloatCase {
  float value;
  const char* text;  // what the file must hold: the shortest text that reads back as the same float
};

// The rows cover the ends of the range and the forms of text. 1.0 and 999.0 keep their ".0",
// without which they would read back as ints; 16777216 is written with an exponent; -0.0 must keep
// its sign; 1e-45 is the smallest float above zero.
const FloatCase kFloats[] = {
    {0.1f, "0.1"},
    {1e-8f, "1e-08"},
    {3.4e38f, "3.4e+38"},
    {-0.0f, "-0.0"},
    {1.0f, "1.0"},
    {999.0f, "999.0"},
    {1e-45f, "1e-45"},
    {16777216.0f, "1.6777216e+07"},
    {std::numeric_limits<float>::max(), "3.4028235e+38"},
};

// INT_MAX and INT_MIN are the last values that fit: one step beyond either makes the file damaged,
// as kDamaged shows.
const int kInts[] = {0, 1, -1, 999, INT_MAX, INT_MIN};

std::string floatKey(std::size_t i) { return "Float" + std::to_string(i); }
std::string intKey(std::size_t i) { return "Int" + std::to_string(i); }

// Only sets the values; saving is left to the caller, who may add or delete keys first.
void storeCases(PreferenceStore& store) {
  for (std::size_t i = 0; i < std::size(kFloats); ++i) store.setFloat(floatKey(i), kFloats[i].value);
  for (std::size_t i = 0; i < std::size(kInts); ++i) store.setInt(intKey(i), kInts[i]);
}

// Every value reads back with its type and, for floats, bit for bit.
void expectCases(const PreferenceStore& store) {
  const auto entries = store.entries();
  // Exactly 9 floats and 6 ints, 15 entries. A test that adds a key of its own must delete it
  // before calling this.
  ASSERT_EQ(entries.size(), std::size(kFloats) + std::size(kInts));
  for (std::size_t i = 0; i < std::size(kFloats); ++i) {
    SCOPED_TRACE(kFloats[i].text);
    const PrefValue& value = entries.at(floatKey(i));
    // Checked with ASSERT because std::get on the other kind would throw.
    ASSERT_TRUE(std::holds_alternative<float>(value));
    // Compares bits because == takes -0.0f and 0.0f for equal, which would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(value)),
              std::bit_cast<std::uint32_t>(kFloats[i].value));
  }
  for (std::size_t i = 0; i < std::size(kInts); ++i) {
    const PrefValue& value = entries.at(intKey(i));
    ASSERT_TRUE(std::holds_alternative<int>(value));
    EXPECT_EQ(std::get<int>(value), kInts[i]);
  }
}

// The text of a key's value in the file, as written.
std::string rawValue(const std::string& text, const std::string& key) {
  // The closing quote keeps "Int1" from matching a longer key such as "Int10". The single space
  // after the colon is the store's own layout; text spaced otherwise is not found.
  const std::string lead = "\"" + key + "\": ";
  const std::size_t at = text.find(lead);
  if (at == std::string::npos) return "";
  const std::size_t from = at + lead.size();
  // The value ends at the first comma, line end or brace, so "Int3": 999, gives 999. That is
  // enough for numbers, but a string holding a comma would be cut.
  return text.substr(from, text.find_first_of(",\n}", from) - from);
}

TEST_F(PrefsFile, ValuesRoundTripWithTheirTypesAndShortestText) {
  FilePreferenceStore store(path);
  storeCases(store);
  ASSERT_TRUE(store.saveOrReport());

  expectCases(FilePreferenceStore(path));
  const std::string text = readText(path);
  // Parsed without the store's own reader, so a mistake shared by its writer and reader cannot
  // hide here.
  const nlohmann::json plain = nlohmann::json::parse(text);  // any reader sees the same types
  for (std::size_t i = 0; i < std::size(kFloats); ++i) {
    EXPECT_EQ(rawValue(text, floatKey(i)), kFloats[i].text);
    EXPECT_TRUE(plain.at(floatKey(i)).is_number_float()) << kFloats[i].text;
  }
  for (std::size_t i = 0; i < std::size(kInts); ++i) {
    EXPECT_EQ(rawValue(text, intKey(i)), std::to_string(kInts[i]));
    EXPECT_TRUE(plain.at(intKey(i)).is_number_integer());
  }
}

TEST_F(PrefsFile, CommaDecimalLocaleChangesNothing) {
  {
    // The block bounds the locale: the file is written and read under it here, then read again
    // after the block without it.
    CommaLocale comma(folder);
    if (!CommaLocale::commaInC()) std::cout << "no comma-decimal C locale to test with; C++ locale only\n";
    FilePreferenceStore store(path);
    storeCases(store);
    store.setFloat("Half", 0.5f);
    ASSERT_TRUE(store.saveOrReport());
    EXPECT_EQ(rawValue(readText(path), "Half"), "0.5");
    EXPECT_EQ(FilePreferenceStore(path).getFloat("Half"), 0.5f);
  }
  FilePreferenceStore back(path);
  // expectCases counts the entries, so the extra key has to go first.
  back.deleteKey("Half");
  expectCases(back);

  // The other direction: text written by hand with points is read under the comma locale, where
  // 1.5e3 must still be 1500.
  writeText(path, "{\"Quarter\": 0.25, \"Big\": 1.5e3}");
  CommaLocale comma(folder);
  FilePreferenceStore written(path);
  EXPECT_EQ(written.getFloat("Quarter"), 0.25f);
  EXPECT_EQ(written.getFloat("Big"), 1500.0f);
}

TEST_F(PrefsFile, TypesAreKeptApartAndReplaced) {
  FilePreferenceStore store(path);
  store.setFloat("F", 2.5f);
  store.setInt("I", 3);
  // A value set by the game answers only to its own kind. Even the int 3, which would convert
  // exactly, gives 0.0f through getFloat, the same answer as for an absent key.
  EXPECT_EQ(store.getInt("F"), 0);
  EXPECT_EQ(store.getFloat("I"), 0.0f);
  EXPECT_EQ(store.getInt("Absent"), 0);
  EXPECT_EQ(store.getFloat("Absent"), 0.0f);
  EXPECT_TRUE(store.hasKey("F"));
  EXPECT_FALSE(store.hasKey("Absent"));

  // Setting a key replaces its kind along with its value, so one name never holds both an int and
  // a float.
  store.setInt("F", 4);
  store.setFloat("I", 3.0f);
  ASSERT_TRUE(store.saveOrReport());
  FilePreferenceStore back(path);
  EXPECT_EQ(back.getInt("F"), 4);
  EXPECT_EQ(back.getFloat("I"), 3.0f);
  // The getters alone would not prove the kind, since a number loaded from a file may also be read
  // as the other kind when it converts exactly.
  EXPECT_TRUE(std::holds_alternative<int>(back.entries().at("F")));
  EXPECT_TRUE(std::holds_alternative<float>(back.entries().at("I")));
}

TEST_F(PrefsFile, DeleteKeyAndDeleteAllReachTheFile) {
  FilePreferenceStore store(path);
  storeCases(store);
  store.setInt("Gone", 1);
  store.deleteKey("Gone");
  EXPECT_FALSE(store.hasKey("Gone"));
  ASSERT_TRUE(store.saveOrReport());
  // The entry count in expectCases also proves that "Gone" did not reach the file.
  expectCases(FilePreferenceStore(path));

  store.deleteAll();
  EXPECT_FALSE(store.hasKey(intKey(0)));
  ASSERT_TRUE(store.saveOrReport());
  EXPECT_TRUE(FilePreferenceStore(path).entries().empty());
  // An emptied store is still written as a valid object, which the next start can load without
  // reporting damage.
  EXPECT_EQ(nlohmann::json::parse(readText(path)), nlohmann::json::object());
}

TEST_F(PrefsFile, MissingFileIsAnEmptyStoreAndSavingMakesItsFolders) {
  const std::string nested = (folder / "data" / "cueless" / "prefs.json").string();
  ::testing::internal::CaptureStderr();
  FilePreferenceStore store(nested);
  // A missing file is a normal first start, not damage, so nothing is said.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(store.entries().empty());
  EXPECT_FALSE(fs::exists(folder / "data"));  // loading writes nothing

  store.setInt("Sound", 1);
  ASSERT_TRUE(store.saveOrReport());
  EXPECT_EQ(FilePreferenceStore(nested).getInt("Sound"), 1);
  // The exact list of names also shows that the save left no temporary file behind.
  EXPECT_EQ(folderNames(folder / "data" / "cueless"), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsFile, NonFiniteFloatsAreLeftOutRatherThanDamagingTheFile) {
  FilePreferenceStore store(path);
  store.setInt("Keep", 1);
  // JSON has no way to write NaN or an infinity, and a file holding one would be set aside as
  // damaged at the next load, taking "Keep" with it. Leaving these keys out costs only the values
  // that could not be stored.
  store.setFloat("NaN", std::nanf(""));
  store.setFloat("Inf", -std::numeric_limits<float>::infinity());
  ASSERT_TRUE(store.saveOrReport());

  ::testing::internal::CaptureStderr();
  FilePreferenceStore back(path);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(back.getInt("Keep"), 1);
  EXPECT_FALSE(back.hasKey("NaN"));
  EXPECT_FALSE(back.hasKey("Inf"));
}

// Broken syntax, a top level that is not an object, values that are not numbers, and numbers out
// of range. One bad value condemns the whole file: in the row with "Good" and "Bad", the good
// entry is not loaded either.
const char* const kDamaged[] = {
    "",
    "{\"A\": 1",
    "not json",
    "[1, 2]",
    "7",
    "{\"A\": \"text\"}",
    "{\"A\": {}}",
    "{\"A\": [1]}",
    "{\"A\": true}",
    "{\"A\": null}",
    "{\"Good\": 1, \"Bad\": \"1\"}",
    "{\"A\": 2147483648}",
    "{\"A\": -2147483649}",
    "{\"A\": 1e39}",
};

TEST_F(PrefsFile, DamagedFileIsKeptAsideAndReportedOnce) {
  const std::string aside = path + ".bad";
  for (const char* damaged : kDamaged) {
    SCOPED_TRACE(damaged);
    writeText(path, damaged);
    ::testing::internal::CaptureStderr();
    FilePreferenceStore store(path);
    const std::string message = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(readText(aside), damaged);
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    // The space matters: the path is also the start of the name ending in ".bad", so without it
    // the message could pass by naming only the moved file.
    EXPECT_NE(message.find(path + " "), std::string::npos) << message;
    EXPECT_NE(message.find(aside), std::string::npos) << message;

    // Once the damaged file is out of the way, the store saves as usual. The next load must be
    // silent and must leave the kept file as it was.
    store.setInt("Fresh", 2);
    ASSERT_TRUE(store.saveOrReport());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(FilePreferenceStore(path).getInt("Fresh"), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(readText(aside), damaged);
    // Otherwise the next row's file would be kept under a numbered name and not under this one.
    fs::remove(aside);
  }
}

// Files may grow to `bytes` and no further: the write that would pass it kills the process with
// SIGXFSZ, or fails with EFBIG if that signal is ignored.
void limitFileSize(rlim_t bytes) {
  // SIGXFSZ dumps core by default; a limit of zero prevents that.
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  // Sets the hard limit as well as the soft one, and both hold for the whole process from then on.
  // Call this only in a child, or later tests could not write their files.
  const rlimit limit{bytes, bytes};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

constexpr rlim_t kFileLimit = 1024;

// A store whose file is far longer than the limit.
void fillBeyondLimit(PreferenceStore& store) {
  // 400 keys of at least 15 characters come to 6000 bytes before any value is counted, well past
  // the 1024 allowed. Key 10 holds 0.1f * 10, which rounds to exactly 1.0f; the failed write test
  // relies on that.
  for (int i = 0; i < 400; ++i) store.setFloat("LongishKeyName" + std::to_string(i), 0.1f * i);
}

// Starts each test with a good file already saved, so that a broken save has something to lose.
struct InterruptedSave : PrefsFile {
  void SetUp() override {
    PrefsFile::SetUp();
    FilePreferenceStore old(path);
    old.setInt("Old", 7);
    old.setFloat("Time", 12.25f);
    ASSERT_TRUE(old.saveOrReport());
  }
  void expectOldValues() {
    const std::map<std::string, PrefValue> old{{"Old", 7}, {"Time", 12.25f}};
    // Compares the whole map, so a single key from the interrupted save would fail it as surely as
    // a lost old one.
    EXPECT_EQ(FilePreferenceStore(path).entries(), old);
  }
};

TEST_F(InterruptedSave, KillMidWriteLeavesTheOldFileWhole) {
  const ChildResult child = inChild([&] {
    FilePreferenceStore store(path);
    fillBeyondLimit(store);
    limitFileSize(kFileLimit);
    // Must not return: the signal ends the child inside this call. If the limit did not bite, the
    // child exits with 0 and the parent's WIFSIGNALED check fails.
    store.save();
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(child.status)) << "the child was not killed: status " << child.status;
  ASSERT_EQ(WTERMSIG(child.status), SIGXFSZ);

  // The kill came while the temporary file was half written; the next start clears it away.
  bool torn = false;
  // Has to run before any store is made on this path, since loading removes the leftover file.
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // rfind from position 0 is a test for the prefix. A size of exactly 1024 shows that the write
    // was stopped by the limit and not before it began.
    if (name.rfind("prefs.json.tmp.", 0) == 0 && fs::file_size(entry.path()) == kFileLimit) torn = true;
  }
  EXPECT_TRUE(torn);
  // Makes a store, and thereby clears the temporary file; the check of the folder's names below
  // depends on this call coming first.
  expectOldValues();
  EXPECT_EQ(folderNames(folder), std::vector<std::string>{"prefs.json"});
}

TEST_F(InterruptedSave, FailedWriteKeepsTheOldFileAndIsReported) {
  const ChildResult child = inChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    FilePreferenceStore store(path);
    fillBeyondLimit(store);
    limitFileSize(kFileLimit);
    const bool saved = store.saveOrReport();
    // The failed save must leave both the new values and those loaded from the old file in memory,
    // so that a later save can still write them.
    const bool kept = store.getFloat("LongishKeyName10") == 1.0f && store.getInt("Old") == 7;
    // The verdict travels as the exit code, because an expectation that failed in the child would
    // not be counted in the parent.
    return !saved && kept ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(child.status)) << "status " << child.status;
  EXPECT_EQ(WEXITSTATUS(child.status), 0) << "the save claimed success or lost the values in memory";

  expectOldValues();
  EXPECT_EQ(folderNames(folder), std::vector<std::string>{"prefs.json"});  // no temporary file left
  const std::string& message = child.stderrText;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_NE(message.find("old file is kept"), std::string::npos) << message;
}

TEST_F(PrefsFile, SaveWhereNoFolderCanBeMadeFailsAndKeepsTheValues) {
  // A regular file stands where the path needs a folder, so the folder cannot be created, whatever
  // the user's rights.
  writeText(folder / "plain", "a file, not a folder");
  const std::string blocked = (folder / "plain" / "prefs.json").string();
  FilePreferenceStore store(blocked);
  store.setInt("Sound", 1);

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(store.saveOrReport());
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(message.find(blocked), std::string::npos) << message;
  EXPECT_EQ(store.getInt("Sound"), 1);
}

// The browser copies the store to lasting storage from this hook: it must see each written file,
// and a save that failed must not pass for a written one.
TEST_F(PrefsFile, TheAfterSaveHookSeesEachWrittenFileAndNoFailedSave) {
  FilePreferenceStore store(path);
  std::vector<std::string> seen;
  // Reads the file at the moment of the call, so each element shows what was on disk when the hook
  // ran. A hook called before the file was in place would record the older text.
  store.setAfterSave([&] { seen.push_back(readText(path)); });
  store.setInt("Sound", 1);
  ASSERT_TRUE(store.saveOrReport());
  store.setInt("Sound", 0);
  store.save();
  // Both saveOrReport and save call the hook, once each. ASSERT guards the indexing below.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find("\"Sound\": 1"), std::string::npos) << seen[0];
  EXPECT_NE(seen[1].find("\"Sound\": 0"), std::string::npos) << seen[1];

  writeText(folder / "plain", "a file, not a folder");
  FilePreferenceStore blocked((folder / "plain" / "prefs.json").string());
  bool called = false;
  blocked.setAfterSave([&] { called = true; });
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(blocked.saveOrReport());
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(called);
}

TEST(FilePreferenceStorePath, FollowsTheDataHomeThenHome) {
  struct Case {
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  // An absolute data home wins over HOME. A relative one is passed over, so "relative/data" with
  // /home/ann gives the path under /home/ann/.local/share, just as when the variable is unset.
  const Case cases[] = {
      {"/data", "/home/ann", "/data/cueless/prefs.json"},
      {nullptr, "/home/ann", "/home/ann/.local/share/cueless/prefs.json"},
      {"", "/home/ann", "/home/ann/.local/share/cueless/prefs.json"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/cueless/prefs.json"},
  };
  for (const Case& c : cases) {
    EnvVar dataHome("XDG_DATA_HOME", c.dataHome);
    EnvVar home("HOME", c.home);
    // A null pointer must not be streamed as text, hence the substitute for the unset case.
    EXPECT_EQ(FilePreferenceStore::defaultPath(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
  }
}

}  // namespace
}  // namespace cueless
