// The replay reader on any bytes, as they are and with a checksum that matches them (so that
// the lines behind the checksum are read): no crash, no undefined behaviour, no memory out of
// proportion to the file, and a replay that reads holds only what a recording can: finite
// numbers, keys the game has, touches with their own ids. Written out, it reads back as the
// same replay and writes the same text again.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/host/Replay.h"

namespace {

std::uint64_t fnv1a(const std::string& body) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : body) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool finite(cueless::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool holdsOnlyWhatARecordingCan(const cueless::Replay& r) {
  constexpr unsigned kKeyBits = (1u << static_cast<int>(cueless::Key::Count)) - 1;
  if (r.fps < 1 || r.fps > 1000) return false;
  for (const cueless::ReplayFrame& f : r.frames) {
    if (!std::isfinite(f.horizontal) || !std::isfinite(f.vertical) || (f.held | f.down) & ~kKeyBits)
      return false;
    if (!std::isfinite(f.acceleration.x) || !std::isfinite(f.acceleration.y) ||
        !std::isfinite(f.acceleration.z) || !finite(f.screen) || f.screen.x < 0 || f.screen.y < 0)
      return false;
    for (const cueless::Touch& t : f.touches)
      if (t.fingerId < 0 || !finite(t.position) || !finite(t.deltaPosition)) return false;
  }
  return true;
}

std::string written(const cueless::Replay& r) {
  std::ostringstream out;
  cueless::writeReplay(r, out);
  return out.str();
}

void check(const std::string& text) {
  std::istringstream in(text);
  std::string why;
  const auto replay = cueless::readReplay(in, why);
  if (!replay) {
    if (why.empty()) __builtin_trap();
    return;
  }
  if (!holdsOnlyWhatARecordingCan(*replay)) __builtin_trap();
  const std::string once = written(*replay);
  std::istringstream again(once);
  const auto back = cueless::readReplay(again, why);
  if (!back || back->seed != replay->seed || back->frames.size() != replay->frames.size() ||
      back->events.size() != replay->events.size() || written(*back) != once)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  check(body);
  check(body + "end " + std::to_string(fnv1a(body)) + "\n");
  return 0;
}
