/*
 * Runs coroutines in steps under a scheduler that owns their frames. start() takes the handle out
 * of the TimedSequence, lists it and runs it to its first wait. The awaiters record in the promise
 * when to wake, and resumeDue() resumes the sequences whose time or frame has come. A sequence
 * that finishes or is stopped leaves the list and its frame is destroyed, which returns pooled
 * memory to the thread's free lists for a later sequence.
 */
#include "core/TimedSequence.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "core/Scene.h"
#include "core/Services.h"

// Under AddressSanitizer a pooled frame is poisoned while it is free, so a
// step that runs on after its sequence was freed is caught as a use after free.
#if defined(__SANITIZE_ADDRESS__)
#define CUELESS_POISON_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CUELESS_POISON_FRAMES 1
#endif
#endif
#ifdef CUELESS_POISON_FRAMES
#include <sanitizer/asan_interface.h>
#endif

namespace cueless {

namespace {
// Frame times add up in steps of 1/F: a wait of whole frames must not miss by a rounding.
constexpr double kTimeTolerance = 1e-6;

// Frames are pooled by size class (multiples of 64 bytes up to 4 KiB).
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;

void markFree(void* frame, std::size_t bytes) {
#ifdef CUELESS_POISON_FRAMES
  __asan_poison_memory_region(frame, bytes);
#else
  (void)frame, (void)bytes;
#endif
}

void markInUse(void* frame, std::size_t bytes) {
#ifdef CUELESS_POISON_FRAMES
  __asan_unpoison_memory_region(frame, bytes);
#else
  (void)frame, (void)bytes;
#endif
}

struct FreeLists {
  std::vector<void*> lists[kClasses];
  ~FreeLists() {
    for (std::size_t c = 0; c < kClasses; ++c)
      for (void* p : lists[c]) {
        // The block is still poisoned from its release, and the heap must get it back accessible.
        markInUse(p, c * kClassBytes);
        ::operator delete(p);
      }
  }
};

// Rounds up: 100 bytes give class 2, a 128-byte block. 4032 bytes give class 63, the last with a
// list; larger frames use the heap directly.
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
  // The block gets the full class size, since a later, larger frame of the same class may reuse
  // it.
  if (list.empty()) return ::operator new(c* kClassBytes);
  void* p = list.back();
  list.pop_back();
  markInUse(p, c * kClassBytes);
  return p;
}

void SequenceFramePool::release(void* frame, std::size_t bytes) {
  const std::size_t c = sizeClass(bytes);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  markFree(frame, c * kClassBytes);
  freeLists().lists[c].push_back(frame);
}

// An exception that escapes a step ends the program, so none passes through handle.resume() to
// leave a stale entry in resuming_.
void TimedSequence::promise_type::unhandled_exception() { std::terminate(); }

void TimedSequence::promise_type::WaitAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // The previous wait may have been for a frame, and due() would go on comparing frame numbers.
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
  // Listed before the first step runs, so that step can already query or stop its own sequence by
  // id.
  running_.push_back({id, &owner, h});
  resume(id, h);  // the first step runs before start returns
  return id;
}

void SequenceScheduler::resume(SequenceId id, TimedSequence::Handle handle) {
  // Steps nest when one starts another sequence, so resuming_ is a stack: inner entries are popped
  // before back() is read, which is then this step's own.
  resuming_.push_back({handle, false});
  handle.resume();
  const bool stopped = resuming_.back().stopped;
  resuming_.pop_back();
  if (stopped) {
    // stop() has already taken the sequence off the list and left its frame to be destroyed here.
    handle.destroy();
    return;
  }
  finishIfDone(id);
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
  // A frame in the middle of a step cannot go yet: it goes when the step ends.
  for (Resuming& r : resuming_) {
    if (r.handle.address() != h.address()) continue;
    r.stopped = true;
    return;
  }
  h.destroy();
}

void SequenceScheduler::stopAll(const Component& owner) {
  // Ids are collected first because stop() erases from running_, which would invalidate a loop
  // over it.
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
  // Sixty frames of 1/60 s may sum to just under 1; the tolerance still ends a 1 s wait on the
  // sixtieth.
  return now() + kTimeTolerance >= p.wakeTime;
}

void SequenceScheduler::resumeDue() {
  due_.clear();
  for (const Running& r : running_)
    if (due(r)) due_.push_back(r.id);
  // Works from a snapshot of ids, as steps may change running_. A sequence started during the pass
  // has just run its first step and waits for a later pass, even after a zero wait.
  for (std::size_t k = 0; k < due_.size(); ++k) {
    const SequenceId id = due_[k];
    auto it = std::find_if(running_.begin(), running_.end(), [id](const Running& r) { return r.id == id; });
    if (it == running_.end()) continue;  // stopped by an earlier one
    resume(id, it->handle);
  }
}

}  // namespace cueless
