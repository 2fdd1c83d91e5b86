/*
 * Turns a key into decoded text, blocking until the result is known. TryLoad answers from the
 * decoded texts first; otherwise it asks the addressable store, then the built-in resources, and
 * decrypts the bytes it gets. The state sits in one function-local object that Reset replaces
 * whole. Lookups in both maps use the folded key, while the loads themselves get the key as the
 * caller spelled it.
 */
#include "shell/TextTableCache.h"
#include "engine/core/StaticReset.h"

#include <exception>
#include <map>
#include <memory>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetKey.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "shell/AssetCache.h"
#include "engine/io/CryptographicException.h"
#include "engine/io/EncryptedTextCodec.h"
#include "engine/io/InvalidDataException.h"

namespace mireholt {
namespace {

using engine::Addressables;
using engine::AsyncOperationHandle;
using engine::AsyncOperationStatus;
using engine::TextAsset;

struct State {
    std::map<std::string, std::string> texts;  // by folded key: decoded tables only
    // Handles of successful loads, left unreleased so that a later attempt reuses the asset, for
    // instance after its text failed to decode.
    std::map<std::string, AsyncOperationHandle> handles;
    bool addressablesDisabled = false;
};

State& S() {
    static State state;
    return state;
}

void ReleaseIfValid(const AsyncOperationHandle& handle) {
    if (handle.IsValid()) Addressables::Release(handle);
}

// The blocking addressable load of a text asset; successful handles are kept for the run.
std::shared_ptr<TextAsset> LoadAddressable(std::string_view key) {
    State& s = S();
    if (s.addressablesDisabled || key.empty()) return nullptr;
    const std::string folded = engine::AssetKey::Fold(key);
    if (auto known = s.handles.find(folded); known != s.handles.end())
        return known->second.IsValid() ? known->second.Result<TextAsset>() : nullptr;
    AsyncOperationHandle query, load;
    std::shared_ptr<TextAsset> asset;
    bool kept = false;
    try {
        query = Addressables::LoadResourceLocationsAsync<TextAsset>(key);
        query.WaitForCompletion();
        const engine::ResourceLocationList* locations = query.Locations();
        if (locations && !locations->empty()) {
            load = Addressables::LoadAssetAsync(locations->front());
            load.WaitForCompletion();
            asset = load.Result<TextAsset>();
            if (asset) {
                s.handles[folded] = load;
                kept = true;
            }
        }
    } catch (const std::exception& e) {
        // One exception switches the addressable store off for every later key, until Reset; a key
        // that merely has no location does not, and just yields null.
        s.addressablesDisabled = true;
        asset = nullptr;
        engine::Debug::LogWarning(std::string(TextTableCache::TextTableWarningPrefix) + std::string(key) +
                                  std::string(AssetCache::AddressableWarningMiddle) + e.what());
    }
    ReleaseIfValid(query);
    // A kept handle must stay unreleased, since the map now holds it for later calls; a load that
    // gave no asset or threw is released here.
    if (!kept) ReleaseIfValid(load);
    return asset;
}

} // namespace

bool TextTableCache::AddressablesDisabled() { return S().addressablesDisabled; }

bool TextTableCache::IsCached(std::string_view key) { return S().texts.count(engine::AssetKey::Fold(key)) > 0; }

void TextTableCache::Reset() { S() = State(); }

bool TextTableCache::TryLoad(std::string_view key, std::optional<std::string>& text) {
    text.reset();
    if (key.empty()) return false;
    const std::string folded = engine::AssetKey::Fold(key);
    if (auto cached = S().texts.find(folded); cached != S().texts.end()) {
        text = cached->second;
        return true;
    }
    // A null from the store, whether it is switched off, lacks the key or fails, leads on to the
    // resources.
    std::shared_ptr<TextAsset> asset = LoadAddressable(key);
    if (!asset) asset = engine::Resources::Load<TextAsset>(key);
    if (!asset) return false;
    try {
        std::string decoded = engine::EncryptedTextCodec::Decrypt(asset->bytes());
        // Stored only after Decrypt has returned, so a table that failed is tried again at the
        // next call.
        S().texts[folded] = decoded;
        text = std::move(decoded);
        return true;
    } catch (const engine::InvalidDataException& e) {
        engine::Debug::LogWarning(std::string(TextTableDecodeWarning) + std::string(key) +
                                  std::string(TextTableDecodeWarningMiddle) + e.what());
    } catch (const engine::CryptographicException& e) {
        engine::Debug::LogWarning(std::string(TextTableDecodeWarning) + std::string(key) +
                                  std::string(TextTableDecodeWarningMiddle) + e.what());
    }
    return false;
}

// Takes the key by value because the coroutine outlives the call that starts it. The text is
// dropped here; a decoded table is in the cache, so the later TryLoad finds it without loading.
engine::IEnumerator TextTableCache::LoadRoutine(std::string key, std::function<void(float)> onProgress) {
    if (onProgress) onProgress(0.0f);
    co_yield nullptr;
    std::optional<std::string> ignored;
    TryLoad(key, ignored);
    if (onProgress) onProgress(1.0f);
    co_yield nullptr;
}

} // namespace mireholt

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&mireholt::TextTableCache::Reset);
