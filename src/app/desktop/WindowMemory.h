#pragma once
// The window as the last game left it, kept for the next start in a small file of its own beside
// the preference file (the store's keys are the rules' alone). Written as the store is written,
// so a crash or a kill leaves the old file or the new one.
#include <optional>
#include <string>

namespace cueless {

struct DesktopOptions;

struct WindowState {
  int width = 0, height = 0;  // points, of the window when it is not full screen
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

class WindowMemory {
 public:
  explicit WindowMemory(std::string path) : path_(std::move(path)) {}
  // window.json in the folder of the preference file at `prefsPath`.
  static WindowMemory besidePrefs(const std::string& prefsPath);

  // None when there is no file yet; a damaged one is said once on stderr and counts as none.
  std::optional<WindowState> load() const;
  // False, said on stderr, when the file could not be written.
  bool save(const WindowState& state) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The window a start opens: as the command line chose it where it did, else as it was left.
WindowState startingWindow(const DesktopOptions& options, const std::optional<WindowState>& kept);

}  // namespace cueless
