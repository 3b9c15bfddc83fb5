#pragma once
// The preference store kept in one JSON file (engine/prefs/PrefsText.h). Saving replaces the file
// atomically, so a crash or a kill leaves the old file or the new one, never a torn one.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "core/PreferenceStore.h"
#include "engine/prefs/PrefsText.h"

namespace cueless {

// The moments of a save, in order (after the step named).
enum class SaveStep { TempOpened, HalfWritten, Written, Flushed, Renamed, FolderFlushed };

class FilePreferenceStore : public PreferenceStore {
 public:
  // Loads `path` at once, first removing the temporary files that killed saves left beside it. A
  // missing file is an empty store. A damaged one is moved aside to the first free `path.bad`,
  // `path.bad.2`, ..., reported in one line on stderr, and the store starts empty. A file that
  // cannot be read, or cannot be moved aside, is reported and left alone: the store starts empty
  // and never saves over it. `rules` say which keys are records (docs/RELIABILITY.md); without
  // them every key is a plain setting.
  explicit FilePreferenceStore(std::string path, PrefKeyRules rules = {});

  // $XDG_DATA_HOME/cueless/prefs.json, else $HOME/.local/share/cueless/prefs.json.
  static std::string defaultPath();
  // Replaces a small file of the game's own as a save replaces the store (through a symbolic link
  // to its target, creating its folders): "" when written, else why not, the old file then kept.
  static std::string replaceWhole(const std::string& path, const std::string& text);
  // The same, with the text made under the folder's lock, so a read it is made from sees no other
  // game's write between it and the rename. Nothing is written when `compose` gives no text.
  static std::string replaceWholeWith(const std::string& path,
                                      const std::function<std::optional<std::string>()>& compose);

  // A number read from the file reads as either kind when it converts exactly (30 as 30.0f, 5.0 as
  // 5); one that does not is reported once and reads as its key's fallback (0 for a setting), and
  // stays in the store as it was. Values set in this run keep their kind.
  int getInt(const std::string& key) const override;
  float getFloat(const std::string& key) const override;
  void setInt(const std::string& key, int value) override;
  void setFloat(const std::string& key, float value) override;
  bool hasKey(const std::string& key) const override;
  void deleteKey(const std::string& key) override;
  void deleteAll() override;
  void save() override { saveOrReport(); }
  PrefValues entries() const override { return values_; }

  // Writes the file (through a symbolic link to its target), creating its folders. Under the
  // folder's lock it reads the file again and writes back only the keys this store changed since
  // it loaded or last saved; every other key keeps the file's value, and a record both changed
  // keeps the better one. The store then holds what it wrote. On failure the old file and the
  // values in memory stay, one line goes to stderr and the result is false.
  bool saveOrReport();
  // Whether a save of this run has failed or been refused.
  bool anySaveFailed() const { return anySaveFailed_; }
  // Called at each step of a save, for tests that stop the process there.
  void setSaveSeam(std::function<void(SaveStep)> seam) { seam_ = std::move(seam); }
  // Called after each save that wrote the file: the browser copies its files to lasting storage.
  void setAfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }

 private:
  void load();
  void setAside(const std::string& target, const std::string& reason);
  void keepAsFound(const std::string& why);
  void reportDamagedValue(const std::string& key, const std::string& what) const;
  PrefKeyRule ruleOf(const std::string& key) const { return rules_ ? rules_(key) : PrefKeyRule{}; }
  PrefValues readCurrent(const std::string& target);
  PrefValues merged(const PrefValues& current) const;
  void adopt(const PrefValues& written);

  std::string path_;
  PrefKeyRules rules_;
  PrefValues values_;
  PrefValues saved_;                // what the file held when this store last read or wrote it
  std::set<std::string> fromFile_;  // keys still holding the value read from the file
  mutable std::set<std::string> reported_;
  std::string keptAsFound_;  // why the file on disk must not be saved over; "" when it may
  bool refusalReported_ = false;
  bool anySaveFailed_ = false;
  std::function<void(SaveStep)> seam_;
  std::function<void()> afterSave_;
};

}  // namespace cueless
