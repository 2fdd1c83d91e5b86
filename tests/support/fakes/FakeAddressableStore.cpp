/*
 * Serves location queries and asset loads from a list of entries in memory. Both count themselves
 * through Called, which may throw, work out their result during the call, and hand Start a closure
 * that reports it when the operation finishes. Release stays outside Called.
 */
#include "support/fakes/FakeAddressableStore.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Time.h"

namespace engine {

void FakeAddressableStore::Called() {
    ++calls_;
    if (!throwing_.empty()) throw std::runtime_error(throwing_);
}

AsyncOperationHandle FakeAddressableStore::Start(std::function<void(AddressableOperation&)> finish) {
    ++started_;
    // With a latency of 3, an operation started in frame 10 is due in frame 13.
    return AsyncOperationHandle(std::make_shared<AddressableOperation>(std::move(finish), Time::frameCount() + latency_));
}

AsyncOperationHandle FakeAddressableStore::LoadResourceLocationsAsync(std::string_view keyOrLabel,
                                                                      const AssetType& type) {
    Called();
    ++locationQueries_;
    std::string key(keyOrLabel);
    bool fails = std::find(failingQueries_.begin(), failingQueries_.end(), key) != failingQueries_.end();
    ResourceLocationList found;
    for (const Entry& e : entries_) {
        bool named = e.address == key || std::find(e.labels.begin(), e.labels.end(), key) != e.labels.end();
        // The type must match as well as the name. An entry whose address and label both equal the
        // key is still listed once.
        if (named && e.type == type)
            found.push_back(std::make_shared<const ResourceLocation>(ResourceLocation{e.address, "fake:" + e.address, e.type}));
    }
    return Start([fails, found](AddressableOperation& op) {
        if (fails) op.Fail("the location query failed");
        else op.Succeed(found);
    });
}

AsyncOperationHandle FakeAddressableStore::LoadAssetAsync(const ResourceLocationPtr& location) {
    Called();
    ++assetLoads_;
    // The loop does not stop at a match, so the last of several equal entries wins. A null
    // location, an unknown one and a broken entry all end in the same failure.
    const Entry* entry = nullptr;
    if (location)
        for (const Entry& e : entries_)
            if (e.address == location->primaryKey && e.type == location->type) entry = &e;
    std::any asset = entry && !entry->broken ? entry->asset : std::any();
    return Start([asset](AddressableOperation& op) {
        if (asset.has_value()) op.Succeed(asset);
        else op.Fail("the asset could not be loaded");
    });
}

void FakeAddressableStore::Release(const AsyncOperationHandle& handle) {
    ++calls_;  // never throws: releasing is what clean-up after a failure does
    // An invalid handle counts as a call but not as a release, so liveHandles stays right.
    if (!handle.IsValid()) return;
    handle.operation()->MarkReleased();
    ++releases_;
}

} // namespace engine
