#pragma once
// TimedSequence: a component's routine that runs in steps, waiting seconds of
// scaled game time or one frame between them. Written as a C++20 coroutine:
//
//   TimedSequence LevelManager::WaitThenStopAudio() {
//     co_await wait1Second;
//     source->stop();
//   }
//   scene().start(*this, WaitThenStopAudio());
//
// Starting one runs its first step before the start call returns. This is the
// one header that includes the coroutine library (clang 14's libc++ has only
// the experimental header).
#if __has_include(<coroutine>) && !defined(CUELESS_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace cueless::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace cueless::coro
#else
#include <experimental/coroutine>
namespace cueless::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace cueless::coro
#endif

#include <cstddef>

namespace cueless {

class SequenceScheduler;

// Coroutine frames are recycled so that starting a sequence in steady state
// allocates nothing.
class SequenceFramePool {
 public:
  static void* allocate(std::size_t bytes);
  static void release(void* frame, std::size_t bytes);
};

// A wait of some seconds of scaled game time. Made once, awaited many times.
struct Wait {
  float seconds = 0;
};
// A wait until the next frame.
struct NextFrame {};

class TimedSequence {
 public:
  struct promise_type {
    SequenceScheduler* scheduler = nullptr;
    double wakeTime = 0;  // scaled game time at which to resume
    long wakeFrame = -1;  // frame at which to resume, when waiting a frame
    bool waitingFrame = false;

    TimedSequence get_return_object() {
      return TimedSequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception();

    struct WaitAwaiter {
      float seconds;
      bool await_ready() const noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() const noexcept {}
    };
    struct FrameAwaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(const Wait& w) noexcept { return {w.seconds}; }
    FrameAwaiter await_transform(NextFrame) noexcept { return {}; }

    static void* operator new(std::size_t bytes) { return SequenceFramePool::allocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) { SequenceFramePool::release(frame, bytes); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  TimedSequence() = default;
  TimedSequence(TimedSequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  TimedSequence& operator=(TimedSequence&& other) noexcept;
  TimedSequence(const TimedSequence&) = delete;
  TimedSequence& operator=(const TimedSequence&) = delete;
  ~TimedSequence();

  // The scheduler takes over the coroutine.
  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit TimedSequence(Handle h) : handle_(h) {}
  Handle handle_ = nullptr;
};

// Identifies a running sequence; 0 is none.
using SequenceId = unsigned long;

}  // namespace cueless
