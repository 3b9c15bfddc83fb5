#pragma once
// Emscripten's C++ library (libc++ 14) has std::to_chars and std::from_chars for integers only;
// the game writes and reads floats with them (the preference file, replays, scripts). These
// overloads give the browser build the same contract: the shortest text that reads back as the
// same float, and a parse of the plain decimal form without leading space or sign '+'.
// Forced into every browser translation unit (cmake/WebDeps.cmake).
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

// strtof for a float: through a double, a decimal could round twice.
template <typename Float>
Float cuelessParse(const char* text, char** end) {
  if constexpr (sizeof(Float) == sizeof(float))
    return std::strtof(text, end);
  else
    return std::strtod(text, end);
}

template <typename Float>
to_chars_result cuelessFloatToChars(char* first, char* last, Float value, int mostDigits) {
  char text[64];
  int length = 0;
  for (int digits = 1; digits <= mostDigits; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (!std::isfinite(value) || cuelessParse<Float>(text, nullptr) == value) break;
  }
  if (length > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, float value) {
  return cuelessFloatToChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return cuelessFloatToChars(first, last, value, 17);
}

template <typename Float>
from_chars_result cuelessFloatFromChars(const char* first, const char* last, Float& value) {
  const bool signOk = first != last && *first == '-';
  const char* digits = signOk ? first + 1 : first;
  const bool starts =
      digits != last && (std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.' ||
                         *digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N');
  const bool hex = last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  if (!starts || hex) return {first, errc::invalid_argument};
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const Float parsed = cuelessParse<Float>(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return cuelessFloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return cuelessFloatFromChars(first, last, value);
}

}  // namespace std
#endif
