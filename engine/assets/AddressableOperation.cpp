/*
 * Completes operations lazily: nothing runs in the background. The first status or result query in
 * or after the ready frame, or a wait in any frame, runs the finish function, which settles the
 * outcome through Succeed or Fail. The query methods are const, hence the mutable fields.
 */
#include "engine/assets/AddressableOperation.h"

#include "engine/core/Time.h"

namespace engine {

AddressableOperation::AddressableOperation(std::function<void(AddressableOperation&)> finish, long long readyFrame)
    : finish_(std::move(finish)), readyFrame_(readyFrame) {}

void AddressableOperation::Poll() const {
    if (status_ == AsyncOperationStatus::None && Time::frameCount() >= readyFrame_) Finish();
}

void AddressableOperation::Finish() const {
    // The finishing flag stops re-entry: a finish function that queries its own operation's status
    // would otherwise come back here through Poll.
    if (status_ != AsyncOperationStatus::None || finishing_) return;
    finishing_ = true;
    // Moved to a local so that whatever the function captured is freed when this call returns, not
    // when the last handle goes.
    auto finish = std::move(finish_);
    finish_ = nullptr;
    if (finish) finish(const_cast<AddressableOperation&>(*this));
    if (status_ == AsyncOperationStatus::None) {
        status_ = AsyncOperationStatus::Failed;
        error_ = "the operation ended without a result";
    }
    finishing_ = false;
}

AsyncOperationStatus AddressableOperation::status() const {
    Poll();
    return status_;
}

void AddressableOperation::WaitForCompletion() { Finish(); }

const std::any& AddressableOperation::result() const {
    Poll();
    return result_;
}

void AddressableOperation::Succeed(std::any value) {
    status_ = AsyncOperationStatus::Succeeded;
    result_ = std::move(value);
}

void AddressableOperation::Fail(std::string error) {
    status_ = AsyncOperationStatus::Failed;
    error_ = std::move(error);
}

} // namespace engine
