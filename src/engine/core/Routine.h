#pragma once
// Timed routines as C++20 coroutines owned by a component:
//     Routine countDown() { co_await wait(1.0f); ... }
// started with Component::startRoutine(countDown()). A routine runs at once up to its first wait, then
// resumes in step 6 of the first later frame whose game time has reached the wait's end, so even
// wait(0) resumes on the next frame. Waits run on scaled time (a time scale of 0 freezes them) unless
// made with waitUnscaled.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace cloudhop {

class World;

class Routine {
public:
    struct promise_type {
        World* world = nullptr;
        double wakeTime = 0;     // game time (scaled or unscaled) at which the wait ends
        uint64_t wakeFrame = 0;  // never before this frame
        bool unscaled = false;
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
            if (handle_) { handle_.destroy(); }
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) { handle_.destroy(); }
    }

    /// Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Awaitable: resume once `seconds` of game time have passed (and at least one frame).
struct WaitSeconds {
    double seconds;
    bool unscaled;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return {seconds, false}; }
inline WaitSeconds waitUnscaled(double seconds) { return {seconds, true}; }
/// Resume on the next frame.
inline WaitSeconds nextFrame() { return {0.0, false}; }

/// Identifies one started routine so it can be stopped on its own.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace cloudhop
