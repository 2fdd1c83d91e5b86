#pragma once
#include "engine/assets/AddressableStore.h"

namespace engine {

// The store of a program that ships no addressable content: every query finds nothing at once
// and every load fails at once, quietly.
class AbsentAddressableStore : public AddressableStore {
public:
    AsyncOperationHandle LoadResourceLocationsAsync(std::string_view keyOrLabel, const AssetType& type) override;
    AsyncOperationHandle LoadAssetAsync(const ResourceLocationPtr& location) override;
    void Release(const AsyncOperationHandle& handle) override;
};

} // namespace engine
