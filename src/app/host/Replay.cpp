/*
 * Captures the game's input per frame, puts it back, and turns recordings into checksummed text
 * and back again. capture() and apply() handle the same fields, as do frameLine() and readFrame(),
 * so a new input field has to go into all four, in the same order in the last two. writeReplay()
 * folds runs of equal frames into a repeat count; readReplay() checks prefix, format and checksum
 * before it parses the lines, and expands the repeats under limits. record() stops at the limits
 * on frames and touches, so that what it collects can be read back.
 */
#include "app/host/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string_view>

namespace cueless {

namespace {

// Each key is one bit of an unsigned, so the count has to stay below the width of that type,
// commonly 32; kKeyBits shifts by it.
constexpr int kKeys = static_cast<int>(Key::Count);
const char* const kMagic = "cueless-replay";

// The shortest text that reads back as the same float.
std::string text(float v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

std::uint64_t checksum(const std::string& body) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : body) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// A replay holds what the game's input can be: finite numbers, the keys it has, touches with ids
// of their own. And no more frames or touches than a long run makes (46 hours at 60 fps), so a
// small file cannot ask for gigabytes with its repeats.
constexpr unsigned kKeyBits = (1u << kKeys) - 1;
constexpr std::size_t kMostFrames = 10'000'000;
constexpr std::size_t kMostTouches = 10'000'000;
constexpr std::size_t kMostTouchesAFrame = 64;

// One whole word as a number of this type: no sign wrapped, no trailing bytes, no overflow.
template <class T>
bool readNumber(std::istream& in, T& v) {
  std::string word;
  if (!(in >> word)) return false;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  return ec == std::errc() && end == word.data() + word.size();
}

// from_chars also takes "inf" and "nan", which the isfinite test keeps out of the game's input.
bool readFinite(std::istream& in, float& v) { return readNumber(in, v) && std::isfinite(v); }

bool readFinite(std::istream& in, Vec2& v) { return readFinite(in, v.x) && readFinite(in, v.y); }

// `last` is the highest value allowed, so an enumerator added after it is refused until the
// callers pass the new one. The range is tested on the int, before the cast.
template <class E>
bool readEnum(std::istream& in, E& e, E last) {
  int v = 0;
  if (!readNumber(in, v) || v < 0 || v > static_cast<int>(last)) return false;
  e = static_cast<E>(v);
  return true;
}

bool readTouch(std::istream& in, Touch& t) {
  int overUi = 0;
  if (!readNumber(in, t.fingerId) || t.fingerId < 0 || !readEnum(in, t.phase, TouchPhase::Cancelled))
    return false;
  if (!readFinite(in, t.position) || !readFinite(in, t.deltaPosition) || !readNumber(in, overUi) ||
      (overUi != 0 && overUi != 1))
    return false;
  t.overUi = overUi == 1;
  return true;
}

// Reads what follows the "f", which the caller has already taken, in the order frameLine() writes
// it. A bit for a key the game does not have fails the line.
bool readFrame(std::istringstream& in, ReplayFrame& f) {
  std::size_t touches = 0;
  if (!readFinite(in, f.horizontal) || !readFinite(in, f.vertical) || !readNumber(in, f.held) ||
      !readNumber(in, f.down) || ((f.held | f.down) & ~kKeyBits) != 0)
    return false;
  if (!readFinite(in, f.acceleration.x) || !readFinite(in, f.acceleration.y) ||
      !readFinite(in, f.acceleration.z) || !readEnum(in, f.orientation, DeviceOrientation::FaceDown))
    return false;
  if (!readFinite(in, f.screen) || f.screen.x < 0 || f.screen.y < 0 || !readNumber(in, touches) ||
      touches > kMostTouchesAFrame)
    return false;
  f.touches.resize(touches);
  for (Touch& t : f.touches)
    if (!readTouch(in, t)) return false;
  std::string rest;
  return !(in >> rest);
}

// A line of just `word` and one number.
bool readField(const std::string& line, std::string_view word, unsigned long& value) {
  std::istringstream l(line);
  std::string w, rest;
  return l >> w && w == word && readNumber(l, value) && !(l >> rest);
}

// A float prints as text that reads back to the same value, so equal lines mean equal frames,
// which writeReplay() relies on to fold repeats.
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
  return line.str();
}

}  // namespace

ReplayFrame Replay::capture(const InputState& input) {
  ReplayFrame f;
  f.horizontal = input.axis(Axis::Horizontal);
  f.vertical = input.axis(Axis::Vertical);
  for (int k = 0; k < kKeys; ++k) {
    // Key k goes to bit k: keys 0 and 2 held give 1 | 4 = 5.
    f.held |= input.key(static_cast<Key>(k)) ? 1u << k : 0u;
    f.down |= input.keyDown(static_cast<Key>(k)) ? 1u << k : 0u;
  }
  f.acceleration = input.acceleration();
  f.orientation = input.deviceOrientation();
  f.screen = input.screenSize();
  f.touches = input.touches();
  return f;
}

bool Replay::record(const InputState& input) {
  ReplayFrame f = capture(input);
  // readFrame() refuses a line with more touches than this, so the extra ones are dropped rather
  // than making the file unreadable.
  if (f.touches.size() > kMostTouchesAFrame) f.touches.resize(kMostTouchesAFrame);
  // `full` stays set: if a later frame with fewer touches still got in, the recording would have a
  // gap and play back out of step.
  full = full || frames.size() >= kMostFrames || recordedTouches + f.touches.size() > kMostTouches;
  if (full) return false;
  recordedTouches += f.touches.size();
  frames.push_back(std::move(f));
  return true;
}

void Replay::apply(const ReplayFrame& f, InputState& input) const {
  input.setAxes(f.horizontal, f.vertical);
  for (int k = 0; k < kKeys; ++k) input.setKey(static_cast<Key>(k), f.held >> k & 1u, f.down >> k & 1u);
  input.setAcceleration(f.acceleration);
  input.setDeviceOrientation(f.orientation);
  input.setScreenSize(f.screen);
  input.setTouches(f.touches);
}

// Frames as lines; a run of equal frames is one line and "r N" for the N after it.
void writeReplay(const Replay& replay, std::ostream& out) {
  std::ostringstream body;
  body << kMagic << ' ' << Replay::kFormat << "\nseed " << replay.seed << "\nfps " << replay.fps
       << "\nframes " << replay.frames.size() << '\n';
  // Events must be in order of frame, since one index walks the list alongside the frames.
  std::size_t nextEvent = 0;
  std::string previous;
  long repeats = 0;
  const auto flushRepeats = [&] {
    if (repeats > 0) body << "r " << repeats << '\n';
    repeats = 0;
  };
  for (std::size_t i = 0; i < replay.frames.size(); ++i) {
    // An event ends a run of equal frames, as its place in the file is what ties it to a frame.
    // Four equal frames with an event at frame 2 become f, r 1, e, f, r 1.
    const bool events =
        nextEvent < replay.events.size() && replay.events[nextEvent].frame <= static_cast<long>(i);
    const std::string line = frameLine(replay.frames[i]);
    if (!events && line == previous) {
      ++repeats;
      continue;
    }
    flushRepeats();
    for (; nextEvent < replay.events.size() && replay.events[nextEvent].frame <= static_cast<long>(i);
         ++nextEvent)
      body << "e " << replay.events[nextEvent].command << '\n';
    body << line << '\n';
    previous = line;
  }
  flushRepeats();
  // Events after the last frame still get written; readReplay() gives them the frame count as
  // their index.
  for (; nextEvent < replay.events.size(); ++nextEvent)
    body << "e " << replay.events[nextEvent].command << '\n';
  const std::string all = body.str();
  out << all << "end " << checksum(all) << '\n';
}

std::optional<Replay> readReplay(std::istream& in, std::string& why) {
  std::ostringstream whole;
  whole << in.rdbuf();
  const std::string all = whole.str();
  // Searches from the back, as a script command in an event line may itself contain "end ".
  const auto endAt = all.rfind("end ");
  if (all.rfind(kMagic, 0) != 0) {
    why = "it is no replay of this game";
    return std::nullopt;
  }
  std::istringstream header(all);
  std::string magic;
  int format = 0;
  header >> magic >> format;
  // Tested before the checksum, so that a file of another format is named as such instead of as
  // damaged.
  if (format != Replay::kFormat) {
    why = "it is a replay of format " + std::to_string(format) + ", and this game reads format " +
          std::to_string(Replay::kFormat);
    return std::nullopt;
  }
  const std::string body = endAt == std::string::npos ? "" : all.substr(0, endAt);
  // Compares the whole tail, so even a missing last newline or extra bytes after the checksum
  // count as damage.
  if (endAt == std::string::npos || all.substr(endAt) != "end " + std::to_string(checksum(body)) + "\n") {
    why = "it is damaged (its checksum does not match)";
    return std::nullopt;
  }
  Replay r;
  std::istringstream lines(body);
  std::string line;
  std::size_t frames = 0, touches = 0;
  std::getline(lines, line);
  for (std::string_view field : {"seed", "fps", "frames"}) {
    std::getline(lines, line);
    unsigned long value = 0;
    if (!readField(line, field, value) || value > 0xffffffffUL) {
      why = "it is damaged (no " + std::string(field) + ")";
      return std::nullopt;
    }
    if (field == "seed") r.seed = static_cast<unsigned>(value);
    // Clamped to fit an int, not accepted: 4000000000 becomes 2147483647, which the range test
    // after the loop refuses.
    if (field == "fps") r.fps = static_cast<int>(std::min(value, 0x7fffffffUL));
    if (field == "frames") frames = static_cast<std::size_t>(value);
  }
  if (frames > kMostFrames) {
    why = "it is damaged (" + std::to_string(frames) + " frames, more than a replay holds)";
    return std::nullopt;
  }
  while (std::getline(lines, line)) {
    if (line.rfind("e ", 0) == 0) {
      // The next frame to be read has this index, so an event before the first frame gets 0.
      r.events.push_back({static_cast<long>(r.frames.size()), line.substr(2)});
      continue;
    }
    if (line.rfind("r ", 0) == 0) {
      unsigned long repeats = 0;
      // The subtraction cannot wrap, because neither kind of line lets the list grow past
      // `frames`. With 10 announced and 4 read, a repeat may be 6 at most.
      if (r.frames.empty() || !readField(line, "r", repeats) || repeats < 1 ||
          repeats > frames - r.frames.size() ||
          touches + r.frames.back().touches.size() * repeats > kMostTouches) {
        why = "it is damaged (a repeat past its frames)";
        return std::nullopt;
      }
      touches += r.frames.back().touches.size() * repeats;
      r.frames.insert(r.frames.end(), static_cast<std::size_t>(repeats), r.frames.back());
      continue;
    }
    std::istringstream l(line);
    std::string word;
    ReplayFrame f;
    if (r.frames.size() == frames || !(l >> word) || word != "f" || !readFrame(l, f)) {
      why = "it is damaged (frame " + std::to_string(r.frames.size() + 1) + " does not read)";
      return std::nullopt;
    }
    touches += f.touches.size();
    r.frames.push_back(std::move(f));
  }
  if (r.fps < 1 || r.fps > 1000) {
    why = "it is damaged (its fps, " + std::to_string(r.fps) + ", is not from 1 to 1000)";
    return std::nullopt;
  }
  if (r.frames.size() != frames) {
    why = "it is damaged (it holds " + std::to_string(r.frames.size()) + " frames of " +
          std::to_string(frames) + ")";
    return std::nullopt;
  }
  return r;
}

}  // namespace cueless
