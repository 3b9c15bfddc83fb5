// The preference file's reader on any bytes: no crash, no undefined behaviour, and a text that
// reads as a store saves to a text that reads back as the same store, bit for bit, and saves the
// same again.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/prefs/PrefsText.h"

namespace {

bool sameBits(const cueless::PrefValues& a, const cueless::PrefValues& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || i->second.index() != j->second.index()) return false;
    const auto* f = std::get_if<float>(&i->second);
    if (f && std::bit_cast<std::uint32_t>(*f) != std::bit_cast<std::uint32_t>(std::get<float>(j->second)))
      return false;
    if (!f && std::get<int>(i->second) != std::get<int>(j->second)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = cueless::parsePrefsText(std::string(reinterpret_cast<const char*>(data), size));
  const auto* values = std::get_if<cueless::PrefValues>(&parsed);
  if (!values) return 0;
  const std::string saved = cueless::prefsText(*values);
  const auto again = cueless::parsePrefsText(saved);
  const auto* back = std::get_if<cueless::PrefValues>(&again);
  if (!back || !sameBits(*values, *back) || cueless::prefsText(*back) != saved) __builtin_trap();
  return 0;
}
