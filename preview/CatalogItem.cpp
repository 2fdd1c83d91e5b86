/*
 * Fills a catalogue item's icon, materials and part references on request and keeps them in the
 * item. An icon or material that could not be loaded leaves its field empty, so the next request
 * asks the loader again, while part lookup runs once.
 */
#include "preview/CatalogItem.h"

#include "preview/CatalogDatabase.h"

namespace mireholt {

CatalogItem::SpritePtr CatalogItem::GetIcon() {
    if (!icon) icon = LoadAsset<engine::Sprite>(iconPath);
    return icon;
}

CatalogItem::MaterialPtr CatalogItem::GetMaterial(int k) {
    if (k < 0 || k >= MaterialCount) return nullptr;
    MaterialPtr& m = material[static_cast<size_t>(k)];
    if (!m) m = LoadAsset<engine::Material>(materialPath[static_cast<size_t>(k)]);
    return m;
}

engine::IEnumerator CatalogItem::LoadIconRoutine(std::function<void(SpritePtr)> onLoaded) {
    if (!icon && !iconPath.empty()) {
        // The callback holds a bare this, so the item must stay alive until the load ends.
        engine::IEnumerator load = AsyncAssetLoader::LoadAsync<engine::Sprite>(iconPath, [this, onLoaded](SpritePtr sprite) {
            icon = std::move(sprite);
            if (onLoaded) onLoaded(icon);
        });
        co_yield std::move(load);
    } else if (onLoaded) {
        onLoaded(icon);
    }
}

// Call this before ResolveParts: once that has run, new paths are stored but not looked up.
void CatalogItem::SetPartPaths(engine::Transform* root, const std::array<std::string, PartCount>& paths) {
    partRoot = root;
    partPath = paths;
}

void CatalogItem::ResolveParts() {
    if (partsResolved) return;
    for (int k = 0; k < PartCount; ++k) {
        auto& p = part[static_cast<size_t>(k)];
        if (!p) p = CatalogDatabase::FindSceneObject(partRoot.get(), partPath[static_cast<size_t>(k)]);
    }
    partsResolved = true;
}

} // namespace mireholt
