#pragma once
#include <string_view>

#include "engine/assets/AssetType.h"
#include "engine/assets/AsyncOperationHandle.h"
#include "engine/assets/ResourceLocation.h"

namespace engine {

// The addressable-asset store: content found by address or label through asynchronous
// operations. Any call may throw when the store is broken (a missing catalogue); callers catch.
class AddressableStore {
public:
    virtual ~AddressableStore() = default;
    // The locations of assets of this type whose address or one of whose labels is keyOrLabel.
    virtual AsyncOperationHandle LoadResourceLocationsAsync(std::string_view keyOrLabel, const AssetType& type) = 0;
    virtual AsyncOperationHandle LoadAssetAsync(const ResourceLocationPtr& location) = 0;
    // Invalidates the handle (and every copy of it); nothing for an invalid one.
    virtual void Release(const AsyncOperationHandle& handle) = 0;
};

} // namespace engine
