#include "engine/prefs/FilePreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace cueless {
namespace {

namespace fs = std::filesystem;

// Floats are held as 32-bit floats end to end: the writer then prints the shortest text that reads
// back as the same float, and the reader parses straight to float, with no double in between.
using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

std::optional<PrefValue> toValue(const Json& value) {
  if (value.is_number_float()) {
    const float f = value.get<float>();
    if (!std::isfinite(f)) return std::nullopt;  // out of float range
    return f;
  }
  if (value.is_number_unsigned()) {
    const std::uint64_t u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (value.is_number_integer()) {
    const std::int64_t i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  return std::nullopt;
}

// The values in `text`, or the reason the text is damaged.
std::variant<std::map<std::string, PrefValue>, std::string> parse(const std::string& text) {
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::string("it is not JSON");
  if (!json.is_object()) return std::string("it is not a JSON object");
  std::map<std::string, PrefValue> values;
  for (const auto& [key, value] : json.items()) {
    const std::optional<PrefValue> v = toValue(value);
    if (!v) return "\"" + key + "\" is not a 32-bit integer or float";
    values.emplace(key, *v);
  }
  return values;
}

std::string serialise(const std::map<std::string, PrefValue>& values) {
  Json json = Json::object();
  for (const auto& [key, value] : values) {
    if (const float* f = std::get_if<float>(&value)) {
      // JSON has no NaN or infinity, and the null it would get instead would damage the whole file.
      if (std::isfinite(*f)) json[key] = *f;
      continue;
    }
    json[key] = std::get<int>(value);
  }
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string describe(const std::string& what) { return what + ": " + std::strerror(errno); }

bool writeAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes the folder's entries, so that the rename itself survives a power cut.
bool syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Writes a temporary file beside `path`, flushes it and renames it over `path`. Returns "" on
// success, else what went wrong; the temporary file never outlives a failure.
std::string replaceFile(const std::string& path, const std::string& text) {
  const fs::path folder = fs::path(path).parent_path();
  std::error_code made;
  if (!folder.empty()) fs::create_directories(folder, made);
  if (made) return "cannot create the folder " + folder.string() + ": " + made.message();

  std::string temp = path + ".tmp.XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return describe("cannot create " + temp);
  std::string error;
  if (!writeAll(fd, text)) error = describe("cannot write " + temp);
  if (error.empty() && ::fsync(fd) != 0) error = describe("cannot flush " + temp);
  if (::close(fd) != 0 && error.empty()) error = describe("cannot close " + temp);
  if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
    error = describe("cannot rename " + temp);
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return error + "; the old file is kept";
  }
  if (!syncFolder(folder)) return describe("the new file is in place, but its folder cannot be flushed");
  return "";
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::string path) : path_(std::move(path)) { load(); }

std::string FilePreferenceStore::defaultPath() {
  // Only an absolute data folder counts; a relative one is ignored, as for every such variable.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/cueless/prefs.json";
  const char* home = std::getenv("HOME");
  const std::string base = home && home[0] ? home : ".";
  return base + "/.local/share/cueless/prefs.json";
}

void FilePreferenceStore::load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // no file yet: an empty store
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  auto parsed = parse(text);
  if (auto* values = std::get_if<std::map<std::string, PrefValue>>(&parsed)) {
    values_ = std::move(*values);
    return;
  }
  // Keep the damaged file for the player to inspect; the next save writes a fresh one.
  const std::string aside = path_ + ".bad";
  const std::string reason = std::get<std::string>(parsed);
  if (std::rename(path_.c_str(), aside.c_str()) != 0) {
    std::cerr << "cueless: the preference file " << path_ << " is damaged (" << reason
              << ") and could not be moved to " << aside << " (" << std::strerror(errno)
              << "); starting from defaults\n";
    return;
  }
  std::cerr << "cueless: the preference file " << path_ << " is damaged (" << reason << "); moved it to "
            << aside << " and started from defaults\n";
}

int FilePreferenceStore::getInt(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : 0;
}

float FilePreferenceStore::getFloat(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : 0.0f;
}

void FilePreferenceStore::setInt(const std::string& key, int value) { values_[key] = value; }
void FilePreferenceStore::setFloat(const std::string& key, float value) { values_[key] = value; }
bool FilePreferenceStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }
void FilePreferenceStore::deleteKey(const std::string& key) { values_.erase(key); }
void FilePreferenceStore::deleteAll() { values_.clear(); }

bool FilePreferenceStore::saveOrReport() {
  const std::string error = replaceFile(path_, serialise(values_));
  if (error.empty()) return true;
  std::cerr << "cueless: could not save the preferences to " << path_ << ": " << error << "\n";
  return false;
}

}  // namespace cueless
