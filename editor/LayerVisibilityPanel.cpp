/*
 * Switches the sprite renderers of placed pieces on or off according to their category. A toggle
 * change runs through OnToggleChanged to RefreshChanged, which compares a four-bit mask of visible
 * categories with the mask last applied and updates the pieces whose bit differs; RefreshAll
 * updates the live pieces regardless and records the mask. ShowAllDepth overrides the toggles both
 * in the mask and in the per-piece test, so show-everything scopes use the same refresh path. The
 * static calls reach the panel through the instance that Awake sets and OnDestroy clears.
 */
#include "editor/LayerVisibilityPanel.h"

#include <vector>

#include "editor/GridPiece.h"
#include "engine/render/SpriteRenderer.h"

namespace mireholt {
namespace {

// The function-local static is built on first call, so its use does not depend on the
// initialisation order of other globals.
engine::Ref<LayerVisibilityPanel>& TheInstance() {
    static engine::Ref<LayerVisibilityPanel> instance;
    return instance;
}

} // namespace

LayerVisibilityPanel* LayerVisibilityPanel::Instance() { return TheInstance().get(); }

void LayerVisibilityPanel::Awake() {
    // A panel that wakes later replaces the earlier one here; OnDestroy allows for that.
    TheInstance() = this;
    // Must come before the listeners are added and the panel is hidden, because it fills in the
    // references those steps use.
    FindReferences();
    PanelButton = GetComponent<engine::Button>();
    if (PanelButton) PanelButton->onClick().AddListener([this] { TogglePanel(); });
    for (engine::Toggle* t : {FrontToggle.get(), MiddleToggle.get(), BackToggle.get(), DetailToggle.get()})
        RegisterToggle(t);
    if (Panel) Panel->SetActive(false);
}

void LayerVisibilityPanel::OnDestroy() {
    // The comparison keeps a panel that has already been replaced from clearing its successor's
    // registration.
    if (TheInstance().get() == this) TheInstance() = nullptr;
}

void LayerVisibilityPanel::FindReferences() {
    if (!Panel) {
        if (engine::Transform* found = transform()->root()->Find(LayerPanelObjectName)) Panel = found->gameObject();
    }
    // Without a panel or its container the toggles keep whatever the scene gave them, and a
    // missing toggle then counts as on.
    if (!Panel) return;
    engine::Transform* container = Panel->transform()->Find(LayerToggleContainerName);
    if (!container) return;
    FrontToggle = FindToggle(FrontToggle.get(), container, FrontToggleName);
    MiddleToggle = FindToggle(MiddleToggle.get(), container, MiddleToggleName);
    BackToggle = FindToggle(BackToggle.get(), container, BackToggleName);
    DetailToggle = FindToggle(DetailToggle.get(), container, DetailToggleName);
}

engine::Toggle* LayerVisibilityPanel::FindToggle(engine::Toggle* current, engine::Transform* container,
                                                 std::string_view name) {
    // A reference that is already set wins; the name search just fills gaps.
    if (current) return current;
    engine::Transform* child = container ? container->Find(name) : nullptr;
    return child ? child->GetComponent<engine::Toggle>() : nullptr;
}

void LayerVisibilityPanel::RegisterToggle(engine::Toggle* toggle) {
    if (!toggle) return;
    toggle->onValueChanged().AddListener([this](bool value) { OnToggleChanged(value); });
}

void LayerVisibilityPanel::TogglePanel() {
    if (Panel) Panel->SetActive(!Panel->activeSelf());
}

// The new value can be ignored because VisibleMask reads the toggles afresh.
void LayerVisibilityPanel::OnToggleChanged(bool) { RefreshChanged(); }

bool LayerVisibilityPanel::IsToggleOn(const engine::Toggle* toggle) { return !toggle || toggle->isOn(); }

bool LayerVisibilityPanel::IsCategoryVisible(const ItemDefinition* definition) const {
    // The definition is dereferenced unchecked, so callers must rule out null first, as ApplyTo
    // does.
    switch (definition->category()) {
        case ItemCategory::Front: return IsToggleOn(FrontToggle.get());
        case ItemCategory::Back: return IsToggleOn(BackToggle.get());
        case ItemCategory::Middle: return IsToggleOn(MiddleToggle.get());
        case ItemCategory::Detail: return IsToggleOn(DetailToggle.get());
        default: return true;
    }
}

void LayerVisibilityPanel::ApplyTo(GridPiece* piece) {
    if (!piece || !piece->definition()) return;
    const bool visible = ShowAllDepth > 0 || IsCategoryVisible(piece->definition());
    // Attachments are children: they hide with their piece. Most pieces have none, and their own
    // renderer is known, so the walk over children is only made where there are some.
    if (piece->transform()->childCount() == 0) {
        // A childless piece without a renderer of its own does not return here but falls through
        // to the walk below.
        if (engine::SpriteRenderer* r = piece->GetRenderer()) {
            if (r->enabled() != visible) r->SetEnabled(visible);
            return;
        }
    }
    for (engine::SpriteRenderer* r : piece->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (r->enabled() != visible) r->SetEnabled(visible);
}

// The placed pieces are those of the board index; a paste preview's pieces never register and
// keep their own looks.
namespace {

// A bit a category whose pieces a toggle hides; 0 for those always shown.
uint8_t CategoryBit(ItemCategory c) {
    // These bits must match those in VisibleMask, or a toggle would refresh the pieces of another
    // category.
    switch (c) {
        case ItemCategory::Front: return 1;
        case ItemCategory::Back: return 2;
        case ItemCategory::Middle: return 4;
        case ItemCategory::Detail: return 8;
        default: return 0;
    }
}

} // namespace

uint8_t LayerVisibilityPanel::VisibleMask() const {
    // 15 is 1 + 2 + 4 + 8, the same mask as with the four toggles on, so opening a scope then
    // produces no difference to apply.
    if (ShowAllDepth > 0) return 15;
    return static_cast<uint8_t>((IsToggleOn(FrontToggle.get()) ? 1 : 0) | (IsToggleOn(BackToggle.get()) ? 2 : 0) |
                                (IsToggleOn(MiddleToggle.get()) ? 4 : 0) | (IsToggleOn(DetailToggle.get()) ? 8 : 0));
}

void LayerVisibilityPanel::RefreshChanged() {
    // Until a full pass has run, AppliedVisible is merely its initial 0 and says nothing about the
    // renderers, so there is no basis for a comparison.
    if (!AppliedKnown) {
        RefreshAll();
        return;
    }
    const uint8_t now = VisibleMask();
    // With everything shown before and Front now switched off, 15 ^ 14 gives 1, and just the Front
    // pieces pass the test below.
    const uint8_t changed = static_cast<uint8_t>(now ^ AppliedVisible);
    if (!changed) return;
    GridPiece::Board().ForEachCell([&](engine::Vector2Int, BoardIndex::CellView list) {
        for (GridPiece* p : list)
            if (GridPiece::IsLivePiece(p) && p->definition() && (CategoryBit(p->definition()->category()) & changed))
                ApplyTo(p);
    });
    AppliedVisible = now;
}

int LayerVisibilityPanel::RefreshAll() {
    AppliedVisible = VisibleMask();
    AppliedKnown = true;
    int count = 0;
    GridPiece::Board().ForEachCell([&](engine::Vector2Int, BoardIndex::CellView list) {
        for (GridPiece* p : list)
            if (GridPiece::IsLivePiece(p)) {
                ApplyTo(p);
                ++count;
            }
    });
    return count;
}

void LayerVisibilityPanel::Apply(GridPiece* piece) {
    if (LayerVisibilityPanel* panel = Instance()) panel->ApplyTo(piece);
}

void LayerVisibilityPanel::PushShowAll() {
    // With Front hidden the mask goes from 14 to 15 on the outermost push and back on the matching
    // pop, touching Front pieces both times; a nested push to depth 2 refreshes nothing.
    LayerVisibilityPanel* panel = Instance();
    if (!panel) return;
    // Only the pieces of hidden layers change; with every layer shown nothing is visited.
    if (++panel->ShowAllDepth == 1) panel->RefreshChanged();
}

void LayerVisibilityPanel::PopShowAll() {
    LayerVisibilityPanel* panel = Instance();
    if (!panel || panel->ShowAllDepth <= 0) return;
    // The depth must reach 0 before the refresh, since VisibleMask ignores the toggles while it is
    // positive.
    if (--panel->ShowAllDepth == 0) panel->RefreshChanged();
}

} // namespace mireholt
