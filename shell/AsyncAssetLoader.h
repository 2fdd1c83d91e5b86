#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetType.h"
#include "engine/assets/Resources.h"
#include "engine/assets/ResourceLocation.h"
#include "engine/core/Coroutine.h"

namespace mireholt {

// Loads assets of any type by key for the item preview: the addressable store first, the
// built-in resources second, every answer cached for the run (misses too). Keys are normalised
// (NormalizeKey) and compared ignoring ASCII case; the same key as two types is two entries. Its
// own state, apart from AssetCache's: the addressable store is switched off here after its first
// exception, with one warning. T is a type Resources::Load takes. Main thread only.
class AsyncAssetLoader {
public:
    // The addressable label whose locations IndexAllOfType indexes.
    static constexpr std::string_view IndexLabel = "PreviewAssets";
    static constexpr std::string_view LoaderWarningPrefix = "AsyncAssetLoader: the addressable load of '";
    static constexpr std::string_view LoaderIndexWarningPrefix =
        "AsyncAssetLoader: indexing the addressable assets of type ";

    // Blocking. None for an empty key.
    template <class T>
    static engine::AssetHandle<T> Load(std::string_view path) {
        return Unwrap<T>(LoadAny(OpsOf<T>(), path));
    }
    // Loads without blocking; onDone runs exactly once with the result (a miss too), in the first
    // step for an empty or cached key.
    template <class T>
    static engine::IEnumerator LoadAsync(std::string path, std::function<void(engine::AssetHandle<T>)> onDone) {
        return LoadAsyncAny(OpsOf<T>(), std::move(path), [onDone](const std::any& a) {
            if (onDone) onDone(Unwrap<T>(a));
        });
    }
    // keys batchSize at a time (at least one), the addressable loads of a batch together.
    // onEach(normalised key, result) and onStep() run once per key; a key whose load cannot start
    // goes to the built-in resources at once.
    template <class T>
    static engine::IEnumerator LoadBatch(std::vector<std::string> keys, int batchSize,
                                         std::function<void(const std::string&, engine::AssetHandle<T>)> onEach,
                                         std::function<void()> onStep) {
        return LoadBatchAny(OpsOf<T>(), std::move(keys), batchSize,
                            [onEach](const std::string& key, const std::any& a) {
                                if (onEach) onEach(key, Unwrap<T>(a));
                            },
                            std::move(onStep));
    }
    template <class T>
    static engine::IEnumerator IndexAllOfType() {
        return IndexAny(OpsOf<T>());
    }
    // The indexed location of a normalised key, or none.
    template <class T>
    static engine::ResourceLocationPtr Get(std::string_view key) {
        return GetAny(engine::AssetType::Of<T>(), key);
    }

    // Absent or empty gives ""; otherwise, in this order, every "\t" (backslash, t) becomes a tab,
    // every "\n" a line feed, and every "\\" one backslash.
    static std::string NormalizeKey(std::string_view text);
    // The type's name + KeySeparator + key.
    static std::string LocationKey(const engine::AssetType& type, std::string_view key);

    static bool AddressablesDisabled();
    static bool IsCached(const engine::AssetType& type, std::string_view normalisedKey);
    // Forgets everything, the switched-off store included. Tests only.
    static void Reset();

    // How the type-blind core handles one asset type.
    struct TypeOps {
        engine::AssetType type;
        std::function<std::any(std::string_view)> loadResource;  // an AssetHandle<T>, maybe none
        std::function<bool(const std::any&)> isLive;
    };

private:
    template <class T>
    static const TypeOps& OpsOf() {
        static const TypeOps ops{engine::AssetType::Of<T>(),
                                 [](std::string_view key) { return std::any(engine::Resources::Load<T>(key)); },
                                 [](const std::any& a) {
                                     const auto* h = std::any_cast<engine::AssetHandle<T>>(&a);
                                     return h && static_cast<bool>(*h);
                                 }};
        return ops;
    }
    template <class T>
    static engine::AssetHandle<T> Unwrap(const std::any& a) {
        const auto* h = std::any_cast<engine::AssetHandle<T>>(&a);
        return h ? *h : engine::AssetHandle<T>{};
    }

    static std::any LoadAny(const TypeOps& ops, std::string_view path);
    static std::any LoadAddressable(const TypeOps& ops, const std::string& key);
    static engine::IEnumerator LoadAsyncAny(const TypeOps& ops, std::string path,
                                            std::function<void(const std::any&)> onDone);
    static engine::IEnumerator LoadBatchAny(const TypeOps& ops, std::vector<std::string> keys, int batchSize,
                                            std::function<void(const std::string&, const std::any&)> onEach,
                                            std::function<void()> onStep);
    static engine::IEnumerator IndexAny(const TypeOps& ops);
    static engine::ResourceLocationPtr GetAny(const engine::AssetType& type, std::string_view key);
};

} // namespace mireholt
