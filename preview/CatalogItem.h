#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "shell/AsyncAssetLoader.h"

namespace mireholt {

// One row of the preview catalogue: an item id, its icon, the nine objects that make it up on
// the preview figure, three materials and its flags. Made only by CatalogDatabase::Parse; the
// icon, the materials and the parts are looked up when first asked for. Main thread only.
class CatalogItem {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    using MaterialPtr = std::shared_ptr<engine::Material>;
    static constexpr int PartCount = 9;
    static constexpr int MaterialCount = 3;
    static constexpr int BaseGroupCount = 9;
    static constexpr int SlotCount = 23;
    static constexpr int RuleFlagCount = 8;

    // Also the name of the item's entry button and search row.
    std::string id;
    SpritePtr icon;
    std::string iconPath;
    // part[0] is the main part; each stays none until ResolveParts finds it.
    std::array<engine::Ref<engine::GameObject>, PartCount> part;
    std::array<std::string, PartCount> partPath;
    // Where part paths are looked up first.
    engine::Ref<engine::Transform> partRoot;
    bool partsResolved = false;
    // When false the composer gives the main part its default material instead of these.
    bool usesOwnMaterial = false;
    std::array<MaterialPtr, MaterialCount> material;
    std::array<std::string, MaterialCount> materialPath;
    // While worn, base group k of the figure is hidden (hidesBase[8] only for the slot-18 item).
    std::array<bool, BaseGroupCount> hidesBase{};
    std::array<bool, SlotCount> inSlot{};
    std::array<bool, RuleFlagCount> ruleFlag{};

    // The icon, loaded (blocking, through the cached loader) when not loaded yet; none when it
    // cannot be, and then asked for again next time (the loader answers from its cache).
    SpritePtr GetIcon();
    MaterialPtr GetMaterial0() { return GetMaterial(0); }
    MaterialPtr GetMaterial1() { return GetMaterial(1); }
    MaterialPtr GetMaterial2() { return GetMaterial(2); }
    MaterialPtr GetMaterial(int k);
    // Loads the icon without blocking when it is missing and has a path; onLoaded (may be empty)
    // then gets the icon, also none. With nothing to load it gets the icon in the first step.
    engine::IEnumerator LoadIconRoutine(std::function<void(SpritePtr)> onLoaded);

    void SetPartPaths(engine::Transform* root, const std::array<std::string, PartCount>& paths);
    // Looks every missing part up once; parts not found stay none for good.
    void ResolveParts();

    // None for an empty path; else the cached blocking load of the asset loader.
    template <class T>
    static engine::AssetHandle<T> LoadAsset(std::string_view path) {
        if (path.empty()) return {};
        return AsyncAssetLoader::Load<T>(path);
    }
};

} // namespace mireholt
