#include "app/host/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "engine/prefs/FilePreferenceStore.h"

namespace cueless {

namespace {

constexpr int kKeys = static_cast<int>(Key::Count);
constexpr std::string_view kMagic = "cueless-replay";

// A replay holds what the game's input can be: finite numbers, the keys it has, touches with ids
// of their own, and no more touches than a long run makes.
constexpr unsigned kKeyBits = (1u << kKeys) - 1;
constexpr std::size_t kMostTouches = 10'000'000;
constexpr std::size_t kMostTouchesAFrame = 64;
// The header is a few short lines: a file whose first bytes hold none is refused unread.
constexpr std::size_t kMostHeaderBytes = 256;
constexpr std::size_t kHashDigits = 16;
constexpr std::size_t kEndLineBytes = 4 + kHashDigits + 1;  // "end " + the checksum + "\n"

// The shortest text that reads back as the same float.
std::string text(float v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

// Sixteen hexadecimal digits, so that the end line has one length.
std::string hex(std::uint64_t v) {
  char digits[kHashDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(v));
  return digits;
}

std::uint64_t checksum(std::string_view body) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : body) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The browser's library has no std::bit_cast yet.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(Vec2 a, Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }

bool sameTouch(const Touch& a, const Touch& b) {
  return a.fingerId == b.fingerId && a.phase == b.phase && sameBits(a.position, b.position) &&
         sameBits(a.deltaPosition, b.deltaPosition) && a.overUi == b.overUi;
}

// The keys held, and gone down this frame, one bit a key.
unsigned keyBits(const InputState& input, bool wentDown) {
  unsigned bits = 0;
  for (int k = 0; k < kKeys; ++k)
    if (wentDown ? input.keyDown(static_cast<Key>(k)) : input.key(static_cast<Key>(k))) bits |= 1u << k;
  return bits;
}

// The touches a frame keeps: a replay holds no more of them than kMostTouchesAFrame.
std::size_t keptTouches(const InputState& input) {
  return std::min(input.touches().size(), kMostTouchesAFrame);
}

unsigned deviceFlags(const InputState& input) {
  return (input.touchScreen() ? ReplayFrame::kTouchScreen : 0) |
         (input.fromPad() ? ReplayFrame::kFromPad : 0) | (input.padRemoved() ? ReplayFrame::kPadRemoved : 0) |
         (input.pointer() ? ReplayFrame::kPointer : 0);
}

Vec2 pointerOf(const InputState& input) { return input.pointer().value_or(Vec2(0)); }

// This frame's input is `f` to the bit, as their lines in the file would be: read straight from
// the input, so that a frame like the last costs no copy.
bool sameInput(const ReplayFrame& f, const InputState& input) {
  const Vec3 a = input.acceleration();
  const auto& touches = input.touches();
  return sameBits(f.horizontal, input.axis(Axis::Horizontal)) &&
         sameBits(f.vertical, input.axis(Axis::Vertical)) && f.held == keyBits(input, false) &&
         f.down == keyBits(input, true) && sameBits(f.acceleration.x, a.x) &&
         sameBits(f.acceleration.y, a.y) && sameBits(f.acceleration.z, a.z) &&
         f.orientation == input.deviceOrientation() && sameBits(f.screen, input.screenSize()) &&
         f.flags == deviceFlags(input) && sameBits(f.pointer, pointerOf(input)) &&
         std::equal(f.touches.begin(), f.touches.end(), touches.begin(),
                    touches.begin() + static_cast<std::ptrdiff_t>(keptTouches(input)), sameTouch);
}

// Room for a block more once the vector is full, so that it grows a block at a time.
template <class T>
void growInBlocks(std::vector<T>& v, std::size_t block) {
  if (v.size() == v.capacity()) v.reserve(v.size() + block);
}

// The words of one line, split at spaces.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}
  bool next(std::string_view& word) {
    rest_.remove_prefix(std::min(rest_.find_first_not_of(' '), rest_.size()));
    if (rest_.empty()) return false;
    const std::size_t end = std::min(rest_.find(' '), rest_.size());
    word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return true;
  }
  bool done() {
    std::string_view word;
    return !next(word);
  }
  // One whole word as a number of this type: no sign wrapped, no trailing bytes, no overflow.
  template <class T>
  bool number(T& v, int base = 10) {
    std::string_view word;
    if (!next(word)) return false;
    std::from_chars_result r{};
    if constexpr (std::is_floating_point_v<T>)
      r = std::from_chars(word.data(), word.data() + word.size(), v);
    else
      r = std::from_chars(word.data(), word.data() + word.size(), v, base);
    return r.ec == std::errc() && r.ptr == word.data() + word.size();
  }
  bool finite(float& v) { return number(v) && std::isfinite(v); }
  bool finite(Vec2& v) { return finite(v.x) && finite(v.y); }
  template <class E>
  bool enumeration(E& e, E last) {
    int v = 0;
    if (!number(v) || v < 0 || v > static_cast<int>(last)) return false;
    e = static_cast<E>(v);
    return true;
  }

 private:
  std::string_view rest_;
};

bool readTouch(Words& in, Touch& t) {
  int overUi = 0;
  if (!in.number(t.fingerId) || t.fingerId < 0 || !in.enumeration(t.phase, TouchPhase::Cancelled))
    return false;
  if (!in.finite(t.position) || !in.finite(t.deltaPosition) || !in.number(overUi) ||
      (overUi != 0 && overUi != 1))
    return false;
  t.overUi = overUi == 1;
  return true;
}

bool readFrame(Words& in, ReplayFrame& f, int format) {
  std::size_t touches = 0;
  if (!in.finite(f.horizontal) || !in.finite(f.vertical) || !in.number(f.held) || !in.number(f.down) ||
      ((f.held | f.down) & ~kKeyBits) != 0)
    return false;
  if (!in.finite(f.acceleration.x) || !in.finite(f.acceleration.y) || !in.finite(f.acceleration.z) ||
      !in.enumeration(f.orientation, DeviceOrientation::FaceDown))
    return false;
  if (!in.finite(f.screen) || f.screen.x < 0 || f.screen.y < 0 || !in.number(touches) ||
      touches > kMostTouchesAFrame)
    return false;
  f.touches.resize(touches);
  for (Touch& t : f.touches)
    if (!readTouch(in, t)) return false;
  if (format == Replay::kOldestFormat) return in.done();
  return in.number(f.flags) && (f.flags & ~ReplayFrame::kAllFlags) == 0 && in.finite(f.pointer) && in.done();
}

std::string frameLine(const ReplayFrame& f) {
  std::ostringstream line;
  line << "f " << text(f.horizontal) << ' ' << text(f.vertical) << ' ' << f.held << ' ' << f.down << ' '
       << text(f.acceleration.x) << ' ' << text(f.acceleration.y) << ' ' << text(f.acceleration.z) << ' '
       << static_cast<int>(f.orientation) << ' ' << text(f.screen.x) << ' ' << text(f.screen.y) << ' '
       << f.touches.size();
  for (const Touch& t : f.touches)
    line << ' ' << t.fingerId << ' ' << static_cast<int>(t.phase) << ' ' << text(t.position.x) << ' '
         << text(t.position.y) << ' ' << text(t.deltaPosition.x) << ' ' << text(t.deltaPosition.y) << ' '
         << (t.overUi ? 1 : 0);
  line << ' ' << f.flags << ' ' << text(f.pointer.x) << ' ' << text(f.pointer.y);
  return line.str();
}

// A store key as one word: a space, a control byte and '%' as "%XX".
std::string keyWord(const std::string& key) {
  std::string word;
  for (unsigned char c : key) {
    if (c > ' ' && c != '%' && c != 0x7f) {
      word += static_cast<char>(c);
      continue;
    }
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", c);
    word += escaped;
  }
  return word;
}

bool readKey(std::string_view word, std::string& key) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      key += word[i];
      continue;
    }
    unsigned byte = 0;
    const char* from = word.data() + i + 1;
    if (i + 3 > word.size() || std::from_chars(from, from + 2, byte, 16).ptr != from + 2) return false;
    key += static_cast<char>(byte);
    i += 2;
  }
  return !key.empty();
}

std::string storeLine(const std::string& key, const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value)) return "s " + keyWord(key) + " int " + std::to_string(*i);
  return "s " + keyWord(key) + " float " + text(std::get<float>(value));
}

// "s KEY int V" or "s KEY float V": one entry of the store the run started on.
bool readStoreLine(std::string_view line, Replay& r) {
  Words w(line);
  std::string_view word, type;
  std::string key;
  if (!w.next(word) || !readKey(word, key) || !w.next(type) || r.store.count(key)) return false;
  if (type == "int") {
    int v = 0;
    if (!w.number(v) || !w.done()) return false;
    r.store[key] = v;
    return true;
  }
  float v = 0;
  if (type != "float" || !w.finite(v) || !w.done()) return false;
  r.store[key] = v;
  return true;
}

// The next line of `text` from `at`, without its newline; false at the end.
bool nextLine(std::string_view text, std::size_t& at, std::string_view& line) {
  if (at >= text.size()) return false;
  const std::size_t end = std::min(text.find('\n', at), text.size());
  line = text.substr(at, end - at);
  at = end + 1;
  return true;
}

// A line of just `word` and one number (hexadecimal for a hash).
template <class T>
bool readField(std::string_view line, std::string_view word, T& value, int base = 10) {
  Words w(line);
  std::string_view first;
  return w.next(first) && first == word && w.number(value, base) && w.done();
}

struct Header {
  int format = Replay::kFormat;
  std::size_t bytes = 0;  // the header's own, up to the first frame
  std::size_t frames = 0;
  std::size_t body = 0;  // the bytes between the header and the end line
};

// What the first lines of a file say, or why they say nothing a replay could.
std::string readHeader(std::string_view text, Replay& r, Header& h) {
  text = text.substr(0, kMostHeaderBytes);
  if (text.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ") return "it is no replay of this game";
  std::size_t at = 0;
  std::string_view line;
  int format = 0;
  if (!nextLine(text, at, line) || !readField(line, kMagic, format)) return "it is no replay of this game";
  if (format < Replay::kOldestFormat || format > Replay::kFormat)
    return "it is a replay of format " + std::to_string(format) + ", and this game reads formats " +
           std::to_string(Replay::kOldestFormat) + " to " + std::to_string(Replay::kFormat) +
           " (record it again)";
  h.format = format;
  unsigned long fps = 0;
  const auto field = [&](std::string_view word, auto& value, int base = 10) {
    return nextLine(text, at, line) && at <= text.size() && readField(line, word, value, base);
  };
  if (!field("seed", r.seed)) return "it is damaged (no seed)";
  if (!field("fps", fps)) return "it is damaged (no fps)";
  if (fps < 1 || fps > 1000)
    return "it is damaged (its fps, " + std::to_string(fps) + ", is not from 1 to 1000)";
  r.fps = static_cast<int>(fps);
  r.ticksPerSecond = r.fps;
  if (format > Replay::kOldestFormat && !field("ticks", r.ticksPerSecond)) return "it is damaged (no ticks)";
  if (r.ticksPerSecond < 1 || r.ticksPerSecond > Replay::kMeasuredTicksPerSecond)
    return "it is damaged (its ticks a second, " + std::to_string(r.ticksPerSecond) + ", are not from 1 to " +
           std::to_string(Replay::kMeasuredTicksPerSecond) + ")";
  if (!field("frames", h.frames)) return "it is damaged (no frames)";
  if (h.frames > Replay::kMostFrames)
    return "it asks for " + std::to_string(h.frames) + " frames, and a replay holds at most " +
           std::to_string(Replay::kMostFrames) + " (46 hours at 60 fps)";
  if (!field("final", r.finalHash, 16)) return "it is damaged (no final state)";
  if (!field("body", h.body)) return "it is damaged (no body size)";
  h.bytes = at;
  return "";
}

std::size_t stepFrames(const Replay& r) {
  std::size_t frames = 0;
  for (const ReplayStep& step : r.steps) frames += step.length;
  return frames;
}

// A line of steps, each "TICKS" or "TICKS*LENGTH": at least a tick, at most a second, and never
// more frames than the header holds.
bool readSteps(std::string_view line, const Header& h, Replay& r) {
  Words w(line);
  std::size_t frames = stepFrames(r);
  for (std::string_view word; w.next(word);) {
    const std::size_t star = std::min(word.find('*'), word.size());
    std::uint32_t ticks = 0;
    std::size_t length = 0;
    Words ticksWord(word.substr(0, star)), lengthWord(star < word.size() ? word.substr(star + 1) : "1");
    if (!ticksWord.number(ticks) || !lengthWord.number(length) || ticks < 1 || ticks > r.ticksPerSecond ||
        length < 1 || length > h.frames - frames)
      return false;
    frames += length;
    r.addSteps(ticks, length);
  }
  return true;
}

std::string readBody(std::string_view body, const Header& h, Replay& r) {
  std::size_t at = 0, touches = 0;
  std::string_view line;
  const auto damaged = [&](const std::string& what) { return "it is damaged (" + what + ")"; };
  while (nextLine(body, at, line)) {
    if (line.substr(0, 2) == "e ") {
      r.events.push_back({static_cast<long>(r.frames), std::string(line.substr(2))});
      continue;
    }
    if (line.substr(0, 2) == "h ") {
      Words w(line.substr(2));
      ReplayCheck c;
      if (!w.number(c.frame) || !w.number(c.hash, 16) || !w.done() || c.frame < 1 ||
          c.frame > static_cast<long>(h.frames) || (!r.checks.empty() && c.frame <= r.checks.back().frame))
        return damaged("a state's hash does not read");
      r.checks.push_back(c);
      continue;
    }
    if (line.substr(0, 2) == "s ") {
      if (h.format == Replay::kOldestFormat || !readStoreLine(line.substr(2), r))
        return damaged("an entry of the store does not read");
      continue;
    }
    if (line.substr(0, 2) == "d ") {
      if (h.format == Replay::kOldestFormat || !readSteps(line.substr(2), h, r))
        return damaged("a time step does not read");
      continue;
    }
    if (line.substr(0, 2) == "r ") {
      std::size_t repeats = 0;
      if (r.runs.empty() || !readField(line, "r", repeats) || repeats < 1 || repeats > h.frames - r.frames ||
          touches + r.runs.back().frame.touches.size() * repeats > kMostTouches)
        return damaged("a repeat past its frames");
      touches += r.runs.back().frame.touches.size() * repeats;
      r.runs.back().length += repeats;
      r.frames += repeats;
      continue;
    }
    Words w(line);
    std::string_view word;
    ReplayRun run;
    if (r.frames == h.frames || !w.next(word) || word != "f" || !readFrame(w, run.frame, h.format))
      return damaged("frame " + std::to_string(r.frames + 1) + " does not read");
    touches += run.frame.touches.size();
    r.runs.push_back(std::move(run));
    ++r.frames;
  }
  if (r.frames != h.frames)
    return damaged("it holds " + std::to_string(r.frames) + " frames of " + std::to_string(h.frames));
  if (h.format == Replay::kOldestFormat) r.addSteps(1, r.frames);
  if (stepFrames(r) != r.frames)
    return damaged("it holds time steps for " + std::to_string(stepFrames(r)) + " frames of " +
                   std::to_string(r.frames));
  return "";
}

// Why `text` is no replay this game plays, or "" with `r` read from it.
std::string parse(std::string_view text, Replay& r) {
  Header h;
  if (std::string why = readHeader(text, r, h); !why.empty()) return why;
  if (h.body > text.size() || text.size() - h.body != h.bytes + kEndLineBytes)
    return "it is damaged (it is " + std::to_string(text.size()) + " bytes, and its header says " +
           std::to_string(h.bytes + h.body + kEndLineBytes) + ")";
  const std::string_view sealed = text.substr(0, text.size() - kEndLineBytes);
  if (text.substr(sealed.size()) != "end " + hex(checksum(sealed)) + "\n")
    return "it is damaged (its checksum does not match)";
  return readBody(sealed.substr(h.bytes), h, r);
}

}  // namespace

ReplayFrame Replay::capture(const InputState& input) {
  ReplayFrame f;
  f.horizontal = input.axis(Axis::Horizontal);
  f.vertical = input.axis(Axis::Vertical);
  f.held = keyBits(input, false);
  f.down = keyBits(input, true);
  f.acceleration = input.acceleration();
  f.orientation = input.deviceOrientation();
  f.screen = input.screenSize();
  f.flags = deviceFlags(input);
  f.pointer = pointerOf(input);
  f.touches.assign(input.touches().begin(),
                   input.touches().begin() + static_cast<std::ptrdiff_t>(keptTouches(input)));
  return f;
}

// Onto the last run of that step while it has room.
void Replay::addSteps(std::uint32_t ticks, std::size_t length) {
  while (length > 0) {
    if (steps.empty() || steps.back().ticks != ticks || steps.back().length == ReplayStep::kMostLength) {
      growInBlocks(steps, kBlockSteps);
      steps.push_back({ticks, 0});
    }
    const std::size_t more = std::min<std::size_t>(length, ReplayStep::kMostLength - steps.back().length);
    steps.back().length += static_cast<std::uint32_t>(more);
    length -= more;
  }
}

bool Replay::record(const InputState& input, std::uint32_t ticks) {
  const std::size_t touches = keptTouches(input);
  full = full || frames >= kMostFrames || recordedTouches + touches > kMostTouches;
  if (full) return false;
  recordedTouches += touches;
  ++frames;
  addSteps(ticks, 1);
  if (!runs.empty() && sameInput(runs.back().frame, input)) {
    ++runs.back().length;
    return true;
  }
  growInBlocks(runs, kBlockRuns);
  runs.push_back({capture(input), 1});
  return true;
}

void Replay::apply(const ReplayFrame& f, InputState& input) const {
  input.setAxes(f.horizontal, f.vertical);
  for (int k = 0; k < kKeys; ++k) input.setKey(static_cast<Key>(k), f.held >> k & 1u, f.down >> k & 1u);
  input.setAcceleration(f.acceleration);
  input.setDeviceOrientation(f.orientation);
  input.setScreenSize(f.screen);
  input.setTouches(f.touches);
  input.setTouchScreen((f.flags & ReplayFrame::kTouchScreen) != 0);
  input.setFromPad((f.flags & ReplayFrame::kFromPad) != 0);
  input.setPadRemoved((f.flags & ReplayFrame::kPadRemoved) != 0);
  input.setPointer((f.flags & ReplayFrame::kPointer) != 0 ? std::optional<Vec2>(f.pointer) : std::nullopt);
}

namespace {

// The steps, so many to a line; a run of equal steps, however long, is "TICKS*LENGTH".
void writeSteps(const Replay& replay, std::ostream& body) {
  constexpr std::size_t kStepsALine = 16;
  std::size_t written = 0;
  for (auto step = replay.steps.begin(); step != replay.steps.end();) {
    const std::uint32_t ticks = step->ticks;
    std::size_t length = 0;
    for (; step != replay.steps.end() && step->ticks == ticks; ++step) length += step->length;
    body << (written % kStepsALine == 0 ? "d " : " ") << ticks;
    if (length > 1) body << '*' << length;
    if (++written % kStepsALine == 0) body << '\n';
  }
  if (written % kStepsALine != 0) body << '\n';
}

}  // namespace

// Frames as lines; a run of equal frames is one line and "r N" for the N after it, broken where
// an event comes between them.
void writeReplay(const Replay& replay, std::ostream& out) {
  std::ostringstream body;
  for (const auto& [key, value] : replay.store) body << storeLine(key, value) << '\n';
  std::size_t nextEvent = 0, start = 0, repeats = 0;
  std::string previous;
  const auto eventDue = [&](std::size_t at) {
    return nextEvent < replay.events.size() && replay.events[nextEvent].frame <= static_cast<long>(at);
  };
  const auto flushRepeats = [&] {
    if (repeats > 0) body << "r " << repeats << '\n';
    repeats = 0;
  };
  for (const ReplayRun& run : replay.runs) {
    const std::string line = frameLine(run.frame);
    const std::size_t end = start + run.length;
    for (std::size_t at = start; at < end;) {
      if (eventDue(at) || line != previous) {
        flushRepeats();
        for (; eventDue(at); ++nextEvent) body << "e " << replay.events[nextEvent].command << '\n';
        body << line << '\n';
        previous = line;
        ++at;
      }
      std::size_t until = end;
      if (nextEvent < replay.events.size())
        until = std::clamp(static_cast<std::size_t>(std::max(replay.events[nextEvent].frame, 0L)), at, end);
      repeats += until - at;
      at = until;
    }
    start = end;
  }
  flushRepeats();
  for (; nextEvent < replay.events.size(); ++nextEvent)
    body << "e " << replay.events[nextEvent].command << '\n';
  writeSteps(replay, body);
  for (const ReplayCheck& c : replay.checks) body << "h " << c.frame << ' ' << hex(c.hash) << '\n';
  const std::string lines = body.str();
  std::ostringstream all;
  all << kMagic << ' ' << Replay::kFormat << "\nseed " << replay.seed << "\nfps " << replay.fps << "\nticks "
      << replay.ticksPerSecond << "\nframes " << start << "\nfinal " << hex(replay.finalHash) << "\nbody "
      << lines.size() << '\n'
      << lines;
  const std::string sealed = all.str();
  out << sealed << "end " << hex(checksum(sealed)) << '\n';
}

std::optional<Replay> readReplay(const std::string& text, std::string& why) {
  Replay r;
  why = parse(text, r);
  if (!why.empty()) return std::nullopt;
  return r;
}

namespace {

// Reads up to `size` bytes of `fd` onto `text`; false with `why` set on an error.
bool readUpTo(int fd, std::size_t size, std::string& text, std::string& why) {
  while (text.size() < size) {
    const std::size_t had = text.size();
    text.resize(size);
    const ssize_t n = ::read(fd, text.data() + had, size - had);
    text.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = std::strerror(errno);
    if (n <= 0) return n == 0;
  }
  return true;
}

// Why the file open as `fd` is no replay to read, or "" with its bytes in `text`: only a regular
// file, its header first, then as many bytes as the header says it holds.
std::string readFile(int fd, std::string& text) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  const auto size = static_cast<std::size_t>(info.st_size);
  std::string why;
  if (!readUpTo(fd, std::min(size, kMostHeaderBytes), text, why)) return why;
  Replay r;
  Header h;
  if (why = readHeader(text, r, h); !why.empty()) return why;
  if (h.body > size || size != h.bytes + h.body + kEndLineBytes)
    return "it is damaged (it is " + std::to_string(size) + " bytes, and its header says " +
           std::to_string(h.bytes + h.body + kEndLineBytes) + ")";
  readUpTo(fd, size, text, why);
  return why;
}

}  // namespace

std::optional<Replay> readReplayFile(const std::string& path, std::string& why) {
  // Never blocks: a FIFO or a device is refused, not read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  why = readFile(fd, text);
  ::close(fd);
  if (!why.empty()) return std::nullopt;
  return readReplay(text, why);
}

namespace {

namespace fs = std::filesystem;

// The file a path names once its links are followed, so that a link to a replay stays a link.
std::string linkTarget(const std::string& path) {
  std::error_code error;
  const fs::path target = fs::weakly_canonical(path, error);
  return error ? path : target.string();
}

// A temporary file beside `target`, open for writing; -1 with errno set when there can be none.
int openTemporary(const std::string& target, std::string& temp) {
  temp = target + ".tmp.XXXXXX";
  return ::mkstemp(temp.data());
}

}  // namespace

std::string replayPathProblem(const std::string& path) {
  if (path.empty()) return "no file is named";
  const std::string target = linkTarget(path);
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  if (fs::is_directory(status)) return "it is a folder";
  if (fs::exists(status) && !fs::is_regular_file(status)) return "it is not a regular file";
  std::string temp;
  const int fd = openTemporary(target, temp);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(temp.c_str());
  return "";
}

std::string writeReplayFile(const std::string& path, const Replay& replay) {
  if (std::string problem = replayPathProblem(path); !problem.empty()) return problem;
  std::ostringstream out;
  writeReplay(replay, out);
  const std::string why = FilePreferenceStore::replaceWhole(path, out.str());
  return why.empty() ? "" : why + "; an older file there is kept";
}

}  // namespace cueless
