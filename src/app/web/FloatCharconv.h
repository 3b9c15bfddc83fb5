#pragma once
// Emscripten's C++ library (libc++ 14) has std::to_chars and std::from_chars for integers only;
// the game writes and reads floats with them (the preference file, replays, scripts). The browser
// build gets the float forms from here, with the same contract: the shortest text that reads
// back as the same value, and a parse of the plain form without leading space or '+'.
// Forced into every browser translation unit (cmake/WebDeps.cmake).
#ifdef __cplusplus
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace cueless::floatText {

// strtof for a float: through a double, a decimal could round twice.
template <typename Float>
Float parse(const char* text, char** end) {
  if constexpr (sizeof(Float) == sizeof(float))
    return std::strtof(text, end);
  else
    return std::strtod(text, end);
}

template <typename Float>
std::to_chars_result toChars(char* first, char* last, Float value) {
  constexpr int kMostDigits = sizeof(Float) == sizeof(float) ? 9 : 17;
  char text[64];
  int length = 0;
  for (int digits = 1; digits <= kMostDigits; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (!std::isfinite(value) || parse<Float>(text, nullptr) == value) break;
  }
  if (length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, std::errc{}};
}

template <typename Float>
std::from_chars_result fromChars(const char* first, const char* last, Float& value) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  // strtod would skip leading space and take a '+' sign; from_chars takes neither.
  if (digits == last || std::isspace(static_cast<unsigned char>(*digits)) || *digits == '+' || *digits == '-')
    return {first, std::errc::invalid_argument};
  // Nor a hexadecimal form: "0x10" is the number 0 followed by other text.
  const bool hex = last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  const std::string text(first, hex ? digits + 1 : last);
  char* end = nullptr;
  errno = 0;
  const Float parsed = parse<Float>(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc{}};
}

}  // namespace cueless::floatText

#ifdef __EMSCRIPTEN__
namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
  return cueless::floatText::toChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return cueless::floatText::toChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return cueless::floatText::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return cueless::floatText::fromChars(first, last, value);
}

}  // namespace std
#endif
#endif
