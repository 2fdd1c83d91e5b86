#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AddressableStore.h"
#include "engine/assets/AssetHandle.h"

namespace engine {

// A scriptable addressable store for tests: assets added by address and labels, operations that
// finish a chosen number of frames after they start, a switch that makes every call throw, and
// counters of what was asked and released.
class FakeAddressableStore : public AddressableStore {
public:
    template <class T>
    void Add(std::string address, AssetHandle<T> asset, std::vector<std::string> labels = {}) {
        entries_.push_back({std::move(address), std::move(labels), AssetType::Of<T>(), std::any(std::move(asset)), false});
    }
    // A location that queries find but whose load fails.
    template <class T>
    void AddBroken(std::string address, std::vector<std::string> labels = {}) {
        entries_.push_back({std::move(address), std::move(labels), AssetType::Of<T>(), std::any(), true});
    }

    // Operations finish this many frames after the one they start in (0: in that frame, when
    // first polled). Waiting for completion always finishes them at once.
    void SetLatencyFrames(int frames) { latency_ = frames; }
    // With a message, every later query and load throws std::runtime_error(message); empty
    // stops it. Releases never throw.
    void SetThrowing(std::string message) { throwing_ = std::move(message); }
    // Location queries for this key or label fail instead of finding nothing.
    void FailQueriesOf(std::string keyOrLabel) { failingQueries_.push_back(std::move(keyOrLabel)); }

    AsyncOperationHandle LoadResourceLocationsAsync(std::string_view keyOrLabel, const AssetType& type) override;
    AsyncOperationHandle LoadAssetAsync(const ResourceLocationPtr& location) override;
    void Release(const AsyncOperationHandle& handle) override;

    int locationQueries() const { return locationQueries_; }
    int assetLoads() const { return assetLoads_; }
    int releases() const { return releases_; }
    // Every call, the throwing ones included.
    int calls() const { return calls_; }
    // Operations started and not released.
    int liveHandles() const { return started_ - releases_; }

private:
    struct Entry {
        std::string address;
        std::vector<std::string> labels;
        AssetType type;
        std::any asset;
        bool broken;
    };
    void Called();
    AsyncOperationHandle Start(std::function<void(AddressableOperation&)> finish);

    std::vector<Entry> entries_;
    std::vector<std::string> failingQueries_;
    std::string throwing_;
    int latency_ = 0;
    int locationQueries_ = 0;
    int assetLoads_ = 0;
    int releases_ = 0;
    int calls_ = 0;
    int started_ = 0;
};

} // namespace engine
