/*
 * Answers each request with an operation that is settled before its handle is returned, so callers
 * have nothing to wait for. The finish function is null because a settled operation doesn't run
 * one. Release marks the shared operation, not the handle, so copies turn invalid with it.
 */
#include "engine/assets/AbsentAddressableStore.h"

#include <memory>

namespace engine {

AsyncOperationHandle AbsentAddressableStore::LoadResourceLocationsAsync(std::string_view, const AssetType&) {
    auto op = std::make_shared<AddressableOperation>(nullptr, 0);
    op->Succeed(ResourceLocationList{});
    return AsyncOperationHandle(std::move(op));
}

AsyncOperationHandle AbsentAddressableStore::LoadAssetAsync(const ResourceLocationPtr&) {
    auto op = std::make_shared<AddressableOperation>(nullptr, 0);
    op->Fail("there is no addressable content");
    return AsyncOperationHandle(std::move(op));
}

void AbsentAddressableStore::Release(const AsyncOperationHandle& handle) {
    if (handle.IsValid()) handle.operation()->MarkReleased();
}

} // namespace engine
