#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetType.h"
#include "engine/assets/AsyncOperationHandle.h"
#include "engine/assets/ResourceLocation.h"
#include "engine/core/Coroutine.h"
#include "engine/render/Sprite.h"

namespace mireholt {

// The sprite cache behind every sprite the editor, its panels and the save browser show. Asks the
// addressable store first and the built-in resources second, remembers every answer for the run
// (misses too: a miss is never retried), and switches the addressable store off for good after
// its first exception, with one warning. Single loads block; Preload spreads a list over frames.
// Keys compare exactly (case-sensitive). Main thread only.
class AssetCache {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    // Joins the parts of composite keys; never part of a content key.
    static constexpr std::string_view KeySeparator = "|";
    // The addressable label whose locations IndexAllOfType indexes.
    static constexpr std::string_view IndexLabel = "Sprites";
    // Frame n of sequence K is the sprite SequencePrefix + K + " " + n.
    static constexpr std::string_view SequencePrefix = "Sequences/";

    static constexpr std::string_view AddressableWarningPrefix = "AssetCache: the addressable load of '";
    static constexpr std::string_view AddressableWarningMiddle =
        "' failed; the addressable store stays off for the rest of the run: ";
    static constexpr std::string_view IndexWarningPrefix = "AssetCache: indexing the addressable assets of type ";
    static constexpr std::string_view IndexWarningMiddle =
        " failed; the addressable store stays off for the rest of the run: ";

    // The key is both the address and the built-in resource path.
    static SpritePtr Load(std::string_view key);
    // An empty address skips the addressable store; an empty path gives none and caches nothing.
    static SpritePtr Load(std::string_view address, std::string_view resourcePath);
    // Frames 0, 1, 2, … up to the first missing one. The same list object for the same key every
    // time (callers must not change it); an empty key gives an empty list that is not cached.
    static const std::vector<SpritePtr>& LoadSequence(std::string_view key);

    // One sprite Preload resolves: an empty asset key stands for an absent entry.
    struct PreloadRequest {
        std::string Address;
        std::string AssetKey;
    };
    // Resolves the entries batchSize at a time (at least one), one batch a frame or more, with the
    // addressable loads of a batch running together. onLoaded(index of the entry, sprite or none)
    // and onStep() run exactly once per entry; an entry whose load cannot start goes to the
    // built-in resources at once.
    static engine::IEnumerator Preload(std::vector<PreloadRequest> entries, int batchSize,
                                       std::function<void(size_t, SpritePtr)> onLoaded,
                                       std::function<void()> onStep);

    // Builds the location index of the sprite type once (IndexLabel).
    static engine::IEnumerator IndexAllOfType();
    // The indexed location of an address; none for an empty or unindexed address.
    static engine::ResourceLocationPtr Get(std::string_view address);

    struct PendingLoad {
        size_t entry;
        std::string cacheKey;
        engine::AsyncOperationHandle handle;
    };
    // Some handle is valid and not yet done.
    static bool HasPendingLoads(const std::vector<PendingLoad>& pending);

    // resourcePath alone for an empty address, else address + KeySeparator + resourcePath.
    static std::string KeyFor(std::string_view address, std::string_view resourcePath);
    // The type's name + KeySeparator + key.
    static std::string LocationKey(const engine::AssetType& type, std::string_view key);

    static bool AddressablesDisabled();
    // Whether an answer (a miss included) is cached under this cache key.
    static bool IsCached(std::string_view cacheKey);
    // Forgets everything, the switched-off store included. Tests only: the program never clears.
    static void Reset();

private:
    static SpritePtr LoadAddressable(std::string_view address);
};

} // namespace mireholt
