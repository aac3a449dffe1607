#pragma once
// Routines: game sequences written as C++20 coroutines. A routine belongs to the component
// that started it and is destroyed with it; it waits a frame or a number of game seconds.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace bv {

struct RoutineWait {
    enum class Kind { None, Frame, GameSeconds, RealSeconds } kind = Kind::None;
    float seconds = 0;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    /// Runs to the next wait; rethrows what the routine threw.
    void Resume() {
        handle_.promise().wait = {};
        handle_.resume();
        if (auto e = handle_.promise().error) {
            handle_.promise().error = nullptr;
            std::rethrow_exception(e);
        }
    }
    const RoutineWait& Wait() const { return handle_.promise().wait; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// co_await NextFrame(): resume in the next frame's routine pass.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 0}}; }
/// co_await WaitSeconds(s): resume in the first routine pass at which s game seconds have passed.
inline detail::WaitAwaiter WaitSeconds(float s) { return {{RoutineWait::Kind::GameSeconds, s}}; }
/// The same on the real-time clock, which the time scale does not slow.
inline detail::WaitAwaiter WaitRealSeconds(float s) { return {{RoutineWait::Kind::RealSeconds, s}}; }

}  // namespace bv
