/*
 * Turns the text of a scenario script into a list of commands and a list of errors, without
 * touching the game. parseSimScript strips the comment from each line, splits the rest into words
 * and hands them to one Checker, which finds a rule by the command word. The rule either returns
 * an error text or leaves the command good, with its numeric words converted into `numbers`. The
 * tables and bounds at the top set what the rules accept. Whether a named UI element or object
 * exists is not asked here.
 */
#include "app/host/SimScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "flow/GameMode.h"

namespace cueless {

namespace {

// Words are matched exactly, so "Space" or "W" is refused. The error message prints this same
// list, so the two cannot drift apart.
const std::vector<std::string> kKeys{"w",     "a",     "s",      "d",   "up",    "down", "left",
                                     "right", "space", "escape", "tab", "enter", "shift"};
const std::vector<std::string> kPhases{"began", "moved", "stationary", "ended", "cancelled"};
// More runs than a mode keeps, so a script can show the cap, and few enough to write at once.
constexpr long kMostHistoryFill = 10000;

const std::vector<std::string> kOrientations{
    "portrait", "portrait-upside-down", "landscape-left", "landscape-right", "face-up", "face-down"};

// Bounds that keep every count and value inside the types the runner holds them in.
constexpr long kMostFrames = 1'000'000'000;
// 1,000,000 s at 1000 frames a second is 1,000,000,000 frames, exactly kMostFrames. A higher frame
// rate would need a lower bound here.
constexpr double kMostSeconds = 1'000'000;  // kMostFrames at the fastest --fps
constexpr long kMostScreenSide = 99999;
// Ids and dropdown indices are parsed as long, which is wider than int on some platforms, so the
// int range has to be tested explicitly.
constexpr long kMostIndex = std::numeric_limits<int>::max();
// The bound itself is excluded: a double exactly halfway rounds to the even neighbour, here 2^128,
// which as a float is infinity. That is why the test against it is a strict less-than.
constexpr double kFloatBound = 0x1.ffffffp+127;  // halfway from the largest float to 2^128

bool oneOf(const std::string& word, const std::vector<std::string>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

// Takes the whole word or nothing: "1.5x" stops before the x and fails the ptr test.
// std::from_chars reads "inf" and "nan" as numbers, hence the isfinite test. It also refuses a
// leading plus, so "+1" is not a number here, and a value too large for a double, such as 1e999,
// fails through ec.
bool parseNumber(const std::string& word, double& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points past
// U+10FFFF. The dump is JSON, and JSON text is UTF-8.
bool isUtf8(const std::string& text) {
  // Each pass decodes one character and then moves i on by its length, so i has to stand on a lead
  // byte at the top of the loop. Empty text passes.
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The high bits of the lead byte give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3
    // and 11110xxx is 4. A continuation byte (10xxxxxx) or a lead of 0xf8 and above fits none of
    // these and gets 0.
    const std::size_t length = lead < 0x80         ? 1
                               : lead >> 5 == 0x6  ? 2
                               : lead >> 4 == 0xe  ? 3
                               : lead >> 3 == 0x1e ? 4
                                                   : 0;
    // Has to come before the loop below reads the later bytes: a character cut off at the end of
    // the text is refused here instead of being read past the end.
    if (length == 0 || i + length > text.size()) return false;
    // The mask drops the length bits: for length 3 it is 0x7f >> 3 = 0x0f. The bytes e2 82 ac
    // start as 0x2, become 0x2 << 6 | 0x02 = 0x82, then 0x82 << 6 | 0x2c = 0x20ac.
    char32_t code = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      if (byte(i + k) >> 6 != 0x2) return false;
      code = code << 6 | (byte(i + k) & 0x3f);
    }
    // Indexed by length: the smallest code point that needs that many bytes. The pair c0 80
    // decodes to 0, which is below 0x80, so this overlong form is refused.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += length;
  }
  return true;
}

// Whole word only, as in parseNumber: "3.0" and "1e3" fail because parsing stops at the point or
// the e. A value that does not fit a long fails too. A minus sign is accepted, so callers test the
// range themselves.
bool parseInteger(const std::string& word, long& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Checks one command; returns what is wrong, or "" when it is good.
class Checker {
 public:
  // Keeps references, so both lists have to outlive the Checker.
  Checker(const std::vector<std::string>& names, const std::vector<int>& indices)
      : names_(names), indices_(indices) {}

  // Fills c.numbers as a side effect. A command should pass through once, with numbers empty,
  // since a second check would append the same values again.
  std::string check(SimCommand& c) const {
    // Built once, on the first call. Commands with the same shape share a rule, as `place` and
    // `velocity` do. A new command needs an entry here or it is reported as unknown.
    static const std::map<std::string, std::string (Checker::*)(SimCommand&) const> rules{
        {"load", &Checker::load},
        {"frames", &Checker::frames},
        {"seconds", &Checker::seconds},
        {"key", &Checker::key},
        {"axis", &Checker::axis},
        {"touch", &Checker::touch},
        {"tap", &Checker::oneName},
        {"hold", &Checker::hold},
        {"release", &Checker::oneName},
        {"dropdown", &Checker::dropdown},
        {"toggle", &Checker::toggle},
        {"tilt", &Checker::threeNumbers},
        {"orientation", &Checker::orientation},
        {"screen", &Checker::screen},
        {"pref", &Checker::pref},
        {"place", &Checker::selectorAndVector},
        {"velocity", &Checker::selectorAndVector},
        {"ads", &Checker::ads},
        {"history", &Checker::history},
        {"dump", &Checker::dump},
        {"autopilot", &Checker::autopilot},
        {"away", &Checker::nothing},
    };
    auto rule = rules.find(c.name);
    if (rule == rules.end()) return "unknown command '" + c.name + "'";
    return (this->*rule->second)(c);
  }

 private:
  // Once this has returned "", a rule may index args up to n - 1 without further tests.
  static std::string count(const SimCommand& c, std::size_t n, const char* usage) {
    if (c.args.size() == n) return "";
    return c.name + " takes " + usage;
  }
  // Converts the words from index `first` to the last one and appends them in order. It stops at
  // the first bad word and leaves the earlier values in place, which does not matter because
  // parseSimScript drops a command that has an error.
  static std::string numbersFrom(SimCommand& c, std::size_t first) {
    for (std::size_t i = first; i < c.args.size(); ++i) {
      double v = 0;
      if (!parseNumber(c.args[i], v)) return "'" + c.args[i] + "' is not a number";
      // Every number ends as a float, and a conversion from past its range has no defined result:
      // below this bound a number rounds to a finite float (3.4028235e38 to the largest).
      if (!(std::fabs(v) < kFloatBound)) return "'" + c.args[i] + "' is beyond the float range";
      c.numbers.push_back(v);
    }
    return "";
  }

  // A word that parses as an integer is taken as a build index and never as a name. An index
  // leaves one entry in numbers and a name leaves none, which tells the two apart afterwards.
  std::string load(SimCommand& c) const {
    if (auto e = count(c, 1, "a scene name or build index"); !e.empty()) return e;
    long index = 0;
    if (parseInteger(c.args[0], index)) {
      if (std::find(indices_.begin(), indices_.end(), index) == indices_.end())
        return "no scene has build index " + c.args[0];
      c.numbers.push_back(static_cast<double>(index));
      return "";
    }
    if (!oneOf(c.args[0], names_)) return "unknown scene '" + c.args[0] + "'";
    return "";
  }
  std::string frames(SimCommand& c) const {
    if (auto e = count(c, 1, "a frame count"); !e.empty()) return e;
    long n = 0;
    if (!parseInteger(c.args[0], n) || n < 0 || n > kMostFrames)
      return "frame count must be a whole number from 0 to " + std::to_string(kMostFrames);
    c.numbers.push_back(static_cast<double>(n));
    return "";
  }
  // Fractions are accepted, unlike in a frame count. numbersFrom has already refused nan, so the
  // two comparisons settle the range.
  std::string seconds(SimCommand& c) const {
    if (auto e = count(c, 1, "a number of seconds"); !e.empty()) return e;
    if (auto e = numbersFrom(c, 0); !e.empty()) return e;
    if (c.numbers[0] < 0) return "seconds must not be negative";
    if (c.numbers[0] > kMostSeconds) return "seconds must be at most " + std::to_string(long(kMostSeconds));
    return "";
  }
  std::string key(SimCommand& c) const {
    if (auto e = count(c, 2, "a key name and down or up"); !e.empty()) return e;
    if (!oneOf(c.args[0], kKeys)) return "unknown key '" + c.args[0] + "' (keys: " + joined(kKeys) + ")";
    if (c.args[1] != "down" && c.args[1] != "up") return "key state must be down or up";
    return "";
  }
  // `axis off` leaves numbers empty, while `axis 0.5 -1` leaves {0.5, -1}.
  std::string axis(SimCommand& c) const {
    if (c.args.size() == 1 && c.args[0] == "off") return "";
    if (c.args.size() != 2) return "axis takes H V or off";
    return numbersFrom(c, 0);
  }
  std::string touch(SimCommand& c) const {
    if (auto e = count(c, 4, "ID PHASE X Y"); !e.empty()) return e;
    long id = 0;
    if (!parseInteger(c.args[0], id) || id < 0 || id > kMostIndex)
      return "touch id must be a whole number from 0 to " + std::to_string(kMostIndex);
    if (!oneOf(c.args[1], kPhases))
      return "unknown touch phase '" + c.args[1] + "' (" + joined(kPhases) + ")";
    // The id goes in first and the coordinates follow, so `touch 3 began 10 20` leaves {3, 10,
    // 20}. The coordinates are converted in a copy whose args begin at X.
    c.numbers.push_back(static_cast<double>(id));
    SimCommand rest = c;
    rest.args.erase(rest.args.begin(), rest.args.begin() + 2);
    rest.numbers.clear();
    if (auto e = numbersFrom(rest, 0); !e.empty()) return e;
    c.numbers.insert(c.numbers.end(), rest.numbers.begin(), rest.numbers.end());
    return "";
  }
  // Only the word count is checked. Words are split on whitespace and quotes have no meaning, so a
  // name containing a space cannot be written.
  std::string oneName(SimCommand& c) const { return count(c, 1, "an element name"); }
  std::string hold(SimCommand& c) const {
    if (auto e = count(c, 3, "NAME FX FY"); !e.empty()) return e;
    return numbersFrom(c, 1);
  }
  std::string dropdown(SimCommand& c) const {
    if (auto e = count(c, 2, "NAME INDEX"); !e.empty()) return e;
    long v = 0;
    // Whether the dropdown has that many options is known only once it is found, at run time.
    if (!parseInteger(c.args[1], v) || v < 0 || v > kMostIndex)
      return "dropdown index must be a whole number from 0 to " + std::to_string(kMostIndex);
    c.numbers.push_back(static_cast<double>(v));
    return "";
  }
  std::string toggle(SimCommand& c) const {
    if (auto e = count(c, 2, "NAME on or off"); !e.empty()) return e;
    if (c.args[1] != "on" && c.args[1] != "off") return "toggle state must be on or off";
    return "";
  }
  std::string threeNumbers(SimCommand& c) const {
    if (auto e = count(c, 3, "X Y Z"); !e.empty()) return e;
    return numbersFrom(c, 0);
  }
  std::string orientation(SimCommand& c) const {
    if (auto e = count(c, 1, "an orientation"); !e.empty()) return e;
    if (!oneOf(c.args[0], kOrientations))
      return "unknown orientation '" + c.args[0] + "' (" + joined(kOrientations) + ")";
    return "";
  }
  std::string screen(SimCommand& c) const {
    if (auto e = count(c, 2, "W H"); !e.empty()) return e;
    for (const auto& word : c.args) {
      long v = 0;
      if (!parseInteger(word, v) || v <= 0 || v > kMostScreenSide)
        return "screen size must be whole numbers above 0 and at most " + std::to_string(kMostScreenSide);
      c.numbers.push_back(static_cast<double>(v));
    }
    return "";
  }
  // The shape depends on the verb: `clear` and `save` stand alone, `delete` takes a key, and `set`
  // takes a key, a type and a value. Only `set` fills numbers, with that one value; its type stays
  // in args[2].
  std::string pref(SimCommand& c) const {
    if (c.args.empty()) return "pref takes set, delete, clear or save";
    const std::string& verb = c.args[0];
    if (verb == "clear" || verb == "save")
      return c.args.size() == 1 ? "" : "pref " + verb + " takes nothing more";
    if (verb == "delete") return c.args.size() == 2 ? utf8Key(c.args[1]) : "pref delete takes a key";
    if (verb != "set") return "unknown pref action '" + verb + "'";
    if (c.args.size() != 4) return "pref set takes KEY int|float V";
    if (auto e = utf8Key(c.args[1]); !e.empty()) return e;
    if (c.args[2] == "int") {
      long v = 0;
      if (!parseInteger(c.args[3], v) || v < INT32_MIN || v > INT32_MAX)
        return "'" + c.args[3] + "' is not an int";
      c.numbers.push_back(static_cast<double>(v));
      return "";
    }
    if (c.args[2] != "float") return "pref type must be int or float";
    return numbersFrom(c, 3);
  }
  static std::string utf8Key(const std::string& key) {
    return isUtf8(key) ? "" : "pref key must be UTF-8 text";
  }
  std::string selectorAndVector(SimCommand& c) const {
    if (auto e = count(c, 4, "SEL X Y Z"); !e.empty()) return e;
    // The first # parts TAG from K. `Ball#2` gives K = 2, while `Ball#1#2` fails because "1#2" is
    // not a whole number. K may be 0. A word without # is accepted as a name.
    const auto hash = c.args[0].find('#');
    if (hash != std::string::npos) {
      long k = 0;
      if (hash == 0 || !parseInteger(c.args[0].substr(hash + 1), k) || k < 0)
        return "selector '" + c.args[0] + "' must be NAME or TAG#K";
    }
    return numbersFrom(c, 1);
  }
  std::string autopilot(SimCommand& c) const {
    if (c.args.size() != 1 || (c.args[0] != "on" && c.args[0] != "off")) return "autopilot takes on or off";
    return "";
  }
  // history add MODE SCORE TIME | history fill MODE N | history damage TEXT... | history clear
  std::string history(SimCommand& c) const {
    if (c.args.empty()) return "history takes add, fill, damage or clear";
    const std::string& verb = c.args[0];
    if (verb == "clear") return c.args.size() == 1 ? "" : "history clear takes nothing more";
    if (verb == "damage") {
      // At least one word has to follow the verb. all_of covers the verb as well, which is plain
      // ASCII and so passes.
      const bool text = c.args.size() >= 2 && std::all_of(c.args.begin(), c.args.end(), isUtf8);
      return text ? "" : "history damage takes UTF-8 text";
    }
    if (verb != "add" && verb != "fill") return "unknown history action '" + verb + "'";
    if (c.args.size() < 2 || !knownMode(c.args[1]))
      return "history " + verb + " takes a mode (" + joined(modeWords()) + ")";
    if (verb == "fill") {
      long n = 0;
      if (c.args.size() != 3 || !parseInteger(c.args[2], n) || n < 1 || n > kMostHistoryFill)
        return "history fill takes MODE and a count from 1 to " + std::to_string(kMostHistoryFill);
      c.numbers.push_back(static_cast<double>(n));
      return "";
    }
    if (c.args.size() != 4) return "history add takes MODE SCORE TIME";
    long score = 0;
    if (!parseInteger(c.args[2], score) || score < INT32_MIN || score > INT32_MAX)
      return "'" + c.args[2] + "' is not an int";
    c.numbers.push_back(static_cast<double>(score));
    if (auto e = numbersFrom(c, 3); !e.empty()) return e;
    // numbers[0] is the score pushed above and numbers[1] the time, so a score of 120 and a time
    // of 35.5 leave {120, 35.5}.
    return c.numbers[1] >= 0 ? "" : "a run's time is 0 or more";
  }
  // Reads the words from the level game modes themselves, so a mode added to that list is accepted
  // here and named in the error message.
  static std::vector<std::string> modeWords() {
    std::vector<std::string> words;
    for (const GameMode* m : levelGameModes()) words.emplace_back(m->recordSuffix);
    return words;
  }
  static bool knownMode(const std::string& word) { return oneOf(word, modeWords()); }
  std::string nothing(SimCommand& c) const { return count(c, 0, "nothing"); }
  std::string ads(SimCommand& c) const {
    if (c.args.size() != 1 || (c.args[0] != "ready" && c.args[0] != "none")) return "ads takes ready or none";
    return "";
  }
  // An optional label, echoed in the dump so a reader can find that line.
  std::string dump(SimCommand& c) const {
    if (c.args.empty()) return "";
    if (c.args.size() != 1) return "dump takes nothing or one label";
    // Takes unsigned char because std::isalnum is undefined for negative values, which a byte
    // outside ASCII can be as a plain char.
    const auto bad = std::find_if_not(c.args[0].begin(), c.args[0].end(), [](unsigned char ch) {
      return std::isalnum(ch) || ch == '_' || ch == '.' || ch == '-';
    });
    if (bad != c.args[0].end()) return "dump label '" + c.args[0] + "' may hold only letters, digits, _ . -";
    return "";
  }

  const std::vector<std::string>& names_;
  const std::vector<int>& indices_;
};

// '#' starts a comment, except inside a word (the TAG#K selector).
std::size_t commentStart(const std::string& line) {
  // In `place Ball#2 0 1 0 # reset` the first # follows a letter and stays, and the second follows
  // a space and starts the comment. Without a comment the result is the line's length, so erasing
  // from there removes nothing.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return i;
  return line.size();
}

// Extraction skips any run of whitespace, a carriage return included, so lines ending in CR LF
// give the same words.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

// Carries on after a bad line, so one pass reports the errors of the whole script. Good commands
// are still collected in that case, so a caller has to look at errors before running any of them.
SimScript parseSimScript(std::istream& in, const std::vector<std::string>& sceneNames,
                         const std::vector<int>& sceneIndices) {
  SimScript script;
  const Checker checker(sceneNames, sceneIndices);
  std::string text;
  // Blank and comment lines count too, so the number matches what an editor shows.
  for (int line = 1; std::getline(in, text); ++line) {
    text.erase(commentStart(text));
    auto w = words(text);
    if (w.empty()) continue;
    SimCommand c{line, w[0], {w.begin() + 1, w.end()}, {}};
    if (auto error = checker.check(c); !error.empty()) {
      script.errors.push_back({line, error});
      continue;
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

}  // namespace cueless
