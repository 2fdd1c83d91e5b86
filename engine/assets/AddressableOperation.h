#pragma once
#include <any>
#include <functional>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace engine {

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

// One running operation of the addressable store: a location query or an asset load. It finishes
// when polled in or after its ready frame, or at once when waited for. A coroutine can yield it.
// Released operations are invalid for every handle that shares them.
class AddressableOperation : public CustomYieldInstruction {
public:
    // finish runs once, when the operation completes, and calls Succeed or Fail (nothing called
    // counts as a failure).
    AddressableOperation(std::function<void(AddressableOperation&)> finish, long long readyFrame);

    AsyncOperationStatus status() const;
    bool isDone() const { return status() != AsyncOperationStatus::None; }
    // Finishes the operation now (blocking the caller as long as the store needs).
    void WaitForCompletion();
    // The operation's value once it succeeded: an AssetHandle<T> or a ResourceLocationList.
    const std::any& result() const;
    const std::string& error() const { return error_; }
    bool released() const { return released_; }
    bool keepWaiting() const override { return !isDone(); }

    // For stores.
    void Succeed(std::any value);
    void Fail(std::string error);
    void MarkReleased() { released_ = true; }

private:
    void Poll() const;
    void Finish() const;

    mutable std::function<void(AddressableOperation&)> finish_;
    long long readyFrame_;
    mutable AsyncOperationStatus status_ = AsyncOperationStatus::None;
    mutable std::any result_;
    mutable std::string error_;
    mutable bool finishing_ = false;
    bool released_ = false;
};

} // namespace engine
