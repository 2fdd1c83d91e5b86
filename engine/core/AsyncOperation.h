#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Something a coroutine can wait on: it resumes once keepWaiting() turns false (checked once a frame).
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() const = 0;
};

// A running engine operation (scene load, web request). Finished when isDone().
class AsyncOperation : public CustomYieldInstruction {
public:
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    // While false, a scene load stops at progress 0.9 and does not activate.
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool v) { allowSceneActivation_ = v; }
    int priority = 0;
    // Called once, on the main thread, when the operation finishes.
    void OnCompleted(std::function<void(AsyncOperation&)> fn) {
        if (isDone_) fn(*this);
        else completed_.push_back(std::move(fn));
    }
    bool keepWaiting() const override { return !isDone_; }

    // For the engine part that runs the operation.
    void SetProgress(float p) { progress_ = p; }
    void Complete() {
        if (isDone_) return;
        progress_ = 1.0f;
        isDone_ = true;
        auto callbacks = std::move(completed_);
        for (auto& fn : callbacks) fn(*this);
    }

private:
    float progress_ = 0.0f;
    bool isDone_ = false;
    bool allowSceneActivation_ = true;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

} // namespace engine
