// The browser build's float text, held against the desktop's std::to_chars and std::from_chars:
// the preference file, replays and scripts must read and write the same values in both.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>

#include "app/web/FloatCharconv.h"

namespace cueless {
namespace {

// The significant digits of a number's text: no sign, point, exponent or outer zeros.
std::string digitsOf(const std::string& text) {
  std::string digits;
  // Only the part before the exponent counts, so 100000 and 1e+05 both give "1".
  for (char c : text.substr(0, text.find_first_of("eE"))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // Zero ends up as an empty string: this erase takes everything, and the next one then starts at
  // npos + 1, which is 0.
  digits.erase(0, digits.find_first_not_of('0'));
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

template <typename Float>
void expectShortestRoundTrip(Float value) {
  char ours[64], theirs[64];
  const auto written = floatText::toChars(ours, ours + sizeof ours, value);
  ASSERT_EQ(written.ec, std::errc{});
  const std::string text(ours, written.ptr);
  Float back = 0;
  const auto read = floatText::fromChars(text.data(), text.data() + text.size(), back);
  ASSERT_EQ(read.ec, std::errc{}) << text;
  EXPECT_EQ(read.ptr, text.data() + text.size()) << text;
  using Bits = std::conditional_t<sizeof(Float) == 4, std::uint32_t, std::uint64_t>;
  // Comparing bits rather than values tells -0 from 0, which == would call equal.
  EXPECT_EQ(std::bit_cast<Bits>(back), std::bit_cast<Bits>(value)) << text;
  // Scientific form writes just the shortest digits. The two texts may still place the point
  // differently, hence the comparison of digits alone.
  const auto end = std::to_chars(theirs, theirs + sizeof theirs, value, std::chars_format::scientific).ptr;
  EXPECT_EQ(digitsOf(text), digitsOf(std::string(theirs, end)))
      << text << " against " << std::string(theirs, end);
}

TEST(FloatText, FloatsAndDoublesWriteTheShortestTextThatReadsBack) {
  for (float v :
       {0.0f, -0.0f, 1.0f, 0.1f, 1e-45f, 1.17549435e-38f, 3.4028235e38f, 16777217.0f, 100000.0f, 31.5f})
    expectShortestRoundTrip(v);
  for (double v : {0.1, 1e-320, 1.7976931348623157e308, 2.0 / 3.0}) expectShortestRoundTrip(v);
  // A stride through every finite float's bit pattern, and through the doubles' exponents.
  for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 65521) {
    // About 65,550 patterns are tried. The counter has 64 bits because a 32-bit one would wrap
    // before reaching 2^32 and never end the loop.
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (std::isfinite(v)) expectShortestRoundTrip(v);
  }
  // 0x7ff << 52 is the pattern of infinity, so everything below it is finite. The stride lands
  // about five times in each exponent.
  for (std::uint64_t bits = 1; bits < (0x7ffull << 52); bits += 0x0003'1415'9265'3589ull)
    expectShortestRoundTrip(std::bit_cast<double>(bits));
}

TEST(FloatText, ReadsWhatTheStandardReadsAndRefusesWhatItRefuses) {
  const char* inputs[] = {"",      "-",      "+1",     " 1",  "0x10",      "abc", ".",
                          "1",     "-0",     "1.5xyz", "2e",  "1e-3",      ".25", "-7.",
                          "1e999", "-1e999", "1e-999", "inf", "-infinity", "nan", "1e-40"};
  for (const char* input : inputs) {
    const std::string text(input);
    const char* first = text.data();
    const char* last = first + text.size();
    float ours = 42, theirs = 42;
    const auto a = floatText::fromChars(first, last, ours);
    const auto b = std::from_chars(first, last, theirs);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    // The stopping point must agree too, on failure as well: "1.5xyz" stops after 3 characters,
    // "+1" is refused at 0.
    EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
    // NaN is left out because its bits may differ between the two readers. After an error the
    // value isn't compared.
    if (a.ec == std::errc{} && !std::isnan(theirs)) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(ours), std::bit_cast<std::uint32_t>(theirs))
          << '"' << text << '"';
    }
  }
}

TEST(FloatText, ATooSmallBufferIsRefused) {
  char tiny[3];
  // 0.125 needs three digits plus a point or an exponent, so no form of it fits in three
  // characters.
  const auto result = floatText::toChars(tiny, tiny + sizeof tiny, 0.125f);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace cueless
