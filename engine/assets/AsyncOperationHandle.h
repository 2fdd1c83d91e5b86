#pragma once
#include <any>
#include <memory>

#include "engine/assets/AddressableOperation.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/ResourceLocation.h"

namespace engine {

// A handle to an addressable operation, copied freely. Empty or released handles are invalid:
// their status is None and they hold no result.
class AsyncOperationHandle {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<AddressableOperation> op) : op_(std::move(op)) {}

    bool IsValid() const { return op_ && !op_->released(); }
    AsyncOperationStatus status() const { return IsValid() ? op_->status() : AsyncOperationStatus::None; }
    bool isDone() const { return IsValid() && op_->isDone(); }
    // Finishes the operation now; nothing for an invalid handle.
    void WaitForCompletion() const {
        if (IsValid()) op_->WaitForCompletion();
    }
    // The loaded asset as T; none unless the operation succeeded with an asset of that type.
    template <class T>
    AssetHandle<T> Result() const {
        if (status() != AsyncOperationStatus::Succeeded) return {};
        if (const auto* asset = std::any_cast<AssetHandle<T>>(&op_->result())) return *asset;
        return {};
    }
    // The locations of a succeeded location query; nullptr otherwise.
    const ResourceLocationList* Locations() const {
        if (status() != AsyncOperationStatus::Succeeded) return nullptr;
        return std::any_cast<ResourceLocationList>(&op_->result());
    }
    // What a coroutine yields to wait for the operation (co_yield handle.operation()).
    const std::shared_ptr<AddressableOperation>& operation() const { return op_; }

private:
    std::shared_ptr<AddressableOperation> op_;
};

} // namespace engine
