// The composer's start-up, its detail pages, the skin variants and the drawer they sit in.
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "preview/DetailPageRouter.h"
#include "preview/ItemSlotComposer.h"
#include "shell/AsyncAssetLoader.h"

namespace mireholt {

void ItemSlotComposer::Start() {
    CacheFigureRenderers();
    LoadVariants();
    SelectVariant(defaultVariant);
    // The drawer begins closed whatever the scene left it at. Both flags, the position and the
    // active state are set together, so the first AnimateDrawer call has nothing to move.
    if (drawer) {
        drawerOpen = false;
        drawerMoving = false;
        drawer->SetAnchoredPosition(drawerClosedPosition);
        drawer->gameObject()->SetActive(false);
    }
    RefreshFigure();
    // Shows page 0 and hides pages 1 to 4; a page from 5 on keeps the state it already had.
    ShowDetailPage(0, 4);
    ApplyMaterials();
}

void ItemSlotComposer::ShowDetailPage(int index) {
    for (int i = 0; i < DetailPageCount; ++i)
        if (auto& page = detailPages[static_cast<size_t>(i)]) page->SetActive(i == index);
}

// Pages after lastHidden are not touched. An index beyond lastHidden shows nothing: (6, 4)
// switches pages 0 to 4 off and leaves page 6 as it was.
void ItemSlotComposer::ShowDetailPage(int index, int lastHidden) {
    for (int i = 0; i < DetailPageCount && i <= lastHidden; ++i)
        if (auto& page = detailPages[static_cast<size_t>(i)]) page->SetActive(i == index);
}

void ItemSlotComposer::ShowRoutedDetailPage() { ShowDetailPage(DetailPageRouter::GetPageIndex(slots[5].get(), slots[9].get())); }

std::string ItemSlotComposer::VariantName(int n) const { return variantPrefix + std::string(VariantSeparator) + std::to_string(n); }

void ItemSlotComposer::LoadVariants() {
    const int count = variantCount > 0 ? variantCount : 1;
    // Variants are numbered from 1, so entry 0 stays null and the number is the index: a count of
    // 3 gives four entries. A count of zero or less is treated as 1.
    loadedVariants.assign(static_cast<size_t>(count) + 1, nullptr);
    for (int n = 1; n <= count; ++n) loadedVariants[static_cast<size_t>(n)] = AsyncAssetLoader::Load<engine::Material>(VariantName(n));
}

ItemSlotComposer::MaterialPtr ItemSlotComposer::GetVariant(int n) {
    // A number past the table's end loads it again, which picks up a variantCount raised since the
    // last load; the range test must therefore come after this line.
    if (loadedVariants.empty() || n >= static_cast<int>(loadedVariants.size())) LoadVariants();
    if (n <= 0 || n >= static_cast<int>(loadedVariants.size())) return nullptr;
    return loadedVariants[static_cast<size_t>(n)];
}

// Changes the preview and the markers but not the figure; ChooseVariant adds ApplyMaterials for
// that. On failure the previous selection stays as it was.
bool ItemSlotComposer::SelectVariant(int n) {
    if (loadedVariants.empty() || n >= static_cast<int>(loadedVariants.size())) LoadVariants();
    MaterialPtr material;
    if (n >= 1 && n < static_cast<int>(loadedVariants.size())) material = loadedVariants[static_cast<size_t>(n)];
    if (!material) {
        engine::Debug::LogWarning(std::string(VariantWarningPrefix) + variantPrefix + std::string(VariantSeparator) +
                                      std::to_string(n) + std::string(VariantWarningSuffix),
                                  this);
        return false;
    }
    // Both fields must be set before the two calls below, which read them.
    currentVariant = n;
    currentVariantMaterial = std::move(material);
    RefreshVariantMarkers();
    ApplyVariantToPreview();
    return true;
}

void ItemSlotComposer::ChooseVariant(int n) {
    if (SelectVariant(n)) ApplyMaterials();
}

void ItemSlotComposer::RefreshVariantMarkers() {
    // Markers count from 0 and variants from 1, so marker 0 lights up for variant 1.
    for (size_t i = 0; i < variantMarkers.size(); ++i)
        if (auto& marker = variantMarkers[i]) marker->SetActive(currentVariant == static_cast<int>(i) + 1);
}

void ItemSlotComposer::ApplyVariantToPreview() {
    if (variantPreview) variantPreview->SetMaterial(currentVariantMaterial ? currentVariantMaterial : defaultMaterial);
}

void ItemSlotComposer::ToggleDrawer() {
    if (!drawer) return;
    // This just picks the new target; AnimateDrawer does the moving. A toggle in mid-move turns
    // the drawer round from where it is. When closing, the object stays active until it lands.
    drawerMoving = true;
    drawerOpen = !drawerOpen;
    if (drawerOpen) drawer->gameObject()->SetActive(true);
}

void ItemSlotComposer::CloseDrawer() {
    if (!drawer) return;
    drawerOpen = false;
    drawerMoving = false;
    drawer->SetAnchoredPosition(drawerClosedPosition);
    drawer->gameObject()->SetActive(false);
}

// A constant speed towards the open or closed position; landing on it ends the move (and hides
// a closed drawer).
void ItemSlotComposer::AnimateDrawer() {
    if (!drawer || !drawerMoving) return;
    const engine::Vector2 target = drawerOpen ? drawerOpenPosition : drawerClosedPosition;
    const float step = engine::Time::deltaTime() * drawerSpeed;
    const engine::Vector2 at = drawer->anchoredPosition();
    const float dx = target.x - at.x, dy = target.y - at.y;
    const float d2 = dx * dx + dy * dy;
    // The zero test prevents a division by zero below. Comparing squares drops the sign, so a
    // negative step is ruled out first. At distance 5 with a step of 12, 25 <= 144 and the drawer
    // lands exactly on the target.
    if (d2 == 0.0f || (step >= 0.0f && d2 <= step * step)) {
        drawer->SetAnchoredPosition(target);
    } else {
        const float d = std::sqrt(d2);
        // dx / d and dy / d form a unit direction. With (30, 40) left, d is 50, and a step of 10
        // moves the drawer by (6, 8).
        drawer->SetAnchoredPosition({at.x + dx / d * step, at.y + dy / d * step});
    }
    const engine::Vector2 now = drawer->anchoredPosition();
    const float rx = target.x - now.x, ry = target.y - now.y;
    // The limit is on the squared distance, so it stands for about 0.00001 units.
    if (rx * rx + ry * ry < 1e-10f) {
        drawerMoving = false;
        if (!drawerOpen) drawer->gameObject()->SetActive(false);
    }
}

} // namespace mireholt
