/*
 * Resolves sprites through the addressable store and then the built-in resources, keeping the
 * answers in one static State. Load goes from the cache to the blocking LoadAddressable and on to
 * Resources, and LoadSequence is built on Load. Preload first runs IndexAllOfType, then starts
 * loads from the indexed locations and writes into the same maps, so a later Load finds its
 * sprites. An exception from the addressable store sets a shared flag, which is tested before a
 * new query or load is started.
 */
#include "shell/AssetCache.h"
#include "engine/core/StaticReset.h"

#include <algorithm>
#include <exception>
#include <set>
#include <typeindex>
#include <utility>

#include "engine/assets/Addressables.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"

namespace mireholt {
namespace {

using engine::Addressables;
using engine::AsyncOperationHandle;
using engine::AsyncOperationStatus;
using SpritePtr = AssetCache::SpritePtr;

struct State {
    // Keyed by KeyFor. The presence of an entry means the request was answered; a null sprite is a
    // remembered miss.
    std::map<std::string, SpritePtr, std::less<>> sprites;
    std::map<std::string, std::vector<SpritePtr>, std::less<>> sequences;
    // Keyed by the address alone, so requests with one address and different resource paths share
    // a single addressable answer. An invalid handle marks an address that failed.
    std::map<std::string, AsyncOperationHandle, std::less<>> spriteHandles;
    std::map<std::type_index, AsyncOperationHandle> locationListHandles;
    std::map<std::string, engine::ResourceLocationPtr, std::less<>> locationIndex;
    std::set<std::type_index> indexedTypes;
    // Set on the first exception and cleared only by Reset.
    bool addressablesDisabled = false;
};

State& S() {
    // Built on the first call, so it does not depend on the order in which source files initialise
    // their statics.
    static State state;
    return state;
}

const engine::AssetType& SpriteType() {
    static const engine::AssetType type = engine::AssetType::Of<engine::Sprite>();
    return type;
}

// Lets cleanup code pass handles whose operation was never started.
void ReleaseIfValid(const AsyncOperationHandle& handle) {
    if (handle.IsValid()) Addressables::Release(handle);
}

// For use in catch blocks. The callers then carry on to the built-in resources, so a throwing
// store does not end the request.
void SwitchOff(std::string_view address, const std::exception& e) {
    S().addressablesDisabled = true;
    engine::Debug::LogWarning(std::string(AssetCache::AddressableWarningPrefix) + std::string(address) +
                              std::string(AssetCache::AddressableWarningMiddle) + e.what());
}

} // namespace

// Address "a" with path "b" gives "a|b", and an empty address gives "b". Load("b") is therefore
// cached as "b|b", apart from Load("", "b").
std::string AssetCache::KeyFor(std::string_view address, std::string_view resourcePath) {
    if (address.empty()) return std::string(resourcePath);
    return std::string(address) + std::string(KeySeparator) + std::string(resourcePath);
}

std::string AssetCache::LocationKey(const engine::AssetType& type, std::string_view key) {
    return type.name + std::string(KeySeparator) + std::string(key);
}

bool AssetCache::AddressablesDisabled() { return S().addressablesDisabled; }

bool AssetCache::IsCached(std::string_view cacheKey) { return S().sprites.find(cacheKey) != S().sprites.end(); }

void AssetCache::Reset() { S() = State(); }

SpritePtr AssetCache::Load(std::string_view key) { return Load(key, key); }

SpritePtr AssetCache::Load(std::string_view address, std::string_view resourcePath) {
    // Tested before anything else, so an address alone is not enough to start a load.
    if (resourcePath.empty()) return nullptr;
    std::string cacheKey = KeyFor(address, resourcePath);
    auto cached = S().sprites.find(cacheKey);
    if (cached != S().sprites.end()) return cached->second;
    SpritePtr sprite = LoadAddressable(address);
    if (!sprite) sprite = engine::Resources::Load<engine::Sprite>(resourcePath);
    // Stored even when null, which is what stops a miss from being looked up again.
    S().sprites.emplace(std::move(cacheKey), sprite);
    return sprite;
}

// A blocking addressable load: query the address's locations and wait, load the first and wait.
// A handle that is not kept is released on every way out; a failed address is remembered by an
// empty handle and not tried again.
SpritePtr AssetCache::LoadAddressable(std::string_view address) {
    State& s = S();
    if (s.addressablesDisabled || address.empty()) return nullptr;
    auto known = s.spriteHandles.find(address);
    // An address tried before is answered from its handle without a new query; the status is
    // checked before the result is read.
    if (known != s.spriteHandles.end()) {
        const AsyncOperationHandle& h = known->second;
        return h.IsValid() && h.status() == AsyncOperationStatus::Succeeded ? h.Result<engine::Sprite>() : nullptr;
    }
    // Declared outside the try so that the cleanup after the catch can release whichever of the
    // two was started.
    AsyncOperationHandle query, load;
    try {
        query = Addressables::LoadResourceLocationsAsync(address, SpriteType());
        query.WaitForCompletion();
        const engine::ResourceLocationList* locations = query.Locations();
        if (!locations || locations->empty()) {
            // An address without locations is remembered in the same way as a failed load. No load
            // was started yet, so the query is the only handle to release.
            s.spriteHandles[std::string(address)] = AsyncOperationHandle();
            ReleaseIfValid(query);
            return nullptr;
        }
        load = Addressables::LoadAssetAsync(locations->front());
        load.WaitForCompletion();
        // The load handle is kept because it backs the sprite being handed out; the query has
        // served its purpose once the load is done.
        if (SpritePtr sprite = load.Result<engine::Sprite>()) {
            s.spriteHandles[std::string(address)] = load;
            ReleaseIfValid(query);
            return sprite;
        }
    } catch (const std::exception& e) {
        // Control falls through to the releases below, so an exception and a load without a sprite
        // end the same way.
        SwitchOff(address, e);
    }
    ReleaseIfValid(load);
    ReleaseIfValid(query);
    s.spriteHandles[std::string(address)] = AsyncOperationHandle();
    return nullptr;
}

const std::vector<SpritePtr>& AssetCache::LoadSequence(std::string_view key) {
    static const std::vector<SpritePtr> kEmpty;
    if (key.empty()) return kEmpty;
    auto cached = S().sequences.find(key);
    if (cached != S().sequences.end()) return cached->second;
    std::vector<SpritePtr> frames;
    // For key "walk" with two frames this loads "Sequences/walk 0" and "Sequences/walk 1", then
    // misses on "Sequences/walk 2" and stops with a list of two. A gap in the numbering hides the
    // frames after it.
    for (int n = 0;; ++n) {
        SpritePtr frame = Load(std::string(SequencePrefix) + std::string(key) + " " + std::to_string(n));
        if (!frame) break;
        frames.push_back(std::move(frame));
    }
    // An empty list is cached too. Later insertions do not move a std::map's elements, so the
    // returned reference stays valid until Reset.
    return S().sequences.emplace(std::string(key), std::move(frames)).first->second;
}

// Answers only from the index, so it finds nothing until IndexAllOfType has run.
engine::ResourceLocationPtr AssetCache::Get(std::string_view address) {
    if (address.empty()) return nullptr;
    auto it = S().locationIndex.find(LocationKey(SpriteType(), address));
    return it == S().locationIndex.end() ? nullptr : it->second;
}

// Invalid handles count as finished; otherwise one of them would keep Preload waiting for ever.
bool AssetCache::HasPendingLoads(const std::vector<PendingLoad>& pending) {
    for (const PendingLoad& p : pending)
        if (p.handle.IsValid() && !p.handle.isDone()) return true;
    return false;
}

engine::IEnumerator AssetCache::IndexAllOfType() {
    const engine::AssetType type = SpriteType();
    if (S().addressablesDisabled || S().indexedTypes.count(type.id)) co_return;
    AsyncOperationHandle handle;
    bool started = false;
    try {
        handle = Addressables::LoadResourceLocationsAsync(IndexLabel, type);
        started = handle.IsValid();
    } catch (const std::exception& e) {
        S().addressablesDisabled = true;
        engine::Debug::LogWarning(std::string(IndexWarningPrefix) + type.name + std::string(IndexWarningMiddle) +
                                  e.what());
    }
    // The type is marked as indexed even though nothing was, so the next call returns at once
    // without another query.
    if (!started) {
        S().indexedTypes.insert(type.id);
        co_return;
    }
    std::shared_ptr<engine::AddressableOperation> operation = handle.operation();
    co_yield operation;
    // Locations without a primary key cannot be looked up and are skipped. When a key repeats, the
    // last location replaces the earlier one.
    if (const engine::ResourceLocationList* locations = handle.Locations())
        for (const engine::ResourceLocationPtr& location : *locations)
            if (location && !location->primaryKey.empty())
                S().locationIndex[LocationKey(type, location->primaryKey)] = location;
    // Stored rather than released, unlike the queries in LoadAddressable, because the index goes
    // on using the locations it delivered.
    S().locationListHandles[type.id] = handle;
    S().indexedTypes.insert(type.id);
}

// A preload, batch by batch: answer what is cached or has no addressable location at once,
// start the addressable loads of the rest together, wait for them, then cache and report them in
// entry order; every batch takes at least one frame.
engine::IEnumerator AssetCache::Preload(std::vector<PreloadRequest> entries, int batchSize,
                                        std::function<void(size_t, SpritePtr)> onLoaded,
                                        std::function<void()> onStep) {
    if (entries.empty()) co_return;
    // The lambdas may capture by reference across yields because the by-value parameters live in
    // the coroutine's frame.
    auto loaded = [&](size_t entry, const SpritePtr& sprite) {
        if (onLoaded) onLoaded(entry, sprite);
    };
    auto step = [&] {
        if (onStep) onStep();
    };
    {
        // Must finish before the loop starts, since Get below answers only from this index.
        engine::IEnumerator index = IndexAllOfType();
        co_yield std::move(index);
    }
    // A size of 0 would leave the loop without progress, and a negative one would turn into a huge
    // unsigned number; both become 1.
    const size_t perBatch = static_cast<size_t>(batchSize < 1 ? 1 : batchSize);
    size_t next = 0;
    while (next < entries.size()) {
        std::vector<PendingLoad> pending;
        // Seven entries with a size of 3 give the ranges 0 to 2, 3 to 5, and 6 alone.
        const size_t end = std::min(next + perBatch, entries.size());
        for (; next < end; ++next) {
            const PreloadRequest& entry = entries[next];
            if (entry.AssetKey.empty()) {
                loaded(next, nullptr);
                step();
                continue;
            }
            std::string cacheKey = KeyFor(entry.Address, entry.AssetKey);
            auto cached = S().sprites.find(cacheKey);
            if (cached != S().sprites.end()) {
                loaded(next, cached->second);
                step();
                continue;
            }
            engine::ResourceLocationPtr location = Get(entry.Address);
            AsyncOperationHandle handle;
            if (location && !S().addressablesDisabled) {
                try {
                    handle = Addressables::LoadAssetAsync(location);
                } catch (const std::exception& e) {
                    SwitchOff(entry.Address, e);
                }
            }
            if (handle.IsValid()) {
                // The entry's index is stored because next moves on while the load runs.
                pending.push_back({next, std::move(cacheKey), handle});
                continue;
            }
            // Reached when the address has no indexed location, the store is off, or the load did
            // not start.
            SpritePtr sprite = engine::Resources::Load<engine::Sprite>(entry.AssetKey);
            S().sprites.emplace(std::move(cacheKey), sprite);
            loaded(next, sprite);
            step();
        }
        while (HasPendingLoads(pending)) co_yield nullptr;
        // Loads are reported in entry order whatever order they finish in, but after the batch's
        // immediate answers: if entry 0 is loading and entry 1 is cached, 1 is reported first.
        for (PendingLoad& p : pending) {
            SpritePtr sprite =
                p.handle.status() == AsyncOperationStatus::Succeeded ? p.handle.Result<engine::Sprite>() : nullptr;
            if (sprite) {
                // Assignment, not emplace: an answer that another Load stored during the wait is
                // replaced by this one.
                S().sprites[p.cacheKey] = sprite;
                S().spriteHandles[entries[p.entry].Address] = p.handle;
            } else {
                ReleaseIfValid(p.handle);
            }
            loaded(p.entry, sprite);
            step();
        }
        co_yield nullptr;
    }
}

} // namespace mireholt

// The variable exists only so that its initialiser registers Reset at program start.
[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&mireholt::AssetCache::Reset);
