#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "preview/CatalogItem.h"

namespace engine {
class Graphic;
class RectTransform;
}

namespace mireholt {

// Dresses the preview figure. Catalogue items go into 23 slots (an item into every slot its
// flags name); a click on a worn item takes it off everywhere. After every change the figure is
// rebuilt from the worn items: which figure members, replacement figures (order sets, chosen by
// the hand item) and pose groups show, what the worn items cover, which materials the figure
// and the items wear, and which detail page fits. Also the skin variants and their drawer.
// Every figure reference the scene leaves empty is skipped. Main thread only.
class ItemSlotComposer : public engine::MonoBehaviour {
public:
    using ItemPtr = std::shared_ptr<CatalogItem>;
    using MaterialPtr = std::shared_ptr<engine::Material>;
    using GameObjectRef = engine::Ref<engine::GameObject>;
    static constexpr int SlotCount = CatalogItem::SlotCount;
    static constexpr int FirstLayoutMembers = 16;
    static constexpr int SecondLayoutMembers = 18;
    static constexpr int OrderSetCount = 4;
    static constexpr int OrderSetMembers = 14;
    static constexpr int ComboGroupCount = 4;
    static constexpr int ComboGroupMembers = 10;
    static constexpr int DetailPageCount = 12;
    static constexpr int NamedRendererCount = 7;
    static constexpr std::string_view NoMainPartWarning = "ItemSlotComposer: the item has no main part: ";
    static constexpr std::string_view VariantWarningPrefix = "ItemSlotComposer: no skin material named ";
    static constexpr std::string_view VariantWarningSuffix = ".";
    static constexpr std::string_view DefaultVariantPrefix = "Preview/Materials/Skin";
    static constexpr std::string_view VariantSeparator = "_";
    // The objects whose renderers take special materials (special 1 … 5, then linked 1 and 2).
    static constexpr std::array<std::string_view, NamedRendererCount> NamedRendererNames = {
        "FacePaintMark", "FoxMaskEarLeft", "FoxMaskEarRight", "FoxMaskSnout", "VoidAuraCore", "LinkedCheekLeft",
        "LinkedCheekRight"};

    // --- what is worn and how the figure is made (set by the scene)
    std::array<ItemPtr, SlotCount> slots;
    bool useSecondLayout = false;
    std::array<GameObjectRef, FirstLayoutMembers> firstLayoutFigure;
    std::array<GameObjectRef, SecondLayoutMembers> secondLayoutFigure;
    // Set s - 1 replaces the figure for a hand item of order s; member 10 of each is never used.
    std::array<std::array<GameObjectRef, OrderSetMembers>, OrderSetCount> orderSets;
    // Group g - 1 replaces the figure for pose g; members 0 … 4 first layout, 5 … 9 second.
    std::array<std::array<GameObjectRef, ComboGroupMembers>, ComboGroupCount> comboGroups;
    std::array<GameObjectRef, DetailPageCount> detailPages;
    MaterialPtr defaultMaterial;

    // --- skin variants and their drawer
    std::string variantPrefix{DefaultVariantPrefix};
    int defaultVariant = 1;
    int variantCount = 15;
    // Marker i belongs to variant i + 1.
    std::vector<GameObjectRef> variantMarkers;
    engine::Ref<engine::Graphic> variantPreview;
    engine::Ref<engine::RectTransform> drawer;
    engine::Vector2 drawerClosedPosition{0, 0};
    engine::Vector2 drawerOpenPosition{60, 0};
    float drawerSpeed = 480;
    // Hidden once free mode is on.
    GameObjectRef freeModeObject;
    int currentVariant = 1;
    MaterialPtr currentVariantMaterial;
    // Entry 0 stays empty; entry n is variant n (none when it could not be loaded).
    std::vector<MaterialPtr> loadedVariants;
    bool drawerOpen = false;
    bool drawerMoving = false;
    // On after the first ToggleOrReload: clicks show and hide items one by one.
    bool freeMode = false;

    // --- renderer caches
    std::array<engine::Ref<engine::Renderer>, NamedRendererCount> namedRenderers;
    // The skin's renderers: every renderer under the layout's members (the accent member aside)
    // and under the replacement figures and pose groups it uses; the accent's under member 9 and
    // the replacement figures' heads.
    std::vector<engine::Ref<engine::Renderer>> firstLayoutRenderers;
    std::vector<engine::Ref<engine::Renderer>> firstLayoutAccentRenderers;
    std::vector<engine::Ref<engine::Renderer>> secondLayoutRenderers;
    std::vector<engine::Ref<engine::Renderer>> secondLayoutAccentRenderers;
    std::unordered_map<const engine::GameObject*, std::vector<engine::Ref<engine::Renderer>>> rendererCache;

    void Start() override;
    void Update() override { AnimateDrawer(); }

    // --- slots (the click and its rules)
    // Wears the item in every slot it belongs to, evicting what was there, or takes it off when
    // a slot it belongs to already holds it. An item without a main part is refused with a warning.
    void OnItemClicked(const ItemPtr& item);
    // Empties every slot that holds the item and refreshes the figure; its parts stay as they are.
    void ClearItem(const ItemPtr& item);
    // Hides the first layout's members that the second layout does not use (second layout only).
    void ResetForSecondLayout();
    // The first call turns free mode on (and hides freeModeObject); the second starts the scene afresh.
    void ToggleOrReload();
    void ReloadScene();
    // Slot 0's main part or its alternate, by the slot-5 item's rule.
    void ApplySlot0Alternate();

    // --- the figure
    void RefreshFigure();
    // RefreshFigure, then hides what worn items cover; may take the slot-4 item off.
    void ApplyHiddenParts();
    void ApplyMaterials();
    void CacheFigureRenderers();
    void SetItemMaterial(const ItemPtr& item, const MaterialPtr& material);
    // SetItemMaterial on the items of slots 0 … 14, 16 and 18 … 21.
    void SetMaterialOnItems(const MaterialPtr& material);
    // The renderers on the object and below it, inactive ones included; cached per object until
    // one of them is destroyed.
    const std::vector<engine::Ref<engine::Renderer>>& GetItemRenderers(engine::GameObject* object);
    void SetFirstLayoutFigureMaterial(const MaterialPtr& material);
    void SetSecondLayoutFigureMaterial(const MaterialPtr& material);
    static void SetRendererMaterial(engine::Renderer* renderer, const MaterialPtr& material);
    // The renderer of the first scene object of that name (inactive ones included) that has one.
    static engine::Renderer* FindSceneRenderer(std::string_view name);
    void SetLinkedRendererMaterial(const MaterialPtr& material);
    void ApplySpecialRendererDefaults();
    static bool HasRegistryBit(const ItemPtr& item, int bit);
    // Order 1, 2 or 3.
    static bool HasLowOrder(const ItemPtr& item);
    static bool HasSameOrder(const ItemPtr& item, std::string_view id);
    static bool HasId(const ItemPtr& item, std::string_view id);

    // --- detail pages and variants
    // Page index shown, every other hidden (an index outside 0 … 11 hides all).
    void ShowDetailPage(int index);
    // Page index shown and pages 1 … lastHidden hidden; the rest keep their state.
    void ShowDetailPage(int index, int lastHidden);
    void ShowRoutedDetailPage();
    void LoadVariants();
    MaterialPtr GetVariant(int n);
    // Chooses variant n for the skin (markers and preview follow); false with a warning when it
    // has no material.
    bool SelectVariant(int n);
    // SelectVariant, then the skin goes onto the figure.
    void ChooseVariant(int n);
    void ChooseVariantByPosition(int position) { ChooseVariant(position + 1); }
    void ToggleDrawer();
    void CloseDrawer();
    void AnimateDrawer();
    void RefreshVariantMarkers();
    void ApplyVariantToPreview();
    // The material name of variant n.
    std::string VariantName(int n) const;

    // The figure member of the layout in use; none outside the layout's range.
    engine::GameObject* Member(int index) const;
    std::string TypeName() const override { return "ItemSlotComposer"; }

private:
    enum class SlotKind { Plain, Main, TwoLook, TwoLookSecond, Alternate, AlternatePair, Switch, Reduced, AlternateLook };
    static SlotKind KindOf(int slot);
    void TakeOff(int slot, const ItemPtr& item);
    void Evict(int slot, const ItemPtr& occupant);
    void Place(int slot, const ItemPtr& item);
    void SwitchFigureForMain(const ItemPtr& item);
    void MainPlacementEffects(const ItemPtr& item);
    void MainTakeOff(const ItemPtr& item);
    void Slot12Switch(const ItemPtr& slot11);
    void Slot12Revert();
    void ShowSlot12Look(const ItemPtr& item);
    void ShowSlot5Look(const ItemPtr& item, bool alternate);
    bool Slot11HasRule4() const;
    bool PairException(const ItemPtr& a, const ItemPtr& b) const;
    void ShowMember(int index, bool on);
    int MemberCount() const { return useSecondLayout ? SecondLayoutMembers : FirstLayoutMembers; }
    void ClearSlotsAndRefresh(const ItemPtr& item);
};

} // namespace mireholt
