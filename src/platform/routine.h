#pragma once
// Stepwise routines as C++20 coroutines:
//   Routine Blink() { co_await WaitGameSeconds(0.5); ...; co_await NextFrame(); }
// started with Component::StartRoutine. They resume in the frame's timer and
// routine phase, and end with their component (or when its object is hidden).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace rl {

/// What a suspended routine waits for; written by the awaitables below.
struct RoutineWait {
  enum Kind { None, ScaledTime, RealTime, Frame } kind = None;
  double until = 0.0;           // scaled or real time at which it may resume
  std::int64_t afterFrame = 0;  // resume on a frame later than this one
};

/// Bookkeeping of one started routine, shared by the routines it awaits.
struct RoutineState {
  std::coroutine_handle<> leaf;  // the innermost routine to resume
  RoutineWait wait;
  bool done = false;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        promise_type& p = h.promise();
        if (p.continuation) {
          p.state->leaf = p.continuation;
          p.state->wait = {};
          return p.continuation;
        }
        if (p.state) p.state->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }

  /// Awaiting another routine runs it to its end first, inside this one.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
      child.promise().state = parent.promise().state;
      child.promise().continuation = parent;
      child.promise().state->leaf = child;
      return child;
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

  Handle release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

namespace detail {
double ScaledNow();
double RealNow();
std::int64_t FrameNow();
}  // namespace detail

/// Waits a number of seconds of scaled game time (stops at time scale 0).
struct WaitGameSeconds {
  double seconds;
  explicit WaitGameSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().state->wait = {RoutineWait::ScaledTime, detail::ScaledNow() + seconds,
                               detail::FrameNow()};
  }
  void await_resume() const noexcept {}
};

/// Waits a number of seconds of real time, whatever the time scale.
struct WaitRealSeconds {
  double seconds;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().state->wait = {RoutineWait::RealTime, detail::RealNow() + seconds,
                               detail::FrameNow()};
  }
  void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().state->wait = {RoutineWait::Frame, 0.0, detail::FrameNow()};
  }
  void await_resume() const noexcept {}
};

}  // namespace rl
