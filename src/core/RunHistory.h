#pragma once
// Every finished level, one line each, oldest first: what the records screens chart. The records
// themselves stay in the preference store and are never read from here.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cueless {

// One finished level.
struct RunRecord {
  std::string mode;  // the mode's record suffix ("UK8Ball")
  std::string date;  // UTC, "2027-01-03T18:43:09Z"; stamped by the history when empty
  int finalScore = 0;
  float time = 0;  // seconds
  int fouls = 0;
  int bestCombo = 0;
  int shots = 0;
  std::string medal = "none";  // the final score's: "none", "bronze", "silver" or "gold"
  bool operator==(const RunRecord&) const = default;
};

class RunHistory {
 public:
  static constexpr std::size_t kRunsKeptPerMode = 500;  // older runs of a mode drop off

  virtual ~RunHistory() = default;
  // Adds the runs after every one kept, each mode then trimmed to its last kRunsKeptPerMode.
  virtual void append(const std::vector<RunRecord>& runs) = 0;
  // A mode's runs, oldest first.
  virtual std::vector<RunRecord> runs(std::string_view mode) const = 0;
  virtual void clear() = 0;
};

}  // namespace cueless
