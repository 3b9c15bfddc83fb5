#include "core/TimedSequence.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "core/Scene.h"
#include "core/Services.h"

namespace cueless {

namespace {
// Frame times add up in steps of 1/F: a wait of whole frames must not miss by a rounding.
constexpr double kTimeTolerance = 1e-6;

// Frames are pooled by size class (multiples of 64 bytes up to 4 KiB).
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;

struct FreeLists {
  std::vector<void*> lists[kClasses];
  ~FreeLists() {
    for (auto& list : lists)
      for (void* p : list) ::operator delete(p);
  }
};

std::size_t sizeClass(std::size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes; }

FreeLists& freeLists() {
  thread_local FreeLists lists;
  return lists;
}
}  // namespace

void* SequenceFramePool::allocate(std::size_t bytes) {
  const std::size_t c = sizeClass(bytes);
  if (c >= kClasses) return ::operator new(bytes);
  auto& list = freeLists().lists[c];
  if (list.empty()) return ::operator new(c* kClassBytes);
  void* p = list.back();
  list.pop_back();
  return p;
}

void SequenceFramePool::release(void* frame, std::size_t bytes) {
  const std::size_t c = sizeClass(bytes);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  freeLists().lists[c].push_back(frame);
}

void TimedSequence::promise_type::unhandled_exception() { std::terminate(); }

void TimedSequence::promise_type::WaitAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  p.waitingFrame = false;
  p.wakeTime = (p.scheduler ? p.scheduler->now() : 0.0) + seconds;
}

void TimedSequence::promise_type::FrameAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  p.waitingFrame = true;
  p.wakeFrame = (p.scheduler ? p.scheduler->frame() : 0) + 1;
}

TimedSequence& TimedSequence::operator=(TimedSequence&& other) noexcept {
  if (this == &other) return *this;
  if (handle_) handle_.destroy();
  handle_ = other.handle_;
  other.handle_ = nullptr;
  return *this;
}

TimedSequence::~TimedSequence() {
  if (handle_) handle_.destroy();
}

SequenceScheduler::~SequenceScheduler() {
  for (Running& r : running_) r.handle.destroy();
}

double SequenceScheduler::now() const { return services_.clock.preciseTime(); }
long SequenceScheduler::frame() const { return services_.clock.frameCount(); }

SequenceId SequenceScheduler::start(Component& owner, TimedSequence sequence) {
  TimedSequence::Handle h = sequence.release();
  if (!h) return 0;
  h.promise().scheduler = this;
  const SequenceId id = nextId_++;
  running_.push_back({id, &owner, h});
  h.resume();  // the first step runs before start returns
  finishIfDone(id);
  return id;
}

void SequenceScheduler::finishIfDone(SequenceId id) {
  auto it = std::find_if(running_.begin(), running_.end(), [id](const Running& r) { return r.id == id; });
  if (it == running_.end() || !it->handle.done()) return;
  TimedSequence::Handle h = it->handle;
  running_.erase(it);
  h.destroy();
}

void SequenceScheduler::stop(SequenceId id) {
  auto it = std::find_if(running_.begin(), running_.end(), [id](const Running& r) { return r.id == id; });
  if (it == running_.end()) return;
  TimedSequence::Handle h = it->handle;
  running_.erase(it);
  h.destroy();
}

void SequenceScheduler::stopAll(const Component& owner) {
  std::vector<SequenceId> ids;
  for (const Running& r : running_)
    if (r.owner == &owner) ids.push_back(r.id);
  for (SequenceId id : ids) stop(id);
}

bool SequenceScheduler::running(SequenceId id) const {
  return std::any_of(running_.begin(), running_.end(), [id](const Running& r) { return r.id == id; });
}

bool SequenceScheduler::due(const Running& r) const {
  const auto& p = r.handle.promise();
  if (p.waitingFrame) return frame() >= p.wakeFrame;
  return now() + kTimeTolerance >= p.wakeTime;
}

void SequenceScheduler::resumeDue() {
  std::vector<SequenceId> ready;
  for (const Running& r : running_)
    if (due(r)) ready.push_back(r.id);
  for (SequenceId id : ready) {
    auto it = std::find_if(running_.begin(), running_.end(), [id](const Running& r) { return r.id == id; });
    if (it == running_.end()) continue;  // stopped by an earlier one
    it->handle.resume();
    finishIfDone(id);
  }
}

}  // namespace cueless
