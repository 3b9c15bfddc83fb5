#pragma once
// The text of the preference file: one JSON object {"KEY": value, ...}, ints as JSON integers and
// floats as the shortest JSON number that reads back as the same 32-bit float, always with a
// decimal point or an exponent. Neither direction depends on the locale.
#include <map>
#include <string>
#include <variant>

#include "core/PreferenceStore.h"

namespace cueless {

using PrefValues = std::map<std::string, PrefValue>;

// The values in `text`, or why the text is damaged. A value must be an integer that fits 32 bits or
// a finite 32-bit float; a key may appear once.
std::variant<PrefValues, std::string> parsePrefsText(const std::string& text);

// The file's text for `values`; non-finite floats are left out, as JSON has no word for them.
std::string prefsText(const PrefValues& values);

}  // namespace cueless
