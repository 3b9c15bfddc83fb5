#include "engine/prefs/PrefsText.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

namespace cueless {
namespace {

// Floats are held as 32-bit floats end to end: the writer then prints the shortest text that reads
// back as the same float, and the reader parses straight to float, with no double in between.
using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

std::optional<PrefValue> toValue(const Json& value) {
  if (value.is_number_float()) {
    const float f = value.get<float>();
    if (!std::isfinite(f)) return std::nullopt;  // out of float range
    return f;
  }
  if (value.is_number_unsigned()) {
    const std::uint64_t u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (value.is_number_integer()) {
    const std::int64_t i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace

std::variant<PrefValues, std::string> parsePrefsText(const std::string& text) {
  // The parser keeps the last of two equal keys; which one is the record is anyone's guess, so
  // such a file counts as damaged.
  std::set<std::string> seen;
  std::string twice;
  const auto noteKeys = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::key && depth == 1 && !seen.insert(parsed.get<std::string>()).second &&
        twice.empty())
      twice = parsed.get<std::string>();
    return true;
  };
  // The parser stops at a NUL; zeros are what a crash can leave at the end of a file.
  if (text.find('\0') != std::string::npos) return std::string("it holds a NUL byte");
  const Json json = Json::parse(text, noteKeys, false);
  if (json.is_discarded()) return std::string("it is not JSON");
  if (!json.is_object()) return std::string("it is not a JSON object");
  if (!twice.empty()) return "\"" + twice + "\" appears twice";
  PrefValues values;
  for (const auto& [key, value] : json.items()) {
    const std::optional<PrefValue> v = toValue(value);
    if (!v) return "\"" + key + "\" is not a 32-bit integer or float";
    values.emplace(key, *v);
  }
  return values;
}

std::string prefsText(const PrefValues& values) {
  Json json = Json::object();
  for (const auto& [key, value] : values) {
    if (const float* f = std::get_if<float>(&value)) {
      if (std::isfinite(*f)) json[key] = *f;
      continue;
    }
    json[key] = std::get<int>(value);
  }
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace cueless
