#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "engine/core/AsyncOperation.h"

namespace engine {

class IEnumerator;
struct CoroutineState;

struct WaitForSeconds {
    float seconds;
};  // game time
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};

// Waits until the predicate is true (checked once a frame, after Update).
class WaitUntil : public CustomYieldInstruction {
public:
    explicit WaitUntil(std::function<bool()> p) : pred_(std::move(p)) {}
    bool keepWaiting() const override { return !pred_(); }

private:
    std::function<bool()> pred_;
};
class WaitWhile : public CustomYieldInstruction {
public:
    explicit WaitWhile(std::function<bool()> p) : pred_(std::move(p)) {}
    bool keepWaiting() const override { return pred_(); }

private:
    std::function<bool()> pred_;
};

// The handle StartCoroutine returns; empty when the routine could not start.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<CoroutineState> s) : state_(std::move(s)) {}
    explicit operator bool() const { return state_ != nullptr; }
    // False once the routine ended or was stopped.
    bool isRunning() const;
    const std::shared_ptr<CoroutineState>& state() const { return state_; }

private:
    std::shared_ptr<CoroutineState> state_;
};

struct NextFrame {};

// What a routine yielded: `co_yield nullptr` waits a frame; a nested IEnumerator starts at once
// and the parent resumes in the frame it ends.
using YieldValue = std::variant<NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
                                std::shared_ptr<CustomYieldInstruction>, std::unique_ptr<IEnumerator>, Coroutine>;

// A routine written as a C++ coroutine. Nothing runs until the first MoveNext. Destroying it
// destroys the routine's frame, so whatever the routine owns is released.
class IEnumerator {
public:
    struct promise_type {
        YieldValue current;
        std::exception_ptr exception;

        IEnumerator get_return_object() {
            return IEnumerator(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void unhandled_exception() { exception = std::current_exception(); }
        void return_void() {}

        std::suspend_always yield_value(std::nullptr_t) {
            current = NextFrame{};
            return {};
        }
        std::suspend_always yield_value(WaitForSeconds w) {
            current = w;
            return {};
        }
        std::suspend_always yield_value(WaitForSecondsRealtime w) {
            current = w;
            return {};
        }
        std::suspend_always yield_value(WaitForEndOfFrame w) {
            current = w;
            return {};
        }
        template <class T>
            requires std::is_base_of_v<CustomYieldInstruction, T>
        std::suspend_always yield_value(std::shared_ptr<T> y) {
            current = std::shared_ptr<CustomYieldInstruction>(std::move(y));
            return {};
        }
        std::suspend_always yield_value(WaitUntil w) {
            current = std::shared_ptr<CustomYieldInstruction>(std::make_shared<WaitUntil>(std::move(w)));
            return {};
        }
        std::suspend_always yield_value(WaitWhile w) {
            current = std::shared_ptr<CustomYieldInstruction>(std::make_shared<WaitWhile>(std::move(w)));
            return {};
        }
        std::suspend_always yield_value(IEnumerator&& nested) {
            current = std::make_unique<IEnumerator>(std::move(nested));
            return {};
        }
        std::suspend_always yield_value(Coroutine c) {
            current = std::move(c);
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    IEnumerator() = default;
    explicit IEnumerator(Handle h) : h_(h) {}
    IEnumerator(IEnumerator&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    IEnumerator& operator=(IEnumerator&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    IEnumerator(const IEnumerator&) = delete;
    IEnumerator& operator=(const IEnumerator&) = delete;
    ~IEnumerator() { Reset(); }

    // Runs the routine to its next yield. False once it has ended. An exception from the routine
    // propagates (and the routine counts as ended).
    bool MoveNext() {
        if (!h_ || h_.done()) return false;
        h_.resume();
        if (h_.promise().exception) {
            auto ex = std::exchange(h_.promise().exception, nullptr);
            Reset();
            std::rethrow_exception(ex);
        }
        return !h_.done();
    }
    YieldValue& Current() { return h_.promise().current; }
    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    // Destroys the routine's frame now.
    void Reset() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }

private:
    Handle h_;
};

} // namespace engine
