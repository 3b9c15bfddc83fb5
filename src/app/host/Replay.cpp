#include "app/host/Replay.h"

#include <charconv>
#include <cstdint>
#include <sstream>

namespace cueless {

namespace {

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

bool readFloat(std::istream& in, float& v) {
  std::string word;
  if (!(in >> word)) return false;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  return ec == std::errc() && end == word.data() + word.size();
}

bool readFrame(std::istringstream& in, ReplayFrame& f) {
  int orientation = 0;
  std::size_t touches = 0;
  if (!readFloat(in, f.horizontal) || !readFloat(in, f.vertical) || !(in >> f.held >> f.down)) return false;
  if (!readFloat(in, f.acceleration.x) || !readFloat(in, f.acceleration.y) ||
      !readFloat(in, f.acceleration.z))
    return false;
  if (!(in >> orientation) || orientation < 0 || orientation > static_cast<int>(DeviceOrientation::FaceDown))
    return false;
  f.orientation = static_cast<DeviceOrientation>(orientation);
  if (!readFloat(in, f.screen.x) || !readFloat(in, f.screen.y) || !(in >> touches) || touches > 64)
    return false;
  for (std::size_t i = 0; i < touches; ++i) {
    Touch t;
    int phase = 0, overUi = 0;
    if (!(in >> t.fingerId >> phase) || phase < 0 || phase > static_cast<int>(TouchPhase::Cancelled))
      return false;
    t.phase = static_cast<TouchPhase>(phase);
    if (!readFloat(in, t.position.x) || !readFloat(in, t.position.y) || !readFloat(in, t.deltaPosition.x) ||
        !readFloat(in, t.deltaPosition.y) || !(in >> overUi))
      return false;
    t.overUi = overUi != 0;
    f.touches.push_back(t);
  }
  std::string rest;
  return !(in >> rest);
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
  return line.str();
}

}  // namespace

ReplayFrame Replay::capture(const InputState& input) {
  ReplayFrame f;
  f.horizontal = input.axis(Axis::Horizontal);
  f.vertical = input.axis(Axis::Vertical);
  for (int k = 0; k < kKeys; ++k) {
    f.held |= input.key(static_cast<Key>(k)) ? 1u << k : 0u;
    f.down |= input.keyDown(static_cast<Key>(k)) ? 1u << k : 0u;
  }
  f.acceleration = input.acceleration();
  f.orientation = input.deviceOrientation();
  f.screen = input.screenSize();
  f.touches = input.touches();
  return f;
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
  std::size_t nextEvent = 0;
  std::string previous;
  long repeats = 0;
  const auto flushRepeats = [&] {
    if (repeats > 0) body << "r " << repeats << '\n';
    repeats = 0;
  };
  for (std::size_t i = 0; i < replay.frames.size(); ++i) {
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
  for (; nextEvent < replay.events.size(); ++nextEvent)
    body << "e " << replay.events[nextEvent].command << '\n';
  const std::string all = body.str();
  out << all << "end " << checksum(all) << '\n';
}

std::optional<Replay> readReplay(std::istream& in, std::string& why) {
  std::ostringstream whole;
  whole << in.rdbuf();
  const std::string all = whole.str();
  const auto endAt = all.rfind("end ");
  if (all.rfind(kMagic, 0) != 0) {
    why = "it is no replay of this game";
    return std::nullopt;
  }
  std::istringstream header(all);
  std::string magic;
  int format = 0;
  header >> magic >> format;
  if (format != Replay::kFormat) {
    why = "it is a replay of format " + std::to_string(format) + ", and this game reads format " +
          std::to_string(Replay::kFormat);
    return std::nullopt;
  }
  const std::string body = endAt == std::string::npos ? "" : all.substr(0, endAt);
  if (endAt == std::string::npos || all.substr(endAt) != "end " + std::to_string(checksum(body)) + "\n") {
    why = "it is damaged (its checksum does not match)";
    return std::nullopt;
  }
  Replay r;
  std::istringstream lines(body);
  std::string line, word;
  std::size_t frames = 0;
  std::getline(lines, line);
  for (const char* field : {"seed", "fps", "frames"}) {
    std::getline(lines, line);
    std::istringstream l(line);
    long value = 0;
    if (!(l >> word >> value) || word != field || value < 0 || value > 0xffffffffL) {
      why = std::string("it is damaged (no ") + field + ")";
      return std::nullopt;
    }
    if (word == "seed") r.seed = static_cast<unsigned>(value);
    if (word == "fps") r.fps = static_cast<int>(value);
    if (word == "frames") frames = static_cast<std::size_t>(value);
  }
  while (std::getline(lines, line)) {
    if (line.rfind("e ", 0) == 0) {
      r.events.push_back({static_cast<long>(r.frames.size()), line.substr(2)});
      continue;
    }
    std::istringstream l(line);
    if (line.rfind("r ", 0) == 0) {
      long repeats = 0;
      l >> word >> repeats;
      if (r.frames.empty() || repeats < 1 || r.frames.size() + static_cast<std::size_t>(repeats) > frames) {
        why = "it is damaged (a repeat past its frames)";
        return std::nullopt;
      }
      r.frames.insert(r.frames.end(), static_cast<std::size_t>(repeats), r.frames.back());
      continue;
    }
    ReplayFrame f;
    if (!(l >> word) || word != "f" || !readFrame(l, f)) {
      why = "it is damaged (frame " + std::to_string(r.frames.size() + 1) + " does not read)";
      return std::nullopt;
    }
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
