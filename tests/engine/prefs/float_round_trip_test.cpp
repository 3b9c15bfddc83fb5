// Every finite 32-bit float survives a save and a load bit for bit, in any locale. The quick run
// takes a stride through the 2^32 patterns; CUELESS_FLOAT_SWEEP=full takes every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "engine/prefs/FilePreferenceStore.h"
#include "fixtures/PrefsFiles.h"

namespace cueless {
namespace {

constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
constexpr std::uint64_t kBatch = 1 << 16;

std::string keyOf(std::uint32_t bits) {
  char key[16];
  std::snprintf(key, sizeof key, "x%08x", bits);
  return key;
}

// The finite floats among `count` patterns from `first`, `stride` apart.
PrefValues batch(std::uint64_t first, std::uint64_t count, std::uint64_t stride) {
  PrefValues values;
  for (std::uint64_t i = 0; i < count && first + i * stride < kPatterns; ++i) {
    const auto bits = static_cast<std::uint32_t>(first + i * stride);
    const float f = std::bit_cast<float>(bits);
    if (std::isfinite(f)) values.emplace(keyOf(bits), f);
  }
  return values;
}

// The keys whose float came back with other bits.
std::vector<std::string> changed(const PrefValues& sent, const PrefValues& back) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : sent) {
    const auto it = back.find(key);
    if (it == back.end() || !std::holds_alternative<float>(it->second) ||
        std::bit_cast<std::uint32_t>(std::get<float>(it->second)) !=
            std::bit_cast<std::uint32_t>(std::get<float>(value)))
      keys.push_back(key);
  }
  return keys;
}

// Through the file: set, save, load in a new store.
std::uint64_t sweepThroughFiles(const std::string& path, std::uint64_t stride) {
  std::uint64_t checked = 0;
  for (std::uint64_t first = 0; first < kPatterns; first += kBatch * stride) {
    const PrefValues sent = batch(first, kBatch, stride);
    FilePreferenceStore store(path);
    store.deleteAll();
    for (const auto& [key, value] : sent) store.setFloat(key, std::get<float>(value));
    EXPECT_TRUE(store.saveOrReport());
    const std::vector<std::string> bad = changed(sent, FilePreferenceStore(path).entries());
    EXPECT_TRUE(bad.empty()) << bad.size() << " changed, the first " << bad.front();
    if (!bad.empty()) return checked;
    checked += sent.size();
  }
  return checked;
}

// The edges of every binade's neighbourhood the stride may miss: zeros, subnormals, powers of two
// and their neighbours, the largest floats.
PrefValues edges() {
  PrefValues values;
  for (std::uint32_t sign : {0u, 0x80000000u}) {
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
      for (std::uint32_t mantissa : {0u, 1u, 2u, 0x400000u, 0x7ffffeu, 0x7fffffu}) {
        const std::uint32_t bits = sign | exponent << 23 | mantissa;
        values.emplace(keyOf(bits), std::bit_cast<float>(bits));
      }
    }
  }
  return values;
}

TEST_F(PrefsFile, EdgeFloatsAndAStrideThroughEveryPatternRoundTrip) {
  FilePreferenceStore store(path);
  const PrefValues sent = edges();
  for (const auto& [key, value] : sent) store.setFloat(key, std::get<float>(value));
  ASSERT_TRUE(store.saveOrReport());
  EXPECT_EQ(changed(sent, FilePreferenceStore(path).entries()), std::vector<std::string>{});

  const std::uint64_t checked = sweepThroughFiles(path, 4093);
  std::cout << checked + sent.size() << " finite floats saved and loaded\n";
}

TEST_F(PrefsFile, AStrideRoundTripsUnderACommaDecimalLocale) {
  CommaLocale comma(folder);
  std::cout << sweepThroughFiles(path, 65521) << " finite floats saved and loaded under a comma locale"
            << (CommaLocale::commaInC() ? "" : " (the C++ one only)") << "\n";
}

// All 2^32 patterns, in memory through the file's text (the disk adds nothing per float), on every
// core.
TEST(FloatSweep, EveryFiniteFloatRoundTrips) {
  const char* asked = std::getenv("CUELESS_FLOAT_SWEEP");
  if (!asked || std::string(asked) != "full") GTEST_SKIP() << "set CUELESS_FLOAT_SWEEP=full";
  std::atomic<std::uint64_t> next{0}, checked{0}, failed{0};
  const auto work = [&] {
    for (std::uint64_t first; (first = next.fetch_add(kBatch)) < kPatterns;) {
      const PrefValues sent = batch(first, kBatch, 1);
      const auto back = parsePrefsText(prefsText(sent));
      const auto* values = std::get_if<PrefValues>(&back);
      failed += values ? changed(sent, *values).size() : sent.size();
      checked += sent.size();
    }
  };
  std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
  for (auto& t : threads) t = std::thread(work);
  for (auto& t : threads) t.join();
  EXPECT_EQ(failed.load(), 0u);
  std::cout << checked.load() << " finite floats round-tripped, " << failed.load() << " changed\n";
}

}  // namespace
}  // namespace cueless
