/*
 * Keeps the history of runs as a text file with one JSON object per line, oldest first. Every
 * change passes through `write`, which gives `replaceWholeWith` a callback that builds the whole
 * new text while the folder is locked, so runs another game has just added are read before the
 * file is replaced. Reading goes from `readLines` to `readAll`, which drops lines `parseLine`
 * refuses. `readLines` also sets `unreadable_`, which the appending callbacks check after reading
 * and before they return any text.
 */
#include "engine/prefs/FileRunHistory.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/prefs/FilePreferenceStore.h"

namespace cueless {
namespace {

// Floats end to end, so that a time reads back as the float written.
using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

constexpr const char* kFileName = "runs.jsonl";
constexpr const char* kMedals[] = {"none", "bronze", "silver", "gold"};

std::string nowUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

bool knownMedal(const std::string& medal) {
  for (const char* m : kMedals)
    if (medal == m) return true;
  return false;
}

// The value is taken as 64 bits and checked before narrowing, so 3000000000 is refused rather than
// wrapped. A number written as 5.0 is refused too, being no integer in JSON.
bool readInt(const Json& object, const char* key, int& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return false;
  const std::int64_t v = it->get<std::int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool readString(const Json& object, const char* key, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::string FileRunHistory::besidePrefs(const std::string& prefsPath) {
  const std::size_t slash = prefsPath.rfind('/');
  return slash == std::string::npos ? kFileName : prefsPath.substr(0, slash + 1) + kFileName;
}

// `dump` without an indent stays on one line and escapes line breaks inside strings, so a record
// never spans two lines.
std::string FileRunHistory::lineOf(const RunRecord& run) {
  const Json line = {{"mode", run.mode},   {"date", run.date},   {"score", run.finalScore},
                     {"time", run.time},   {"fouls", run.fouls}, {"combo", run.bestCombo},
                     {"shots", run.shots}, {"medal", run.medal}};
  return line.dump();
}

bool FileRunHistory::parseLine(const std::string& line, RunRecord& run) {
  // With exceptions off, bad JSON gives a discarded value, which is no object and so fails the
  // next check.
  const Json object = Json::parse(line, nullptr, false);
  if (!object.is_object()) return false;
  // Filled apart from `run`, which stays untouched when any field is refused.
  RunRecord r;
  const auto time = object.find("time");
  if (time == object.end() || !time->is_number()) return false;
  r.time = time->get<float>();
  const bool whole = readString(object, "mode", r.mode) && readString(object, "date", r.date) &&
                     readInt(object, "score", r.finalScore) && readInt(object, "fouls", r.fouls) &&
                     readInt(object, "combo", r.bestCombo) && readInt(object, "shots", r.shots) &&
                     readString(object, "medal", r.medal);
  if (!whole || r.mode.empty() || !knownMedal(r.medal) || !std::isfinite(r.time) || r.time < 0) return false;
  run = std::move(r);
  return true;
}

std::vector<std::string> FileRunHistory::readLines() const {
  std::vector<std::string> lines;
  // Reset on each read: the flag speaks only of the latest one.
  unreadable_ = false;
  std::error_code error;
  if (!std::filesystem::exists(path_, error)) return lines;  // no runs yet
  std::ifstream in(path_, std::ios::binary);
  if (!std::filesystem::is_regular_file(path_, error) || !in) {
    unreadable_ = true;
    return lines;
  }
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(std::move(line));
  // Reaching the end also stops the loop; only `bad` tells of a read error, after which the lines
  // are incomplete.
  if (in.bad()) unreadable_ = true;
  return lines;
}

std::vector<RunRecord> FileRunHistory::readAll() const {
  std::vector<RunRecord> runs;
  for (const std::string& line : readLines()) {
    RunRecord run;
    if (parseLine(line, run)) {
      runs.push_back(std::move(run));
    } else if (reported_.insert(line).second) {
      std::cerr << "cueless: skipped a damaged line of the run history " << path_ << "\n";
    }
  }
  return runs;
}

void FileRunHistory::append(const std::vector<RunRecord>& added) {
  write([&]() -> std::optional<Lines> {
    std::vector<RunRecord> runs = readAll();
    // Without this check an unreadable file would pass for an empty one and be replaced by the
    // added runs alone.
    if (unreadable_) {
      refuse();
      return std::nullopt;
    }
    for (RunRecord run : added) {
      if (run.date.empty()) run.date = nowUtc();
      runs.push_back(std::move(run));
    }
    // Walking back from the newest, each mode keeps its last kRunsKeptPerMode.
    std::map<std::string, std::size_t> kept;
    Lines lines;
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
      if (++kept[it->mode] <= kRunsKeptPerMode) lines.push_back(lineOf(*it));
    // Turned back to oldest first. With a limit of 2, runs A1 A2 B1 A3 are collected as A3 B1 A2
    // and written as A2 B1 A3.
    return Lines{lines.rbegin(), lines.rend()};
  });
}

std::vector<RunRecord> FileRunHistory::runs(std::string_view mode) const {
  std::vector<RunRecord> out;
  for (RunRecord& run : readAll())
    if (run.mode == mode) out.push_back(std::move(run));
  return out;
}

void FileRunHistory::clear() {
  // An empty list still writes, leaving an empty file; no list at all would leave the file alone.
  write([] { return std::optional<Lines>(Lines{}); });
}

// Existing lines are carried over as text, neither parsed nor trimmed to the limit per mode.
void FileRunHistory::appendRawLine(const std::string& line) {
  write([&]() -> std::optional<Lines> {
    Lines lines = readLines();
    if (unreadable_) {
      refuse();
      return std::nullopt;
    }
    lines.push_back(line);
    return lines;
  });
}

void FileRunHistory::refuse() {
  if (refusalSaid_) return;
  refusalSaid_ = true;
  std::cerr << "cueless: the run history " << path_ << " cannot be read; left it alone and kept no runs\n";
}

// `compose` runs with the folder locked, so it must not call `write` itself: the second lock would
// wait for the first forever.
void FileRunHistory::write(const std::function<std::optional<Lines>()>& compose) {
  bool written = false;
  const std::string problem =
      FilePreferenceStore::replaceWholeWith(path_, [&]() -> std::optional<std::string> {
        const std::optional<Lines> lines = compose();
        if (!lines) return std::nullopt;
        std::string text;
        for (const std::string& line : *lines) text += line + "\n";
        // An empty `problem` also comes back when `compose` gave nothing; this flag keeps
        // `afterSave_` from running then.
        written = true;
        return text;
      });
  if (!problem.empty()) {
    std::cerr << "cueless: cannot write the run history " << path_ << " (" << problem << ")\n";
    return;
  }
  if (written && afterSave_) afterSave_();
}

}  // namespace cueless
