/*
 * Loads assets of any type as std::any, leaving the type's own steps (the liveness test and the
 * built-in lookup) to the TypeOps passed in. LoadAny blocks, while LoadAsyncAny and LoadBatchAny
 * are coroutines that yield during addressable work. They share one static State, so an asset
 * found by one is a cache hit for the others. IndexAny fills the location index, which the
 * coroutines read through GetAny. Request keys are normalised first, and only the map keys are
 * case-folded; the stores receive the normalised key with its case intact.
 */
#include "shell/AsyncAssetLoader.h"
#include "engine/core/StaticReset.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <typeindex>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetKey.h"
#include "engine/core/Debug.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

using engine::Addressables;
using engine::AsyncOperationHandle;
using engine::AsyncOperationStatus;

// Every map is keyed by the folded key, so lookups ignore ASCII case.
struct State {
    // The presence of an entry means the request was answered. A built-in result is stored without
    // a liveness test, so the value may be empty.
    std::map<std::string, std::any> assets;
    // Holds only handles whose load gave a live asset; the others are released.
    std::map<std::string, AsyncOperationHandle> handles;
    std::map<std::type_index, AsyncOperationHandle> locationListHandles;
    std::map<std::string, engine::ResourceLocationPtr> locationIndex;
    std::set<std::type_index> indexedTypes;
    // Separate from the flag in AssetCache: switching one off leaves the other running.
    bool addressablesDisabled = false;
};

State& S() {
    static State state;
    return state;
}

// The type name is part of the key, so the same path can be cached once for each asset type.
std::string CacheKey(const engine::AssetType& type, std::string_view key) {
    return engine::AssetKey::Fold(AsyncAssetLoader::LocationKey(type, key));
}

void ReleaseIfValid(const AsyncOperationHandle& handle) {
    if (handle.IsValid()) Addressables::Release(handle);
}

void SwitchOff(std::string_view key, const std::exception& e) {
    S().addressablesDisabled = true;
    engine::Debug::LogWarning(std::string(AsyncAssetLoader::LoaderWarningPrefix) + std::string(key) +
                              std::string(AssetCache::AddressableWarningMiddle) + e.what());
}

// The asset of a finished load when it succeeded with a live one; empty otherwise.
std::any LiveResult(const AsyncAssetLoader::TypeOps& ops, const AsyncOperationHandle& handle) {
    if (handle.status() != AsyncOperationStatus::Succeeded) return {};
    const std::any& result = handle.operation()->result();
    // Returning empty for a dead asset lets callers test has_value() alone.
    return ops.isLive(result) ? result : std::any();
}

// Asset and handle go in under one key, so the handle stays unreleased while the asset is served
// from the cache.
void Keep(const std::string& cacheKey, const std::any& asset, const AsyncOperationHandle& handle) {
    S().assets[cacheKey] = asset;
    S().handles[cacheKey] = handle;
}

} // namespace

// Turns written escapes into the characters they stand for. It must run just once per request:
// four backslashes become two, and a second run would make them one. GetAny, IsCached and
// LoadAddressable therefore expect a key that is already normalised.
std::string AsyncAssetLoader::NormalizeKey(std::string_view text) {
    auto replaceAll = [](std::string s, std::string_view from, std::string_view to) {
        size_t at = 0;
        while ((at = s.find(from, at)) != std::string::npos) {
            s.replace(at, from.size(), to);
            // Stepping past the replacement keeps it from being matched again together with the
            // text that follows.
            at += to.size();
        }
        return s;
    };
    // The order matters and content may rely on it: "\\n" becomes a backslash and a line feed.
    std::string key = replaceAll(std::string(text), "\\t", "\t");
    key = replaceAll(std::move(key), "\\n", "\n");
    return replaceAll(std::move(key), "\\\\", "\\");
}

std::string AsyncAssetLoader::LocationKey(const engine::AssetType& type, std::string_view key) {
    return type.name + std::string(AssetCache::KeySeparator) + std::string(key);
}

bool AsyncAssetLoader::AddressablesDisabled() { return S().addressablesDisabled; }

bool AsyncAssetLoader::IsCached(const engine::AssetType& type, std::string_view normalisedKey) {
    return S().assets.count(CacheKey(type, normalisedKey)) > 0;
}

void AsyncAssetLoader::Reset() { S() = State(); }

// Finds nothing for a type until IndexAny has run for it.
engine::ResourceLocationPtr AsyncAssetLoader::GetAny(const engine::AssetType& type, std::string_view key) {
    if (key.empty()) return nullptr;
    auto it = S().locationIndex.find(CacheKey(type, key));
    return it == S().locationIndex.end() ? nullptr : it->second;
}

std::any AsyncAssetLoader::LoadAny(const TypeOps& ops, std::string_view path) {
    std::string key = NormalizeKey(path);
    if (key.empty()) return {};
    std::string cacheKey = CacheKey(ops.type, key);
    auto cached = S().assets.find(cacheKey);
    if (cached != S().assets.end()) return cached->second;
    std::any result = LoadAddressable(ops, key);
    // The result is empty after an addressable miss, so isLive has to accept an empty std::any.
    if (!ops.isLive(result)) result = ops.loadResource(key);
    // Misses are stored as well, so a repeated request ends at the cache test above.
    S().assets[cacheKey] = result;
    return result;
}

// Blocking: query the key's locations and wait, load the first and wait. Nothing is remembered
// for a failure; handles not kept are released on every way out.
std::any AsyncAssetLoader::LoadAddressable(const TypeOps& ops, const std::string& key) {
    State& s = S();
    if (s.addressablesDisabled || key.empty()) return {};
    std::string cacheKey = CacheKey(ops.type, key);
    auto known = s.handles.find(cacheKey);
    // A handle kept by an earlier load answers without a new query, but its asset is tested for
    // liveness again.
    if (known != s.handles.end()) return known->second.IsValid() ? LiveResult(ops, known->second) : std::any();
    AsyncOperationHandle query, load;
    // Decides at the end whether the load handle is released or stays with the map.
    bool kept = false;
    std::any result;
    try {
        query = Addressables::LoadResourceLocationsAsync(key, ops.type);
        query.WaitForCompletion();
        const engine::ResourceLocationList* locations = query.Locations();
        if (locations && !locations->empty()) {
            load = Addressables::LoadAssetAsync(locations->front());
            load.WaitForCompletion();
            result = LiveResult(ops, load);
            if (result.has_value()) {
                s.handles[cacheKey] = load;
                kept = true;
            }
        }
    } catch (const std::exception& e) {
        SwitchOff(key, e);
        // An exception can come after the asset was read. The load is then released below, so its
        // asset must not be returned.
        result.reset();
    }
    // The query goes last, after the load made from its location has finished; both handles may
    // still be invalid here.
    ReleaseIfValid(query);
    if (!kept) ReleaseIfValid(load);
    return result;
}

engine::IEnumerator AsyncAssetLoader::IndexAny(const TypeOps& ops) {
    // Copied before the first yield, so the rest of the coroutine no longer needs ops.
    const engine::AssetType type = ops.type;
    if (S().addressablesDisabled || S().indexedTypes.count(type.id)) co_return;
    AsyncOperationHandle handle;
    try {
        handle = Addressables::LoadResourceLocationsAsync(IndexLabel, type);
    } catch (const std::exception& e) {
        S().addressablesDisabled = true;
        engine::Debug::LogWarning(std::string(LoaderIndexWarningPrefix) + type.name +
                                  std::string(AssetCache::IndexWarningMiddle) + e.what());
    }
    // Covers both an exception and a query that did not start. Marking the type keeps later calls
    // from trying again.
    if (!handle.IsValid()) {
        S().indexedTypes.insert(type.id);
        co_return;
    }
    std::shared_ptr<engine::AddressableOperation> operation = handle.operation();
    co_yield operation;
    // Keys are folded here, so locations whose primary keys differ only in ASCII case fall on one
    // entry.
    if (const engine::ResourceLocationList* locations = handle.Locations())
        for (const engine::ResourceLocationPtr& location : *locations)
            if (location && !location->primaryKey.empty())
                S().locationIndex.emplace(CacheKey(type, location->primaryKey), location);  // the first stays
    // Kept unreleased because the index still refers to the locations this query delivered.
    S().locationListHandles[type.id] = handle;
    S().indexedTypes.insert(type.id);
}

// A load without blocking: the cache; then, unless the store is off, the indexed location, then
// a location query; then the built-in resources. onDone runs exactly once.
engine::IEnumerator AsyncAssetLoader::LoadAsyncAny(const TypeOps& ops, std::string path,
                                                   std::function<void(const std::any&)> onDone) {
    // The path and the callback live in the coroutine's frame, but ops is a reference used after
    // yields, so the caller must keep its target alive until the coroutine ends.
    const std::string key = NormalizeKey(path);
    if (key.empty()) {
        // Called without a null test here and below, so onDone must be set, unlike the optional
        // callbacks of LoadBatchAny.
        onDone(std::any());
        co_return;
    }
    const std::string cacheKey = CacheKey(ops.type, key);
    if (auto cached = S().assets.find(cacheKey); cached != S().assets.end()) {
        onDone(cached->second);
        co_return;
    }
    if (!S().addressablesDisabled) {
        {
            // GetAny below depends on this index; for a type already indexed it returns without a
            // query.
            engine::IEnumerator index = IndexAny(ops);
            co_yield std::move(index);
        }
        // The indexed location.
        if (engine::ResourceLocationPtr location = GetAny(ops.type, key)) {
            AsyncOperationHandle load;
            // The try covers only the start of the load. A failure leaves the handle invalid, and
            // control moves on to the query further down.
            try {
                load = Addressables::LoadAssetAsync(location);
            } catch (const std::exception& e) {
                SwitchOff(key, e);
            }
            if (load.IsValid()) {
                std::shared_ptr<engine::AddressableOperation> operation = load.operation();
                // Suspends until the load has finished; its status and result are read only after
                // that.
                co_yield operation;
                std::any asset = LiveResult(ops, load);
                if (asset.has_value()) {
                    // Stored before the callback runs, so a callback that asks for the same key
                    // gets a cache hit.
                    Keep(cacheKey, asset, load);
                    onDone(asset);
                    co_return;
                }
                // A load without a live asset is given back before the key itself is queried.
                ReleaseIfValid(load);
            }
        }
        // A query for the key itself.
        AsyncOperationHandle query;
        try {
            query = Addressables::LoadResourceLocationsAsync(key, ops.type);
        } catch (const std::exception& e) {
            SwitchOff(key, e);
        }
        if (query.IsValid()) {
            std::shared_ptr<engine::AddressableOperation> queryOperation = query.operation();
            co_yield queryOperation;
            const engine::ResourceLocationList* locations = query.Locations();
            AsyncOperationHandle load;
            if (locations && !locations->empty()) {
                try {
                    load = Addressables::LoadAssetAsync(locations->front());
                } catch (const std::exception& e) {
                    SwitchOff(key, e);
                }
            }
            if (load.IsValid()) {
                std::shared_ptr<engine::AddressableOperation> operation = load.operation();
                co_yield operation;
                std::any asset = LiveResult(ops, load);
                if (asset.has_value()) {
                    Keep(cacheKey, asset, load);
                    // Released only now, because the load was started from one of its locations.
                    // The load handle stays with the cached asset.
                    ReleaseIfValid(query);
                    onDone(asset);
                    co_return;
                }
            }
            // The load may never have started, which the validity test allows for.
            ReleaseIfValid(load);
            ReleaseIfValid(query);
        }
    }
    // The last resort: the store is off, or neither the index nor the query gave a live asset.
    std::any result = ops.loadResource(key);
    S().assets[cacheKey] = result;
    onDone(result);
}

// As in LoadAsyncAny, ops is used after yields and must outlive the coroutine. An empty list ends
// at once without calling either callback.
engine::IEnumerator AsyncAssetLoader::LoadBatchAny(const TypeOps& ops, std::vector<std::string> keys, int batchSize,
                                                   std::function<void(const std::string&, const std::any&)> onEach,
                                                   std::function<void()> onStep) {
    if (keys.empty()) co_return;
    {
        engine::IEnumerator index = IndexAny(ops);
        co_yield std::move(index);
    }
    // Holds the normalised key because that is the text onEach receives, not the caller's
    // spelling.
    struct Pending {
        std::string key;
        std::string cacheKey;
        AsyncOperationHandle handle;
    };
    // Sizes below 1 become 1, so that each batch moves forward by at least one key.
    const size_t perBatch = static_cast<size_t>(batchSize < 1 ? 1 : batchSize);
    size_t next = 0;
    while (next < keys.size()) {
        std::vector<Pending> pending;
        // Five keys with a size of 2 give the ranges 0 to 1, 2 to 3, and 4 alone.
        const size_t end = std::min(next + perBatch, keys.size());
        for (; next < end; ++next) {
            std::string key = NormalizeKey(keys[next]);
            if (key.empty()) {
                if (onEach) onEach(key, std::any());
                if (onStep) onStep();
                continue;
            }
            std::string cacheKey = CacheKey(ops.type, key);
            if (auto cached = S().assets.find(cacheKey); cached != S().assets.end()) {
                if (onEach) onEach(key, cached->second);
                if (onStep) onStep();
                continue;
            }
            engine::ResourceLocationPtr location = GetAny(ops.type, key);
            AsyncOperationHandle handle;
            // A key without an indexed location goes straight to the built-in resources; there is
            // no query for the single key as in LoadAsyncAny.
            if (location && !S().addressablesDisabled) {
                try {
                    handle = Addressables::LoadAssetAsync(location);
                } catch (const std::exception& e) {
                    SwitchOff(key, e);
                }
            }
            if (handle.IsValid()) {
                pending.push_back({std::move(key), std::move(cacheKey), handle});
                continue;
            }
            std::any result = ops.loadResource(key);
            S().assets[cacheKey] = result;
            if (onEach) onEach(key, result);
            if (onStep) onStep();
        }
        // Checks the whole batch again after each yield. With nothing pending it leaves at once.
        while (true) {
            bool waiting = false;
            for (const Pending& p : pending) waiting = waiting || (p.handle.IsValid() && !p.handle.isDone());
            if (!waiting) break;
            co_yield nullptr;
        }
        // Runs only when the whole batch is done, so callbacks follow key order among the pending
        // loads, after the answers given at once above.
        for (Pending& p : pending) {
            std::any asset = LiveResult(ops, p.handle);
            if (asset.has_value()) {
                Keep(p.cacheKey, asset, p.handle);
            } else {
                ReleaseIfValid(p.handle);
            }
            if (onEach) onEach(p.key, asset);
            if (onStep) onStep();
        }
        // Gives up a frame even when the batch came entirely from the cache, so a long list of
        // hits does not run in one go.
        co_yield nullptr;
    }
}

} // namespace mireholt

// Runs during static initialisation. Being static, it does not clash with the variable of the same
// name in the sprite cache's source.
[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&mireholt::AsyncAssetLoader::Reset);
