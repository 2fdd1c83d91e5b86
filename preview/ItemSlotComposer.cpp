/*
 * Turns a click on a catalogue item into changes of the worn slots and of the item parts that are
 * visible. The slot's kind picks the rules that TakeOff, Evict and Place follow; the figure,
 * detail page and materials are then worked out again from the slots. State is held in two places:
 * the slots say what is worn, while the active flags of the parts say which look shows, and
 * several methods read those flags back. In free mode most slots are emptied after an item is
 * placed, so visibility has to stand in for them.
 */
#include "preview/ItemSlotComposer.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "preview/CatalogueNames.h"

namespace mireholt {
namespace {

using ItemPtr = ItemSlotComposer::ItemPtr;

engine::GameObject* PartOf(const ItemPtr& item, int k) { return item ? item->part[static_cast<size_t>(k)].get() : nullptr; }
bool Has(const ItemPtr& item, int k) { return PartOf(item, k) != nullptr; }
bool IsActive(const ItemPtr& item, int k) {
    engine::GameObject* p = PartOf(item, k);
    return p && p->activeSelf();
}
// Parts that are missing are skipped: the catalogue may leave any of them out.
void Show(const ItemPtr& item, int k) {
    if (engine::GameObject* p = PartOf(item, k)) p->SetActive(true);
}
void Hide(const ItemPtr& item, int k) {
    if (engine::GameObject* p = PartOf(item, k)) p->SetActive(false);
}
bool Rule(const ItemPtr& item, int k) { return item && item->ruleFlag[static_cast<size_t>(k)]; }

// The order slots are visited in: 19 comes before 16.
constexpr std::array<int, ItemSlotComposer::SlotCount> kVisitOrder = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                                      12, 13, 14, 15, 19, 16, 17, 18, 20, 21, 22};

} // namespace

ItemSlotComposer::SlotKind ItemSlotComposer::KindOf(int slot) {
    switch (slot) {
    case 0: return SlotKind::Main;
    case 4: return SlotKind::TwoLook;
    case 5: return SlotKind::TwoLookSecond;
    case 10:
    case 17: return SlotKind::Alternate;
    case 13:
    case 15:
    case 16:
    case 18:
    case 19:
    case 20: return SlotKind::AlternatePair;
    case 11: return SlotKind::Switch;
    case 12: return SlotKind::Reduced;
    case 14: return SlotKind::AlternateLook;
    default: return SlotKind::Plain;
    }
}

engine::GameObject* ItemSlotComposer::Member(int index) const {
    // The range follows the layout: index 16 is no member in the first layout (16 members) but a
    // valid one in the second (18).
    if (index < 0 || index >= MemberCount()) return nullptr;
    return useSecondLayout ? secondLayoutFigure[static_cast<size_t>(index)].get()
                           : firstLayoutFigure[static_cast<size_t>(index)].get();
}

void ItemSlotComposer::ShowMember(int index, bool on) {
    if (engine::GameObject* m = Member(index)) m->SetActive(on);
}

bool ItemSlotComposer::Slot11HasRule4() const { return Rule(slots[11], 4); }

bool ItemSlotComposer::PairException(const ItemPtr& a, const ItemPtr& b) const {
    if (!a || !b) return false;
    // Either item may be the one worn first; two items with the same id are no pair.
    return (a->id == CatalogueNames::PairIdA && b->id == CatalogueNames::PairIdB) ||
           (a->id == CatalogueNames::PairIdB && b->id == CatalogueNames::PairIdA);
}

// One click: refresh, then either the free-mode hide, or a walk over the item's slots in visit
// order (a slot already holding it takes it off everywhere and ends the click; otherwise the
// occupant is evicted and the item placed), then free mode forgets the slots, and the figure,
// the covered parts, the detail page, the slot-0 alternate and the materials follow.
void ItemSlotComposer::OnItemClicked(const ItemPtr& item) {
    if (!item) return;
    item->ResolveParts();
    if (!Has(item, 0)) {
        engine::Debug::LogWarning(std::string(NoMainPartWarning) + item->id, this);
        return;
    }
    RefreshFigure();
    ShowDetailPage(0, 4);
    // Free mode emptied most slots after the item was placed, so the part's visibility stands in
    // for being worn.
    if (freeMode && IsActive(item, 0)) {
        Hide(item, 0);
        ApplyHiddenParts();
        ShowRoutedDetailPage();
        ApplySlot0Alternate();
        ApplyMaterials();
        return;
    }
    for (int slot : kVisitOrder) {
        if (!item->inSlot[static_cast<size_t>(slot)]) continue;
        ItemPtr& held = slots[static_cast<size_t>(slot)];
        // Looks 1 and 3 are hidden here because TakeOff and Evict touch just parts 0 and 8 for
        // this slot.
        if (slot == 14 && held) {
            Hide(held, 1);
            Hide(held, 3);
        }
        // The first slot found holding the item ends the click; ClearItem frees its other slots
        // and brings the figure up to date before the return.
        if (held == item) {
            TakeOff(slot, item);
            held.reset();
            ClearItem(item);
            return;
        }
        if (slot == 0) SwitchFigureForMain(item);
        if (held) {
            // A paired occupant stays visible and keeps its other slots, though Place still hands
            // this slot to the new item.
            const bool keep = (KindOf(slot) == SlotKind::AlternatePair) && PairException(held, item);
            if (!keep) {
                // The copy matters: ClearItem compares each slot with its argument, and a
                // reference to this slot would turn null at the first reset. An item in slots 4
                // and 5 would then stay in 5.
                const ItemPtr occupant = held;
                Evict(slot, occupant);
                ClearItem(occupant);
            }
        }
        Place(slot, item);
    }
    if (freeMode)
        for (int slot = 0; slot < SlotCount; ++slot)
            if (slot != 15 && slot != 17 && slot != 22) slots[static_cast<size_t>(slot)].reset();
    // This goes first since it can empty slot 4, and the materials are gathered from the slots
    // left filled.
    ApplyHiddenParts();
    ShowRoutedDetailPage();
    ApplySlot0Alternate();
    ApplyMaterials();
}

void ItemSlotComposer::ClearItem(const ItemPtr& item) {
    if (item)
        for (ItemPtr& s : slots)
            if (s == item) s.reset();
    ApplyHiddenParts();
    ShowRoutedDetailPage();
    ApplyMaterials();
    ApplySlot0Alternate();
}

void ItemSlotComposer::ApplySlot0Alternate() {
    const ItemPtr& main = slots[0];
    if (!main) return;
    if (Rule(slots[5], 0)) {
        Hide(main, 0);
        Show(main, 7);
    } else {
        Show(main, 0);
        Hide(main, 7);
    }
}

// --- per slot kind

void ItemSlotComposer::TakeOff(int slot, const ItemPtr& item) {
    // Apart from the main slot, TakeOff changes parts and leaves emptying the slot to the caller.
    switch (KindOf(slot)) {
    case SlotKind::Plain: Hide(item, 0); break;
    case SlotKind::Alternate:
    case SlotKind::AlternatePair:
    case SlotKind::AlternateLook:
        Hide(item, 0);
        Hide(item, 8);
        break;
    case SlotKind::Main: MainTakeOff(item); break;
    case SlotKind::TwoLook:
        // The plain look is put back because Place does not show part 1 itself when slot 0 lacks
        // rule 1.
        if (IsActive(item, 2)) {
            Hide(item, 2);
            Show(item, 1);
        }
        Hide(item, 0);
        break;
    case SlotKind::TwoLookSecond:
        if (Has(item, 1)) {
            // The second layout's pair 3 and 4 counts only when both exist; an item with parts 1,
            // 2 and 3 is reset through 2 and 1.
            if (useSecondLayout && Has(item, 3) && Has(item, 4)) {
                if (IsActive(item, 4)) {
                    Hide(item, 4);
                    Show(item, 3);
                }
            } else if (IsActive(item, 2)) {
                Hide(item, 2);
                Show(item, 1);
            }
        }
        Hide(item, 0);
        break;
    case SlotKind::Switch:
        // Slot 12 gets its full look back, as nothing in slot 11 reduces it any more.
        Slot12Revert();
        Hide(item, 0);
        break;
    case SlotKind::Reduced:
        for (int k : {1, 5, 3, 6, 0}) Hide(item, k);
        break;
    }
}

// Evict relies on a new item following in the slot: slot 12's look is not reverted, and the looks
// that depend on the main item are left alone, since Place settles both.
void ItemSlotComposer::Evict(int slot, const ItemPtr& occupant) {
    switch (KindOf(slot)) {
    case SlotKind::Plain:
    case SlotKind::Switch: Hide(occupant, 0); break;
    case SlotKind::Alternate:
    case SlotKind::AlternatePair:
    case SlotKind::AlternateLook:
        Hide(occupant, 0);
        Hide(occupant, 8);
        break;
    case SlotKind::Main:
        Hide(occupant, 0);
        Hide(occupant, 7);
        break;
    case SlotKind::TwoLook:
        if (IsActive(occupant, 2)) {
            Hide(occupant, 2);
            Show(occupant, 1);
        }
        Hide(occupant, 0);
        break;
    case SlotKind::TwoLookSecond:
        for (int k : {1, 2, 3, 4, 0}) Hide(occupant, k);
        break;
    case SlotKind::Reduced:
        for (int k : {1, 5, 3, 6, 0}) Hide(occupant, k);
        break;
    }
}

void ItemSlotComposer::Place(int slot, const ItemPtr& item) {
    ItemPtr& held = slots[static_cast<size_t>(slot)];
    switch (KindOf(slot)) {
    case SlotKind::Plain:
        Show(item, 0);
        held = item;
        break;
    case SlotKind::Alternate:
    case SlotKind::AlternatePair:
        // Slots 13 and up are visited after 11, so an item that fills both is judged by its own
        // rule 4.
        if (Slot11HasRule4() && Has(item, 8))
            Show(item, 8);
        else
            Show(item, 0);
        held = item;
        break;
    case SlotKind::AlternateLook: {
        // Look 3 is the second layout's form and look 1 the fallback; an item without part 3 shows
        // 1 in both layouts.
        const int look = useSecondLayout && Has(item, 3) ? 3 : 1;
        Show(item, 0);
        Show(item, look);
        if (Slot11HasRule4() && Has(item, 8)) {
            Show(item, 8);
            Hide(item, 0);
            Show(item, look);
        } else {
            Hide(item, 8);
        }
        held = item;
        break;
    }
    case SlotKind::Main:
        Show(item, 0);
        held = item;
        MainPlacementEffects(item);
        break;
    case SlotKind::TwoLook:
        Show(item, 0);
        // Slot 0 is visited before 4, so an item that fills both is judged by its own rule 1.
        if (Rule(slots[0], 1)) {
            Hide(item, 1);
            Show(item, 2);
        }
        held = item;
        break;
    case SlotKind::TwoLookSecond:
        // ShowSlot5Look turns a look on but none off, so the plain one is hidden first.
        Hide(item, 1);
        Show(item, 0);
        ShowSlot5Look(item, Rule(slots[0], 1));
        held = item;
        break;
    case SlotKind::Switch:
        // Slot 11 does not hold the new item yet, so it is passed in; a slot-12 item placed later
        // reads the slot itself.
        if (slots[12]) Slot12Switch(item);
        Show(item, 0);
        held = item;
        break;
    case SlotKind::Reduced:
        Hide(item, 1);
        ShowSlot12Look(item);
        Show(item, 0);
        held = item;
        break;
    }
}

// Slot 5's plain or alternate look, falling back to the plain look part where the item has no
// alternate.
void ItemSlotComposer::ShowSlot5Look(const ItemPtr& item, bool alternate) {
    if (useSecondLayout && Has(item, 3)) {
        // In the second layout an item with parts 3 and 4 shows 4 for the alternate; one with 1
        // and 2 alone shows 2.
        Show(item, alternate && Has(item, 4) ? 4 : 3);
    } else {
        Show(item, alternate && Has(item, 2) ? 2 : 1);
    }
}

// --- the main slot

void ItemSlotComposer::SwitchFigureForMain(const ItemPtr& item) {
    engine::GameObject* plain = Member(2);
    engine::GameObject* alternate = Member(3);
    if (Rule(item, 1)) {
        if (alternate && !alternate->activeSelf()) {
            alternate->SetActive(true);
            if (plain) plain->SetActive(false);
        }
    } else if (plain && !plain->activeSelf()) {
        plain->SetActive(true);
        if (alternate) alternate->SetActive(false);
    }
}

void ItemSlotComposer::MainPlacementEffects(const ItemPtr& item) {
    if (Rule(slots[5], 0) && Has(item, 7)) {
        Show(item, 7);
        Hide(item, 0);
    }
    const bool alternate = Rule(item, 1);
    if (const ItemPtr& hand = slots[4]) {
        if (alternate && !IsActive(hand, 2)) {
            Hide(hand, 1);
            Show(hand, 2);
        } else if (!alternate && !IsActive(hand, 1)) {
            Show(hand, 1);
            Hide(hand, 2);
        }
    }
    // Capes lacking an alternate keep their look: in the second layout one with part 3 but neither
    // 4 nor 2 passes through unchanged when the main item asks for the alternate.
    if (const ItemPtr& cape = slots[5]) {
        if (!useSecondLayout) {
            if (!alternate) {
                Show(cape, 1);
                Hide(cape, 2);
            } else if (Has(cape, 2)) {
                Hide(cape, 1);
                Show(cape, 2);
            }
        } else if (!alternate) {
            if (Has(cape, 3)) {
                Show(cape, 3);
                Hide(cape, 4);
            } else {
                Show(cape, 1);
                Hide(cape, 2);
            }
        } else if (Has(cape, 4)) {
            Hide(cape, 3);
            Show(cape, 4);
        } else if (Has(cape, 2)) {
            Hide(cape, 1);
            Show(cape, 2);
        }
    }
}

void ItemSlotComposer::MainTakeOff(const ItemPtr& item) {
    Hide(item, 0);
    Hide(item, 7);
    slots[0].reset();
    engine::GameObject* alternate = Member(3);
    // Member 3 being on, not the item's rule, decides whether the figure and cape go back to
    // plain.
    if (alternate && alternate->activeSelf()) {
        alternate->SetActive(false);
        ShowMember(2, true);
        if (const ItemPtr& cape = slots[5]) {
            if (useSecondLayout) {
                if (Has(cape, 4))
                    Hide(cape, 4);
                else
                    Hide(cape, 2);
                if (Has(cape, 3))
                    Show(cape, 3);
                else
                    Show(cape, 1);
            } else {
                Hide(cape, 2);
                Show(cape, 1);
            }
        }
    }
    if (const ItemPtr& hand = slots[4]; Has(hand, 2)) {
        Hide(hand, 2);
        Show(hand, 1);
    }
}

// --- slot 12's looks, switched by the slot-11 item

void ItemSlotComposer::Slot12Switch(const ItemPtr& slot11) {
    const ItemPtr& hair = slots[12];
    const bool keepPlain = Rule(slot11, 5);
    // Each layout has its own pair, 3 and 6 or 1 and 5; a second-layout item without part 6 uses
    // the latter, and one with neither reduced part is left unchanged.
    if (useSecondLayout && Has(hair, 6)) {
        if (keepPlain) {
            Hide(hair, 6);
            Show(hair, 3);
        } else {
            Show(hair, 6);
            Hide(hair, 3);
        }
    } else if (Has(hair, 5)) {
        if (keepPlain) {
            Hide(hair, 5);
            Show(hair, 1);
        } else {
            Show(hair, 5);
            Hide(hair, 1);
        }
    }
}

void ItemSlotComposer::Slot12Revert() {
    const ItemPtr& hair = slots[12];
    if (!hair) return;
    if (useSecondLayout && Has(hair, 6)) {
        Hide(hair, 6);
        Show(hair, 3);
    } else if (Has(hair, 5)) {
        Hide(hair, 5);
        Show(hair, 1);
    } else if (!useSecondLayout) {
        Show(hair, 1);
    }
}

void ItemSlotComposer::ShowSlot12Look(const ItemPtr& item) {
    const ItemPtr& hat = slots[11];
    // Rule 5 on the slot-11 item means no reduction: with parts 1 and 5 in the first layout, part
    // 1 shows with the rule and 5 without it.
    const bool reduce = hat && !Rule(hat, 5);
    if (!useSecondLayout) {
        Show(item, reduce && Has(item, 5) ? 5 : 1);
        return;
    }
    const int plain = Has(item, 3) ? 3 : 1;
    if (!hat) {
        Show(item, plain);
    } else if (Has(item, 6)) {
        Show(item, reduce ? 6 : plain);
    } else if (Has(item, 5)) {
        Show(item, reduce ? 5 : 1);
    } else {
        Show(item, plain);
    }
}

// --- layout, free mode, reload

void ItemSlotComposer::ResetForSecondLayout() {
    if (!useSecondLayout) return;
    // ShowMember reaches just the layout in use, so the other figure is switched off through its
    // own array.
    for (int m : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10})
        if (auto& g = firstLayoutFigure[static_cast<size_t>(m)]) g->SetActive(false);
}

void ItemSlotComposer::ToggleOrReload() {
    const bool wasOn = freeMode;
    freeMode = !freeMode;
    if (!wasOn) {
        if (freeModeObject) freeModeObject->SetActive(false);
    } else {
        ReloadScene();
    }
}

void ItemSlotComposer::ReloadScene() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex()); }

} // namespace mireholt
