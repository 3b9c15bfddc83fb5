#pragma once
// The preference store kept in one JSON file: {"KEY": value, ...}, integers as JSON integers and
// floats as JSON numbers that always carry a decimal point or an exponent. Saving replaces the file
// atomically, so a crash or a kill leaves the old file or the new one, never a torn one.
#include <map>
#include <string>

#include "core/PreferenceStore.h"

namespace cueless {

class FilePreferenceStore : public PreferenceStore {
 public:
  // Loads `path` at once. A missing file is an empty store; a damaged one is moved aside to
  // `path` + ".bad", reported in one line on stderr, and the store starts empty.
  explicit FilePreferenceStore(std::string path);

  // $XDG_DATA_HOME/cueless/prefs.json, else $HOME/.local/share/cueless/prefs.json.
  static std::string defaultPath();

  int getInt(const std::string& key) const override;
  float getFloat(const std::string& key) const override;
  void setInt(const std::string& key, int value) override;
  void setFloat(const std::string& key, float value) override;
  bool hasKey(const std::string& key) const override;
  void deleteKey(const std::string& key) override;
  void deleteAll() override;
  void save() override { saveOrReport(); }
  std::map<std::string, PrefValue> entries() const override { return values_; }

  // Writes the file, creating its folders. On failure the old file and the values in memory stay,
  // one line goes to stderr and the result is false.
  bool saveOrReport();

 private:
  void load();

  std::string path_;
  std::map<std::string, PrefValue> values_;
};

}  // namespace cueless
