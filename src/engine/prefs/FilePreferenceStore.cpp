#include "engine/prefs/FilePreferenceStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

namespace cueless {
namespace {

namespace fs = std::filesystem;

constexpr int kMostLinks = 40;  // as the kernel's own limit on a path's links
constexpr int kMostAsides = 10000;

std::string describe(const std::string& what) { return what + ": " + std::strerror(errno); }

// The file a path names once its symbolic links are followed; a save replaces that file, so that
// the link stays a link.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < kMostLinks; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return path;
    path = target.is_absolute() ? target.string() : (fs::path(path).parent_path() / target).string();
  }
  return path;
}

std::string folderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

// The folder, open and locked for as long as this lives: a save and the clean-up at start take it
// in turn, so a start never removes the temporary file of a save that is still running.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Flushes the folder's entries, so that a rename itself survives a power cut.
  bool sync() const { return fd_ >= 0 && ::fsync(fd_) == 0; }

 private:
  int fd_;
};

constexpr std::string_view kTempMark = ".tmp.";
constexpr std::size_t kTempSuffix = 6;  // mkstemp's XXXXXX

// Temporary files of our own that a killed save left beside `target`.
void removeStaleTemporaries(const std::string& target) {
  const std::string folder = folderOf(target);
  const std::string lead = fs::path(target).filename().string() + std::string(kTempMark);
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  const FolderLock lock(folder);
  // Stepped with error codes: a folder that cannot be listed is left as it is, never a crash.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() != lead.size() + kTempSuffix || name.compare(0, lead.size(), lead) != 0) continue;
    std::error_code ignored;
    if (fs::is_regular_file(it->symlink_status(ignored))) fs::remove(it->path(), ignored);
  }
}

struct FileRead {
  bool exists = false;
  std::string text;
  std::string problem;  // why an existing file cannot be read; "" when it was
};

// Never blocks: a FIFO or a device at the path is refused, not read.
FileRead readWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {true, "", std::strerror(errno)};
  }
  FileRead file{true, "", ""};
  struct stat info {};
  if (::fstat(fd, &info) != 0) file.problem = std::strerror(errno);
  if (file.problem.empty() && S_ISDIR(info.st_mode)) file.problem = "it is a folder";
  if (file.problem.empty() && !S_ISREG(info.st_mode)) file.problem = "it is not a regular file";
  char buffer[1 << 16];
  while (file.problem.empty()) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) file.problem = std::strerror(errno);
    if (n <= 0) break;
    file.text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return file;
}

// Renames `from` to `to` unless `to` exists; false with errno set otherwise (EEXIST when it does).
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifndef __EMSCRIPTEN__  // the browser's file system has no such flag
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without the flag: the check and the rename are two steps there.
  std::error_code error;
  if (fs::exists(fs::symlink_status(to, error))) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes a temporary file beside `path`, flushes it and renames it over `path`, with the folder
// locked by the caller. Returns "" on success, else what went wrong; the temporary file never
// outlives a failure.
std::string replaceFile(const std::string& path, const std::string& text, const FolderLock& lock,
                        const std::function<void(SaveStep)>& seam) {
  const auto reached = [&](SaveStep step) {
    if (seam) seam(step);
  };
  std::string temp = path + std::string(kTempMark) + std::string(kTempSuffix, 'X');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return describe("cannot create " + temp);
  reached(SaveStep::TempOpened);
  const std::string_view all(text);
  std::string error;
  if (!writeAll(fd, all.substr(0, all.size() / 2))) error = describe("cannot write " + temp);
  if (error.empty()) reached(SaveStep::HalfWritten);
  if (error.empty() && !writeAll(fd, all.substr(all.size() / 2))) error = describe("cannot write " + temp);
  if (error.empty()) reached(SaveStep::Written);
  if (error.empty() && ::fsync(fd) != 0) error = describe("cannot flush " + temp);
  if (error.empty()) reached(SaveStep::Flushed);
  if (::close(fd) != 0 && error.empty()) error = describe("cannot close " + temp);
  if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
    error = describe("cannot rename " + temp);
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return error + "; the old file is kept";
  }
  reached(SaveStep::Renamed);
  if (!lock.sync()) return describe("the new file is in place, but its folder cannot be flushed");
  reached(SaveStep::FolderFlushed);
  return "";
}

// Creates the folder that will hold `target`: "" when it is there, else why not.
std::string makeFolderOf(const std::string& target) {
  const fs::path folder = fs::path(target).parent_path();
  std::error_code made;
  if (!folder.empty()) fs::create_directories(folder, made);
  return made ? "cannot create the folder " + folder.string() + ": " + made.message() : "";
}

// A stored value as an int or a float, when it converts exactly.
std::optional<int> exactInt(const PrefValue& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  const float f = std::get<float>(v);
  if (f >= -2147483648.0f && f < 2147483648.0f && std::trunc(f) == f) return static_cast<int>(f);
  return std::nullopt;
}

std::optional<float> exactFloat(const PrefValue& v) {
  if (const float* f = std::get_if<float>(&v)) return *f;
  const int i = std::get<int>(v);
  const float f = static_cast<float>(i);
  if (static_cast<double>(f) == static_cast<double>(i)) return f;
  return std::nullopt;
}

// A record's value as a number of its kind; none when it is not one.
std::optional<double> recordValue(const PrefValue& v, const PrefKeyRule& rule) {
  if (std::holds_alternative<int>(rule.fallback)) {
    const auto i = exactInt(v);
    return i ? std::optional<double>(*i) : std::nullopt;
  }
  const auto f = exactFloat(v);
  return f && std::isfinite(*f) ? std::optional<double>(*f) : std::nullopt;
}

// Of two values of a key both games changed: ours for a setting, the better for a record (one
// that is no number of its kind never wins).
const PrefValue& keeper(const PrefValue& ours, const PrefValue& theirs, const PrefKeyRule& rule) {
  if (!rule.isRecord()) return ours;
  const auto a = recordValue(ours, rule), b = recordValue(theirs, rule);
  if (!b) return ours;
  if (!a) return theirs;
  const bool theirsBetter = rule.keep == PrefKeyRule::Keep::Higher ? *b > *a : *b < *a;
  return theirsBetter ? theirs : ours;
}

template <class T>
const T* find(const std::map<std::string, T>& values, const std::string& key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

std::string shortest(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return {text, end};
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::string path, PrefKeyRules rules)
    : path_(std::move(path)), rules_(std::move(rules)) {
  load();
}

std::string FilePreferenceStore::defaultPath() {
  // Only an absolute data folder counts; a relative one is ignored, as for every such variable.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/cueless/prefs.json";
  const char* home = std::getenv("HOME");
  const std::string base = home && home[0] ? home : ".";
  return base + "/.local/share/cueless/prefs.json";
}

std::string FilePreferenceStore::replaceWhole(const std::string& path, const std::string& text) {
  return replaceWholeWith(path, [&text] { return std::optional<std::string>(text); });
}

std::string FilePreferenceStore::replaceWholeWith(
    const std::string& path, const std::function<std::optional<std::string>()>& compose) {
  const std::string target = followLinks(path);
  if (std::string error = makeFolderOf(target); !error.empty()) return error;
  const FolderLock lock(folderOf(target));
  const std::optional<std::string> text = compose();
  return text ? replaceFile(target, *text, lock, {}) : "";
}

void FilePreferenceStore::load() {
  const std::string target = followLinks(path_);
  removeStaleTemporaries(target);
  const FileRead file = readWhole(path_);
  if (!file.exists) return;  // no file yet: an empty store
  if (!file.problem.empty()) return keepAsFound("cannot be read (" + file.problem + ")");
  auto parsed = parsePrefsText(file.text);
  if (auto* values = std::get_if<PrefValues>(&parsed)) {
    values_ = std::move(*values);
    saved_ = values_;
    for (const auto& entry : values_) fromFile_.insert(entry.first);
    return;
  }
  setAside(target, std::get<std::string>(parsed));
}

// Keeps the damaged file for the player to inspect, beside every one kept before; the next save
// writes a fresh one.
void FilePreferenceStore::setAside(const std::string& target, const std::string& reason) {
  for (int n = 1; n <= kMostAsides; ++n) {
    const std::string aside = target + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
    if (renameNoReplace(target, aside)) {
      std::cerr << "cueless: the preference file " << path_ << " is damaged (" << reason << "); moved it to "
                << aside << " and started from defaults\n";
      return;
    }
    if (errno != EEXIST) {
      return keepAsFound("is damaged (" + reason + ") and cannot be moved to " + aside + " (" +
                         std::strerror(errno) + ")");
    }
  }
  keepAsFound("is damaged (" + reason + ") and every name for setting it aside is taken");
}

void FilePreferenceStore::keepAsFound(const std::string& why) {
  keptAsFound_ = why;
  std::cerr << "cueless: the preference file " << path_ << " " << why
            << "; it is kept as it is, the game starts from defaults and saves nothing over it\n";
}

void FilePreferenceStore::reportDamagedValue(const std::string& key, const std::string& what) const {
  if (!reported_.insert(key).second) return;
  const PrefValue fallback = ruleOf(key).fallback;
  const std::string reads = std::holds_alternative<int>(fallback) ? std::to_string(std::get<int>(fallback))
                                                                  : shortest(std::get<float>(fallback));
  std::cerr << "cueless: \"" << key << "\" in the preference file " << path_ << " is " << what
            << "; it reads as " << reads << " and the file keeps it\n";
}

int FilePreferenceStore::getInt(const std::string& key) const {
  const PrefValue* v = find(values_, key);
  if (!v) return 0;
  if (const int* value = std::get_if<int>(v)) return *value;
  if (!fromFile_.count(key)) return 0;
  if (const auto exact = exactInt(*v)) return *exact;
  reportDamagedValue(key, shortest(std::get<float>(*v)) + ", not a whole number in the int range");
  return exactInt(ruleOf(key).fallback).value_or(0);
}

float FilePreferenceStore::getFloat(const std::string& key) const {
  const PrefValue* v = find(values_, key);
  if (!v) return 0.0f;
  if (const float* value = std::get_if<float>(v)) return *value;
  if (!fromFile_.count(key)) return 0.0f;
  if (const auto exact = exactFloat(*v)) return *exact;
  reportDamagedValue(key, std::to_string(std::get<int>(*v)) + ", which no 32-bit float holds exactly");
  return exactFloat(ruleOf(key).fallback).value_or(0.0f);
}

void FilePreferenceStore::setInt(const std::string& key, int value) {
  values_[key] = value;
  fromFile_.erase(key);
}
void FilePreferenceStore::setFloat(const std::string& key, float value) {
  values_[key] = value;
  fromFile_.erase(key);
}
bool FilePreferenceStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }
void FilePreferenceStore::deleteKey(const std::string& key) {
  values_.erase(key);
  fromFile_.erase(key);
}
void FilePreferenceStore::deleteAll() {
  values_.clear();
  fromFile_.clear();
}

// The file's values as they are now. One that cannot be read is kept as found (the save stops);
// one gone or damaged since it was read (then set aside) has this store's last view stand in.
PrefValues FilePreferenceStore::readCurrent(const std::string& target) {
  const FileRead file = readWhole(target);
  if (!file.exists) return saved_;  // gone since: this store's whole view goes back
  if (!file.problem.empty()) {
    keptAsFound_ = "cannot be read (" + file.problem + ")";
    return {};
  }
  auto parsed = parsePrefsText(file.text);
  if (auto* values = std::get_if<PrefValues>(&parsed)) return std::move(*values);
  setAside(target, std::get<std::string>(parsed));
  return saved_;
}

// The store now holds what it wrote; a value another game saved reads as one from the file.
void FilePreferenceStore::adopt(const PrefValues& written) {
  for (auto it = fromFile_.begin(); it != fromFile_.end();)
    it = written.count(*it) ? std::next(it) : fromFile_.erase(it);
  for (const auto& [key, value] : written) {
    const PrefValue* ours = find(values_, key);
    if (!ours || *ours != value) fromFile_.insert(key);
  }
  values_ = written;
  saved_ = written;
}

// The file's values, with each key this store changed since it last read or wrote the file put
// back as this store has it (or the better record, when the file's value changed meanwhile too).
PrefValues FilePreferenceStore::merged(const PrefValues& current) const {
  PrefValues result = current;
  std::set<std::string> keys;
  for (const auto& entry : values_) keys.insert(entry.first);
  for (const auto& entry : saved_) keys.insert(entry.first);
  for (const std::string& key : keys) {
    const PrefValue* ours = find(values_, key);
    const PrefValue* before = find(saved_, key);
    if ((ours && before && *ours == *before) || (!ours && !before)) continue;  // not changed here
    const PrefValue* theirs = find(current, key);
    const bool theyChangedIt = theirs && (!before || *theirs != *before);
    if (!ours) {
      result.erase(key);
    } else if (theirs && theyChangedIt) {
      result[key] = keeper(*ours, *theirs, ruleOf(key));
    } else {
      result[key] = *ours;
    }
  }
  return result;
}

bool FilePreferenceStore::saveOrReport() {
  const auto refused = [this] {
    anySaveFailed_ = true;
    if (!std::exchange(refusalReported_, true))
      std::cerr << "cueless: not saving the preferences: " << path_ << " " << keptAsFound_
                << ", and it is kept as it is\n";
    return false;
  };
  if (!keptAsFound_.empty()) return refused();
  const std::string target = followLinks(path_);
  std::string error = makeFolderOf(target);
  const FolderLock lock(folderOf(target));
  const PrefValues current = error.empty() ? readCurrent(target) : PrefValues{};
  if (!keptAsFound_.empty()) return refused();
  const PrefValues result = merged(current);
  if (error.empty()) error = replaceFile(target, prefsText(result), lock, seam_);
  if (!error.empty()) {
    anySaveFailed_ = true;
    std::cerr << "cueless: could not save the preferences to " << path_ << ": " << error << "\n";
    return false;
  }
  adopt(result);
  if (afterSave_) afterSave_();
  return true;
}

}  // namespace cueless
