// The figure side of the composer: which members, replacement figures and pose groups show,
// what worn items cover, and the materials.
#include "engine/core/World.h"
#include "preview/CatalogueNames.h"
#include "preview/CategoryRegistry.h"
#include "preview/ItemSlotComposer.h"

namespace mireholt {
namespace {

using ItemPtr = ItemSlotComposer::ItemPtr;
using GameObjectRef = ItemSlotComposer::GameObjectRef;

bool Rule(const ItemPtr& item, int k) { return item && item->ruleFlag[static_cast<size_t>(k)]; }
void SetActive(const GameObjectRef& g, bool on) {
    if (g) g->SetActive(on);
}

// The slots whose items hide figure parts and bring materials: all but 15, 17 and 22.
constexpr std::array<int, 20> kCoveringSlots = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 19, 20, 21};

// The pose group (1 … 4) of the slot-22 item, 0 for none.
int ComboOf(const ItemPtr& item) {
    if (!item) return 0;
    // Group g is stored at index g - 1: the first id gives 1, which leaves 0 free to mean none.
    for (size_t g = 0; g < CatalogueNames::GroupDIds.size(); ++g)
        if (item->id == CatalogueNames::GroupDIds[g]) return static_cast<int>(g) + 1;
    return 0;
}

} // namespace

bool ItemSlotComposer::HasRegistryBit(const ItemPtr& item, int bit) { return item && CategoryRegistry::HasFlags(item.get(), bit); }

bool ItemSlotComposer::HasLowOrder(const ItemPtr& item) {
    const int order = item ? CategoryRegistry::GetOrder(item.get()) : 0;
    return order >= 1 && order <= 3;
}

bool ItemSlotComposer::HasSameOrder(const ItemPtr& item, std::string_view id) {
    return item && CategoryRegistry::GetOrder(item.get()) == CategoryRegistry::GetOrder(id);
}

bool ItemSlotComposer::HasId(const ItemPtr& item, std::string_view id) { return item && item->id == id; }

// Pose groups and replacement figures off; the layout's figure on, with the main item's member
// pair, the hat's alternates, then an order set or a pose group in the figure's place; last the
// members that cape, face and hat items take away, and the renderers some items keep plain.
void ItemSlotComposer::RefreshFigure() {
    // A pose group left on by an earlier slot-22 item would otherwise stay beside the figure.
    for (auto& group : comboGroups)
        for (auto& m : group) SetActive(m, false);
    for (auto& set : orderSets)
        for (int m : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13}) SetActive(set[static_cast<size_t>(m)], false);

    const int count = MemberCount();
    for (int m = 0; m < count; ++m) {
        // Member 3 starts off as the alternate of 2. The higher members, from 11 in the first
        // layout and 13 in the second, are the tail pair and the shaded forms, which later steps
        // turn on.
        const bool shown = useSecondLayout ? (m <= 12 && m != 3) : (m <= 10 && m != 3);
        ShowMember(m, shown);
    }
    const bool mainAlternate = Rule(slots[0], 1);
    if (mainAlternate) {
        ShowMember(2, false);
        ShowMember(3, true);
    }

    // Shaded members under the hat (with slot 11 empty both layouts show the plain ones).
    const int firstAlternate = useSecondLayout ? 15 : 13;
    const bool shaded = Rule(slots[11], 4);
    // In the first layout 13, 14 and 15 replace 0, 6 and 7; in the second 15, 16 and 17 do.
    for (int k = 0; k < 3; ++k) ShowMember(firstAlternate + k, shaded);
    for (int m : {0, 6, 7}) ShowMember(m, !shaded);

    const int order = slots[4] ? CategoryRegistry::GetOrder(slots[4].get()) : 0;
    // An order-4 item uses set 3. Orders outside 1 to 4, or a slot-22 item with registry bit 16,
    // choose no set.
    if (order >= 1 && order <= OrderSetCount && !HasRegistryBit(slots[22], 16)) {
        auto& set = orderSets[static_cast<size_t>(order - 1)];
        for (int m : {0, 1, 2, 4, 5, 6, 7, 8}) SetActive(set[static_cast<size_t>(m)], true);
        if (mainAlternate) {
            SetActive(set[2], false);
            SetActive(set[3], true);
        }
        const bool tailAlternate = Rule(slots[13], 2);
        SetActive(set[0], !tailAlternate);
        SetActive(set[9], tailAlternate);
        if (slots[11]) {
            for (int m : {11, 12, 13}) SetActive(set[static_cast<size_t>(m)], shaded);
            for (int m : {0, 5, 6}) SetActive(set[static_cast<size_t>(m)], !shaded);
        }
        // This comes last because the steps above turned members on; the set now stands in for all
        // of them.
        for (int m = 0; m < count; ++m) ShowMember(m, false);
    }

    if (const int combo = ComboOf(slots[22])) {
        auto& group = comboGroups[static_cast<size_t>(combo - 1)];
        // The second layout's half of a group starts at 5, so the main item's alternate swaps 6
        // for 7 there and 1 for 2 in the first.
        const int base = useSecondLayout ? 5 : 0;
        for (int m : {0, 1, 3, 4}) SetActive(group[static_cast<size_t>(base + m)], true);
        if (mainAlternate) {
            SetActive(group[static_cast<size_t>(base + 1)], false);
            SetActive(group[static_cast<size_t>(base + 2)], true);
        }
        for (int m = 0; m < count; ++m) ShowMember(m, false);
    }

    // These hides follow the general switching on above, which would otherwise undo them.
    if (useSecondLayout && slots[5]) ShowMember(12, false);
    if (HasRegistryBit(slots[14], 1)) ShowMember(9, false);
    if (HasId(slots[11], CatalogueNames::AccentHideId)) ShowMember(9, false);
    ApplySpecialRendererDefaults();
}

// The figure afresh; then every figure part a worn item covers is hidden (slot 18's item alone
// decides the ninth group), the slot-13 pair and the hat's alternates are settled, and in the
// first layout a hand item that cannot be worn with what covers the arms or hands comes off.
void ItemSlotComposer::ApplyHiddenParts() {
    // The refresh turns members back on, so parts covered by an item since removed return; the
    // group steps below then only hide.
    RefreshFigure();
    std::array<bool, CatalogItem::BaseGroupCount> hides{};
    for (int slot : kCoveringSlots)
        if (const ItemPtr& item = slots[static_cast<size_t>(slot)])
            for (int k = 0; k < 8; ++k) hides[static_cast<size_t>(k)] = hides[static_cast<size_t>(k)] || item->hidesBase[static_cast<size_t>(k)];
    hides[8] = slots[18] && slots[18]->hidesBase[8];

    const bool second = useSecondLayout;
    // All four sets are treated alike, since hiding a member of a set that is off changes nothing
    // visible.
    auto hideOrder = [this](std::initializer_list<int> members) {
        for (auto& set : orderSets)
            for (int m : members) SetActive(set[static_cast<size_t>(m)], false);
    };
    // Member numbers are given for the first layout; 1 becomes 6 in the second.
    auto hideCombo = [this, second](std::initializer_list<int> members) {
        for (auto& group : comboGroups)
            for (int m : members) SetActive(group[static_cast<size_t>(m + (second ? 5 : 0))], false);
    };
    if (hides[0]) {
        ShowMember(0, false);
        ShowMember(second ? 15 : 13, false);
        hideOrder({0, 11});
    }
    if (hides[1]) {
        ShowMember(1, false);
        hideOrder({1});
        hideCombo({0});
    }
    if (hides[2]) {
        ShowMember(2, false);
        ShowMember(3, false);
        hideOrder({2, 3});
        hideCombo({1, 2});
    }
    if (hides[3]) {
        ShowMember(4, false);
        hideOrder({4});
        hideCombo({3});
    }
    if (hides[4]) {
        ShowMember(5, false);
        hideCombo({4});
    }
    if (hides[5]) ShowMember(8, false);
    if (hides[6])
        for (int m : {6, 7, second ? 16 : 14, second ? 17 : 15}) ShowMember(m, false);
    if (hides[7]) {
        if (second) {
            ShowMember(11, false);
            ShowMember(12, false);
        } else {
            ShowMember(10, false);
        }
    }
    if (hides[8]) {
        ShowMember(9, false);
        hideOrder({8});
    }

    // The tail pair.
    const int pair = second ? 13 : 11;
    const ItemPtr& tail = slots[13];
    const bool replaced = HasRegistryBit(slots[4], 4);
    if (!tail) {
        ShowMember(pair, false);
        ShowMember(pair + 1, false);
    } else if (Rule(tail, 2) || Rule(tail, 3)) {
        // With registry bit 4 on the hand item the pair stays off, as RefreshFigure left it. A
        // slot-13 item with both rules counts as rule 2.
        if (!replaced) {
            const bool first = Rule(tail, 2);
            ShowMember(pair, first);
            ShowMember(pair + 1, !first);
        }
    } else {
        ShowMember(pair, false);
        ShowMember(pair + 1, false);
    }

    if (!second && replaced && (hides[1] || hides[4])) {
        // A copy keeps the item alive and comparable while ClearItem resets slot 4.
        const ItemPtr hand = slots[4];
        if (hand->part[0]) hand->part[0]->SetActive(false);
        // ClearItem calls this method again. Slot 4 is empty by then, so the inner run does not
        // reach this branch and the recursion ends after one level; the outer run then goes on
        // with the hides it gathered before.
        ClearItem(hand);
    }

    const int alternates = second ? 15 : 13;
    if (Rule(slots[11], 4)) {
        // Slot 4 is asked again, since the step above may just have emptied it and replaced would
        // be out of date.
        if (!HasRegistryBit(slots[4], 4))
            for (int k = 0; k < 3; ++k) ShowMember(alternates + k, true);
        // Rule 2 or 3 in slot 13 takes just the first of the three away: in the first layout 13
        // goes off, while this step leaves 14 and 15 alone.
        if (Rule(slots[13], 2) || Rule(slots[13], 3)) ShowMember(alternates, false);
        const int combo = ComboOf(slots[22]);
        if (combo == 1 || combo == 2)
            for (int k = 0; k < 3; ++k) ShowMember(alternates + k, false);
    } else {
        ShowMember(alternates + 1, false);
        ShowMember(alternates + 2, false);
    }
    // The group was hidden once already, but the rule 4 branch may since have turned these two on
    // again.
    if (hides[6]) {
        ShowMember(alternates + 1, false);
        ShowMember(alternates + 2, false);
    }
}

// The skin on the figure, then the worn items' materials over it: the last item bringing each
// of the three materials wins.
void ItemSlotComposer::ApplyMaterials() {
    std::array<MaterialPtr, CatalogItem::MaterialCount> collected;
    // A later slot overwrites an earlier one per material: if slots 3 and 12 both bring material
    // 0, slot 12's stays. A null material leaves the earlier one in place.
    for (int slot : kCoveringSlots)
        if (const ItemPtr& item = slots[static_cast<size_t>(slot)])
            for (int k = 0; k < CatalogItem::MaterialCount; ++k)
                if (MaterialPtr m = item->GetMaterial(k)) collected[static_cast<size_t>(k)] = std::move(m);

    const MaterialPtr skin = currentVariantMaterial ? currentVariantMaterial : defaultMaterial;
    auto setFigure = [this](const MaterialPtr& m) {
        if (useSecondLayout)
            SetSecondLayoutFigureMaterial(m);
        else
            SetFirstLayoutFigureMaterial(m);
    };
    const auto& accents = useSecondLayout ? secondLayoutAccentRenderers : firstLayoutAccentRenderers;
    auto setAccent = [&accents](const MaterialPtr& m) {
        for (const auto& r : accents) SetRendererMaterial(r.get(), m);
    };
    const bool linked = HasRegistryBit(slots[14], 2);
    // Later calls paint over earlier ones, so the order is the priority. With all three materials
    // present, items that use their own material end with 0 and both figure and accent with 2;
    // with 0 and 1 alone, the figure has 0 and the accent 1.
    setFigure(skin);
    setAccent(skin);
    if (linked) SetLinkedRendererMaterial(defaultMaterial);
    // Items go back to the default first, so a material brought by an item since removed does not
    // linger.
    SetMaterialOnItems(defaultMaterial);
    if (collected[0]) {
        setFigure(collected[0]);
        SetMaterialOnItems(collected[0]);
    }
    if (collected[1]) setAccent(collected[1]);
    if (collected[2]) {
        setAccent(collected[2]);
        setFigure(collected[2]);
        if (linked) SetLinkedRendererMaterial(collected[2]);
    }
}

void ItemSlotComposer::SetItemMaterial(const ItemPtr& item, const MaterialPtr& material) {
    if (!item) return;
    item->ResolveParts();
    engine::GameObject* main = item->part[0].get();
    if (!main) return;
    // An item without the flag gets the default whatever is passed, so a collected material
    // reaches flagged items alone.
    const MaterialPtr& use = item->usesOwnMaterial ? material : defaultMaterial;
    for (const auto& r : GetItemRenderers(main)) SetRendererMaterial(r.get(), use);
}

void ItemSlotComposer::SetMaterialOnItems(const MaterialPtr& material) {
    for (int slot : kCoveringSlots) SetItemMaterial(slots[static_cast<size_t>(slot)], material);
}

const std::vector<engine::Ref<engine::Renderer>>& ItemSlotComposer::GetItemRenderers(engine::GameObject* object) {
    static const std::vector<engine::Ref<engine::Renderer>> none;
    if (!object) return none;
    auto it = rendererCache.find(object);
    if (it != rendererCache.end()) {
        bool missing = false;
        // One destroyed renderer makes the whole entry stale. Renderers added later go unnoticed
        // while the cached ones live.
        for (const auto& r : it->second) missing = missing || !r;
        if (!missing) return it->second;
    }
    std::vector<engine::Ref<engine::Renderer>> found;
    for (engine::Renderer* r : object->GetComponentsInChildren<engine::Renderer>(true)) found.emplace_back(r);
    auto& slot = rendererCache[object];
    slot = std::move(found);
    return slot;
}

// Members are made of several pieces, and the replacement figures and pose groups stand in for
// the figure: all of them wear the skin.
void ItemSlotComposer::CacheFigureRenderers() {
    using Renderers = std::vector<engine::Ref<engine::Renderer>>;
    auto add = [](Renderers& out, const GameObjectRef& g) {
        if (g)
            for (engine::Renderer* r : g->GetComponentsInChildren<engine::Renderer>(true)) out.emplace_back(r);
    };
    auto fill = [&](Renderers& skin, Renderers& accent, const auto& figure, int comboBase) {
        skin.clear();
        accent.clear();
        for (size_t m = 0; m < figure.size(); ++m) add(m == 9 ? accent : skin, figure[m]);
        // Replacement sets serve both layouts, so their renderers go into both lists; pose groups
        // are split by layout, 0 to 4 and 5 to 9.
        for (const auto& set : orderSets)
            for (size_t m = 0; m < set.size(); ++m) add(m == 8 ? accent : skin, set[m]);
        for (const auto& group : comboGroups)
            for (int m = comboBase; m < comboBase + 5; ++m) add(skin, group[static_cast<size_t>(m)]);
    };
    // ApplyMaterials paints through these lists, so a figure object assigned later keeps its
    // material until this runs again.
    fill(firstLayoutRenderers, firstLayoutAccentRenderers, firstLayoutFigure, 0);
    fill(secondLayoutRenderers, secondLayoutAccentRenderers, secondLayoutFigure, 5);
}

void ItemSlotComposer::SetFirstLayoutFigureMaterial(const MaterialPtr& material) {
    for (const auto& r : firstLayoutRenderers) SetRendererMaterial(r.get(), material);
}

void ItemSlotComposer::SetSecondLayoutFigureMaterial(const MaterialPtr& material) {
    for (const auto& r : secondLayoutRenderers) SetRendererMaterial(r.get(), material);
}

void ItemSlotComposer::SetRendererMaterial(engine::Renderer* renderer, const MaterialPtr& material) {
    // The comparison skips needless assignments, which matters as ApplyMaterials may paint one
    // renderer several times.
    if (renderer && renderer->sharedMaterial() != material) renderer->SetSharedMaterial(material);
}

engine::Renderer* ItemSlotComposer::FindSceneRenderer(std::string_view name) {
    engine::Renderer* found = nullptr;
    engine::World::Get().ForEachGameObject([&](engine::GameObject* g) {
        // A match without a renderer leaves found null, so the search goes on to the next object
        // of that name.
        if (found || g->name() != name || g->isTemplate() || !g->scene().IsValid()) return;
        found = g->GetComponent<engine::Renderer>();
    });
    return found;
}

void ItemSlotComposer::SetLinkedRendererMaterial(const MaterialPtr& material) {
    for (size_t i : {size_t{5}, size_t{6}}) {
        // The lookup is kept and repeated only while the entry is empty or its renderer destroyed;
        // a name that is not found costs a scene walk each time.
        if (!namedRenderers[i]) namedRenderers[i] = FindSceneRenderer(NamedRendererNames[i]);
        SetRendererMaterial(namedRenderers[i].get(), material);
    }
}

void ItemSlotComposer::ApplySpecialRendererDefaults() {
    auto apply = [this](size_t i) {
        if (!namedRenderers[i]) namedRenderers[i] = FindSceneRenderer(NamedRendererNames[i]);
        SetRendererMaterial(namedRenderers[i].get(), defaultMaterial);
    };
    if (HasId(slots[14], CatalogueNames::SpecialSlot14IdA)) {
        apply(0);
    } else if (HasId(slots[14], CatalogueNames::PairIdB)) {
        for (size_t i : {size_t{1}, size_t{2}, size_t{3}}) apply(i);
    }
    // Tested apart from slot 14, so both slots can reset their renderers in one refresh.
    if (HasId(slots[20], CatalogueNames::SpecialSlot20Id)) apply(4);
}

} // namespace mireholt
