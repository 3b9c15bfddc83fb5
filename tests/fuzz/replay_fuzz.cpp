// The replay reader on any bytes, as they are and sealed (a header with a matching body size and
// a matching checksum, so that the lines behind them are read): no crash, no undefined
// behaviour, and a replay that reads holds only what a recording can: finite numbers, keys the
// game has, touches with their own ids. Written out, it reads back as the same replay and writes
// the same text again. Its memory is held to the input: the reader's heap at its peak may be at
// most kMostBytesPerByte times the input's size and kMostFixedBytes more.
#include <sanitizer/allocator_interface.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/host/Replay.h"

namespace {

constexpr std::size_t kMostBytesPerByte = 32;   // a three-byte event line is a 40-byte event
constexpr std::size_t kMostFixedBytes = 65536;  // the header's numbers, the first blocks of each list

// The heap of this thread's reading, while `counting`.
struct Heap {
  bool counting = false;
  std::size_t live = 0, peak = 0;
} heap;

void onMalloc(const volatile void*, std::size_t size) {
  if (!heap.counting) return;
  heap.live += size;
  heap.peak = std::max(heap.peak, heap.live);
}

void onFree(const volatile void* p) {
  if (!heap.counting || !p) return;
  const std::size_t size = __sanitizer_get_allocated_size(const_cast<const void*>(p));
  heap.live -= std::min(size, heap.live);
}

std::uint64_t fnv1a(const std::string& body) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : body) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The input's first four lines (to its frame count) as a header, completed, and the rest as its
// body, sealed.
std::string sealed(const std::string& bytes) {
  std::size_t at = 0;
  for (int line = 0; line < 4 && at != std::string::npos; ++line) at = bytes.find('\n', at) + 1;
  if (at == 0 || at > bytes.size()) return bytes;
  const std::string body = bytes.substr(at);
  const std::string all = bytes.substr(0, at) + "final 0\nbody " + std::to_string(body.size()) + "\n" + body;
  char end[32];
  std::snprintf(end, sizeof end, "end %016" PRIx64 "\n", fnv1a(all));
  return all + end;
}

bool finite(cueless::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool holdsOnlyWhatARecordingCan(const cueless::Replay& r) {
  constexpr unsigned kKeyBits = (1u << static_cast<int>(cueless::Key::Count)) - 1;
  if (r.fps < 1 || r.fps > 1000 || r.frames > cueless::Replay::kMostFrames) return false;
  std::size_t frames = 0;
  for (const cueless::ReplayRun& run : r.runs) {
    const cueless::ReplayFrame& f = run.frame;
    frames += run.length;
    if (!std::isfinite(f.horizontal) || !std::isfinite(f.vertical) || (f.held | f.down) & ~kKeyBits)
      return false;
    if (!std::isfinite(f.acceleration.x) || !std::isfinite(f.acceleration.y) ||
        !std::isfinite(f.acceleration.z) || !finite(f.screen) || f.screen.x < 0 || f.screen.y < 0)
      return false;
    for (const cueless::Touch& t : f.touches)
      if (t.fingerId < 0 || !finite(t.position) || !finite(t.deltaPosition)) return false;
  }
  return frames == r.frames;
}

std::string written(const cueless::Replay& r) {
  std::ostringstream out;
  cueless::writeReplay(r, out);
  return out.str();
}

std::optional<cueless::Replay> readCounted(const std::string& text, std::string& why) {
  heap = {true, 0, 0};
  auto replay = cueless::readReplay(text, why);
  heap.counting = false;
  if (heap.peak > kMostFixedBytes + kMostBytesPerByte * text.size()) {
    std::fprintf(stderr, "%zu bytes of input took %zu bytes of heap\n", text.size(), heap.peak);
    __builtin_trap();
  }
  return replay;
}

void check(const std::string& text) {
  std::string why;
  const auto replay = readCounted(text, why);
  if (!replay) {
    if (why.empty()) __builtin_trap();
    return;
  }
  if (!holdsOnlyWhatARecordingCan(*replay)) __builtin_trap();
  const std::string once = written(*replay);
  const auto back = readCounted(once, why);
  if (!back || back->seed != replay->seed || back->frames != replay->frames ||
      back->events.size() != replay->events.size() || back->checks.size() != replay->checks.size() ||
      back->finalHash != replay->finalHash || written(*back) != once)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  check(sealed(bytes));
  return 0;
}
