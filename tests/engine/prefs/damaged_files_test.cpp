// Whatever is in the file, loading never crashes, a store that reads is never replaced by
// defaults, and one that does not is kept byte for byte under its own name.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>

#include "engine/prefs/FilePreferenceStore.h"
#include "fixtures/PrefsFiles.h"

namespace cueless {
namespace {

// Three floats and three ints, so the text carries a minus sign, a decimal point and exponents
// both ways for the byte changes to hit.
const PrefValues kStore{{"BestTimeUK8Ball", 31.25f},
                        {"FinishShotsUK8Ball", 12},
                        {"Sound", 1},
                        {"Tiny", 1e-8f},
                        {"Fouls", -3},
                        {"Big", 3.4e38f}};

enum class Outcome { Good, Damaged };

// Loads `text` from the file and checks the outcome; returns it.
Outcome loadAndCheck(const std::string& path, const std::string& text) {
  writeText(path, text);
  ::testing::internal::CaptureStderr();
  // The constructor does the loading and prints the report, which is why the capture surrounds
  // this line alone.
  FilePreferenceStore store(path);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // The parser decides which set of checks applies, so this function only proves that the store
  // agrees with it. Whether the verdict itself is right is for the callers, who compare the
  // returned outcome with the one they expect.
  const auto parsed = parsePrefsText(text);
  if (const auto* values = std::get_if<PrefValues>(&parsed)) {
    EXPECT_EQ(said, "");
    EXPECT_EQ(store.entries(), *values);
    EXPECT_EQ(readText(path), text);  // read, never rewritten
    EXPECT_FALSE(fs::exists(path + ".bad"));
    return Outcome::Good;
  }
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(readText(path + ".bad"), text);
  EXPECT_FALSE(fs::exists(path));
  // One newline means one report line, however the text is damaged.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(path + " is damaged"), std::string::npos) << said;
  // Clears the way for the next call: with this file still there, the next damaged text would go
  // to ".bad.2", and the check of ".bad" above would read the older one.
  fs::remove(path + ".bad");
  return Outcome::Damaged;
}

TEST_F(PrefsFile, EveryTruncationAndEverySingleByteChangeOfAStore) {
  const std::string good = prefsText(kStore);
  int cases = 0, stillGood = 0;
  // Returns false once an expectation has failed, so the ASSERT around it stops at the first bad
  // text and names its position instead of failing thousands of times.
  const auto check = [&](const std::string& text) {
    ++cases;
    stillGood += loadAndCheck(path, text) == Outcome::Good;
    return !::testing::Test::HasFailure();
  };
  // Stops one short of the full length; the whole text is checked at the end.
  for (std::size_t length = 0; length < good.size(); ++length)
    ASSERT_TRUE(check(good.substr(0, length))) << "cut at " << length;
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (int byte = 0; byte < 256; ++byte) {
      // The cast keeps the comparison within 0 to 255 where char is signed. Skipping the byte's
      // own value leaves 255 changes for each position.
      if (byte == static_cast<unsigned char>(good[at])) continue;
      std::string changed = good;
      changed[at] = static_cast<char>(byte);
      ASSERT_TRUE(check(changed)) << "byte " << at << " set to " << byte;
    }
  }
  ASSERT_EQ(loadAndCheck(path, good), Outcome::Good);
  EXPECT_EQ(FilePreferenceStore(path).entries(), kStore);
  // Some changes still make a store, such as 12 turned into 13, so the count is printed and not
  // fixed.
  std::cout << cases << " damaged files (" << good.size()
            << " truncations, the rest single-byte changes): " << stillGood
            << " still read as a store, the rest kept aside\n";
}

TEST_F(PrefsFile, OddNumbersKindsAndShapes) {
  struct Case {
    std::string text;
    Outcome outcome;
    std::optional<PrefValue> a;  // the value of "A" when it reads
  };
  const float max = std::numeric_limits<float>::max();
  // Limits are tried on both sides: 2147483647 is the largest int and reads, one more is damage. A
  // point or an exponent makes a float, so 1E+2 is 100.0f while -0 is the int 0. The rows with a
  // zero byte pass their length, 9 or 10, because a plain literal would end at that byte.
  const Case cases[] = {
      {R"({"A": NaN})", Outcome::Damaged, {}},
      {R"({"A": Infinity})", Outcome::Damaged, {}},
      {R"({"A": -Infinity})", Outcome::Damaged, {}},
      {R"({"A": 1e39})", Outcome::Damaged, {}},
      {R"({"A": -3.5e38})", Outcome::Damaged, {}},
      {R"({"A": 1e400})", Outcome::Damaged, {}},
      {R"({"A": 3.4028235e38})", Outcome::Good, max},
      {R"({"A": -3.4028235e38})", Outcome::Good, -max},
      {R"({"A": 1e-45})", Outcome::Good, 1e-45f},
      {R"({"A": 2147483647})", Outcome::Good, 2147483647},
      {R"({"A": -2147483648})", Outcome::Good, -2147483647 - 1},
      {R"({"A": 2147483648})", Outcome::Damaged, {}},
      {R"({"A": 1E+2})", Outcome::Good, 100.0f},
      {R"({"A": -0})", Outcome::Good, 0},
      {R"({"A": "1"})", Outcome::Damaged, {}},
      {R"({"A": true})", Outcome::Damaged, {}},
      {R"({"A": null})", Outcome::Damaged, {}},
      {R"({"A": [1]})", Outcome::Damaged, {}},
      {R"({"A": {"B": 1}})", Outcome::Damaged, {}},
      {R"({"A": 1, "A": 1})", Outcome::Damaged, {}},
      {R"({"A": 1, "B": 2, "A": 3})", Outcome::Damaged, {}},
      {R"({"A": 1,5})", Outcome::Damaged, {}},  // a decimal comma
      {R"({"A": 0x10})", Outcome::Damaged, {}},
      {R"({"A": 01})", Outcome::Damaged, {}},
      {R"({"A": +1})", Outcome::Damaged, {}},
      {R"({"A": .5})", Outcome::Damaged, {}},
      {R"({"A": 1.})", Outcome::Damaged, {}},
      {R"({"A": 1} x)", Outcome::Damaged, {}},
      {std::string("{\"A\": 1}\0", 9), Outcome::Damaged, {}},  // zeros a crash left at the end
      {std::string("{\"A\": \"\0\"}", 10), Outcome::Damaged, {}},
      {"{\"\xff\": 1}", Outcome::Damaged, {}},
      {"{\"A\": 1}\n\n", Outcome::Good, 1},
      {"\xEF\xBB\xBF{\"A\": 2}", Outcome::Good, 2},
      {"{}", Outcome::Good, {}},
      {" \n\t", Outcome::Damaged, {}},
      {std::string(100000, '['), Outcome::Damaged, {}},
      {"{\"A\": " + std::string(5000, '9') + ".5}", Outcome::Damaged, {}},
  };
  for (const Case& c : cases) {
    // Cut to 60 characters because one row is 100000 brackets long.
    SCOPED_TRACE(c.text.substr(0, 60));
    ASSERT_EQ(loadAndCheck(path, c.text), c.outcome);
    // "{}" reads well but has no "A", and at() would throw for it.
    if (c.outcome == Outcome::Good && c.a) {
      // Compares variants, so the kind must match too: an int 100 would not equal 100.0f.
      EXPECT_EQ(FilePreferenceStore(path).entries().at("A"), *c.a);
    }
  }
  // Under a comma-decimal locale the file still reads with its point, and a comma stays damage.
  CommaLocale comma(folder);
  EXPECT_EQ(loadAndCheck(path, R"({"A": 1.5, "B": 2.5e-3})"), Outcome::Good);
  EXPECT_EQ(FilePreferenceStore(path).getFloat("B"), 2.5e-3f);
  EXPECT_EQ(loadAndCheck(path, R"({"A": 1,5})"), Outcome::Damaged);
}

}  // namespace
}  // namespace cueless
