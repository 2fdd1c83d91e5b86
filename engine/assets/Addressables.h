#pragma once
#include <memory>
#include <string_view>

#include "engine/assets/AddressableStore.h"

namespace engine {

// The addressable store in force: the absent one unless a store was installed (tests install
// a FakeAddressableStore). Main thread only.
class Addressables {
public:
    static AddressableStore& Store();
    // nullptr puts the absent store back.
    static void SetStore(std::shared_ptr<AddressableStore> store);

    static AsyncOperationHandle LoadResourceLocationsAsync(std::string_view keyOrLabel, const AssetType& type) {
        return Store().LoadResourceLocationsAsync(keyOrLabel, type);
    }
    template <class T>
    static AsyncOperationHandle LoadResourceLocationsAsync(std::string_view keyOrLabel) {
        return Store().LoadResourceLocationsAsync(keyOrLabel, AssetType::Of<T>());
    }
    static AsyncOperationHandle LoadAssetAsync(const ResourceLocationPtr& location) {
        return Store().LoadAssetAsync(location);
    }
    static void Release(const AsyncOperationHandle& handle) { Store().Release(handle); }
};

} // namespace engine
