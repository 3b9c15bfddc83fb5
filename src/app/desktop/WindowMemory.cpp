/*
 * Keeps the window's size and full-screen flag in a small JSON file and settles what the next
 * start opens with. Loading checks the text strictly before any value becomes a WindowState, so a
 * caller gets a usable state or none. Nothing is cached: each load reads the disk and each save
 * replaces the whole file. Failures are told on stderr and in the return value rather than thrown
 * on to the caller by the file checks here.
 */
#include "app/desktop/WindowMemory.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/desktop/DesktopOptions.h"
#include "engine/prefs/FilePreferenceStore.h"

namespace cueless {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "window.json";

// The type is tested first because get() throws on a string or an object. Reading as long long
// lets a number too big for int be refused here, before parse() narrows it; 800.0 is a float to
// the JSON library and is refused too.
bool goodSide(const nlohmann::json& side) {
  return side.is_number_integer() && side.get<long long>() >= 1 && side.get<long long>() <= kLargestSide;
}

std::optional<WindowState> parse(const std::string& text) {
  // With exceptions turned off, malformed text gives a discarded value, which is_object() below
  // turns away.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  // The keys must be known to exist before the lookups below: operator[] on a const object has no
  // defined result for a missing key.
  if (!j.is_object() || !j.contains("width") || !j.contains("height") || !j.contains("fullscreen")) return {};
  if (!goodSide(j["width"]) || !goodSide(j["height"]) || !j["fullscreen"].is_boolean()) return {};
  return WindowState{j["width"].get<int>(), j["height"].get<int>(), j["fullscreen"].get<bool>()};
}

}  // namespace

// A bare file name has an empty parent path, which gives plain "window.json" in the working
// directory.
WindowMemory WindowMemory::besidePrefs(const std::string& prefsPath) {
  return WindowMemory((fs::path(prefsPath).parent_path() / kFileName).string());
}

std::optional<WindowState> WindowMemory::load() const {
  std::error_code error;
  const fs::file_status status = fs::status(path_, error);
  if (!fs::exists(status)) return std::nullopt;
  std::optional<WindowState> state;
  // Only a plain file is read: a pipe or a device there would hold the start up.
  if (fs::is_regular_file(status)) {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An open that failed leaves the stream false, and the state stays empty. An empty file gets
    // through to parse(), which refuses it.
    if (in) state = parse(text.str());
  }
  // A folder, an unreadable file and bad JSON all end here, with the same message and no state.
  if (!state)
    std::fprintf(stderr, "cueless: %s does not hold a window's size; the window opens at its default\n",
                 path_.c_str());
  return state;
}

bool WindowMemory::save(const WindowState& state) const {
  const nlohmann::json j = {
      {"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
  const std::string error = FilePreferenceStore::replaceWhole(path_, j.dump(2) + "\n");
  if (error.empty()) return true;
  std::fprintf(stderr, "cueless: could not keep the window's size in %s: %s\n", path_.c_str(), error.c_str());
  return false;
}

// What was given on the command line beats what was kept, and size and screen mode are judged
// apart. With 1280x720 full screen kept and only a size of 800x600 given, the start is 800x600,
// still full screen. With nothing kept, the options' defaults fill in.
WindowState startingWindow(const DesktopOptions& options, const std::optional<WindowState>& kept) {
  WindowState start = kept.value_or(WindowState{options.width, options.height, options.fullscreen});
  if (options.sizeGiven) {
    start.width = options.width;
    start.height = options.height;
  }
  if (options.screenGiven) start.fullscreen = options.fullscreen;
  return start;
}

}  // namespace cueless
