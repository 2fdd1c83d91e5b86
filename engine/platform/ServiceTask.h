#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/MainThread.h"

namespace engine {

// The pending result of an asynchronous game-services call: done once the call finished, in a
// later frame on the main thread; faulted when it failed, with the failure's message. A coroutine
// can yield it; other callers continue with ContinueWith.
class ServiceTask : public AsyncOperation {
public:
    bool isFaulted() const { return faulted_; }
    bool isCompletedSuccessfully() const { return isDone() && !faulted_; }
    // The failure's message; empty unless faulted.
    const std::string& error() const { return error_; }

    // Runs `fn` when the task is done (at once when it already is).
    void ContinueWith(std::function<void(const ServiceTask&)> fn) {
        OnCompleted([fn = std::move(fn)](AsyncOperation& op) { fn(static_cast<const ServiceTask&>(op)); });
    }

    // For the service that runs the call.
    void SetResult() { Complete(); }
    void SetException(std::string message) {
        if (isDone()) return;
        faulted_ = true;
        error_ = std::move(message);
        Complete();
    }

    // Finishes `task` on the main thread in a later frame, faulted when `error` is not empty;
    // `before` runs first (on success only), so its effects are visible to the continuations.
    static void CompleteLater(std::shared_ptr<ServiceTask> task, std::string error,
                              std::function<void()> before = {}) {
        MainThread::Post([task = std::move(task), error = std::move(error), before = std::move(before)] {
            if (!error.empty()) {
                task->SetException(error);
                return;
            }
            if (before) before();
            task->SetResult();
        });
    }

private:
    bool faulted_ = false;
    std::string error_;
};

} // namespace engine
