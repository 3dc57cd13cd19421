#pragma once
// C++20 coroutines owned by components. A routine is a function returning `Coroutine` that uses
// co_await on the awaitables below. StartCoroutine runs its first step at once; later steps run in the
// frame's coroutine pass (or after the fixed step for WaitForFixedUpdate). A routine dies with its
// owner, or when the owner's object is deactivated.
//
//   Coroutine Blink() { for (;;) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   StartCoroutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace Engine {

class AsyncOperation;

enum class WaitKind : uint8_t { NextFrame, Seconds, Realtime, Until, FixedUpdate, Nested, Operation };

class Coroutine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::NextFrame;
    double until = 0;                       // Seconds / Realtime
    std::function<bool()> predicate;        // Until
    std::shared_ptr<AsyncOperation> op;     // Operation
    std::coroutine_handle<promise_type> child;  // Nested: the routine being awaited
    bool done = false;

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // game code never throws
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : m_Handle(h) {}
  Coroutine(Coroutine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = {}; }
  Coroutine& operator=(Coroutine&& o) noexcept;
  Coroutine(const Coroutine&) = delete;
  ~Coroutine();

  /// Gives up ownership of the frame (the runner takes it).
  Handle Release() {
    Handle h = m_Handle;
    m_Handle = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(m_Handle); }

  // Awaiting another routine runs it to its end (its first step at once).
  bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle m_Handle;
};

/// Handle returned by StartCoroutine; reads as stopped once the routine ends.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(uint64_t id) : m_Id(id) {}
  uint64_t Id() const { return m_Id; }
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }

 private:
  uint64_t m_Id = 0;
};

struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

/// Resumes in the next frame's coroutine pass.
struct WaitForNextFrame : WaitBase {
  void await_suspend(Coroutine::Handle h) const { h.promise().wait = WaitKind::NextFrame; }
};
/// Resumes once `seconds` of scaled game time have passed (at the earliest next frame).
struct WaitForSeconds : WaitBase {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  void await_suspend(Coroutine::Handle h) const;
};
/// Like WaitForSeconds but in unscaled time (unaffected by timeScale).
struct WaitForSecondsRealtime : WaitBase {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  void await_suspend(Coroutine::Handle h) const;
};
/// Resumes in the first coroutine pass in which the predicate is true.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Coroutine::Handle h) {
    h.promise().wait = WaitKind::Until;
    h.promise().predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};
/// Resumes right after the next fixed step's physics.
struct WaitForFixedUpdate : WaitBase {
  void await_suspend(Coroutine::Handle h) const { h.promise().wait = WaitKind::FixedUpdate; }
};
/// Resumes once the asynchronous operation (scene load or unload) is done.
struct WaitForOperation {
  std::shared_ptr<AsyncOperation> op;
  explicit WaitForOperation(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
  bool await_ready() const;
  void await_suspend(Coroutine::Handle h) {
    h.promise().wait = WaitKind::Operation;
    h.promise().op = op;
  }
  void await_resume() const noexcept {}
};

}  // namespace Engine
