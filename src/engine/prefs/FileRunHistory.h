#pragma once
// The run history kept in a small file beside the preference file, one JSON object a line, oldest
// first. Each change rewrites the whole file as a save replaces the store, so a crash or a kill
// leaves the old file or the new one. A line that does not read as a whole run (torn, edited,
// of an unknown kind) is skipped and said once on stderr; the next change writes the file without it.
// A file that exists but cannot be read (a folder, no permission) reads as no runs and is never
// written over by an append; an erase still replaces it.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/RunHistory.h"

namespace cueless {

class FileRunHistory : public RunHistory {
 public:
  explicit FileRunHistory(std::string path) : path_(std::move(path)) {}
  // runs.jsonl in the folder of the preference file at `prefsPath`.
  static std::string besidePrefs(const std::string& prefsPath);

  void append(const std::vector<RunRecord>& runs) override;
  std::vector<RunRecord> runs(std::string_view mode) const override;
  void clear() override;

  // One run as its line holds it (no line break), and back; false when the line is no whole run.
  static std::string lineOf(const RunRecord& run);
  static bool parseLine(const std::string& line, RunRecord& run);
  // Adds raw text as one more line, as a damaged file would hold it (for the scenario runner).
  void appendRawLine(const std::string& line);
  // Called after each write: the browser copies its files to lasting storage.
  void setAfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }
  const std::string& path() const { return path_; }

 private:
  std::vector<RunRecord> readAll() const;
  std::vector<std::string> readLines() const;
  // Writes the lines `compose` gives, made under the folder's lock so that two games adding runs
  // at once lose none; no lines, no write.
  using Lines = std::vector<std::string>;
  void write(const std::function<std::optional<Lines>()>& compose);
  void refuse();

  std::string path_;
  mutable std::set<std::string> reported_;  // damaged lines already said
  mutable bool unreadable_ = false;         // the file exists but could not be read
  bool refusalSaid_ = false;
  std::function<void()> afterSave_;
};

}  // namespace cueless
