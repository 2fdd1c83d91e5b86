/*
 * Builds the hotbar's object tree under the safe area and returns its component. The root stays
 * inactive while the strip, the slots and the corner buttons are made, and is switched on only
 * when the tree is complete. The component is added before its children because they take their
 * sizes and offsets from its fields, and each slot's view is given a pointer back to it.
 */
#include "scenes/HotbarUi.h"

#include <string>

#include "editor_ui/Hotbar.h"
#include "editor_ui/HotbarSlotView.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"
#include "scenes/MenuWidgets.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::RectTransform;
using W = MenuWidgets;

const Color kStrip(0.06f, 0.07f, 0.09f, 0.85f);
const Color kSlot(0.16f, 0.19f, 0.25f, 0.95f);

// A corner button: a glyph on a plain button, its label returned.
engine::Button* CornerButton(const std::string& name, engine::Transform* parent, float width, engine::TMP_Text*& label) {
    RectTransform* rt = W::Rect(name, parent, {1, 1}, {1, 1}, {1, 1}, {}, {width, width});
    engine::Button* button = W::Button(rt, "", W::ButtonStyle::Plain, 15);
    // The label is found by name, so this relies on W::Button naming its text child after the
    // button with "Label" appended. A change to that naming has to be made here too.
    label = rt->Find(name + "Label")->gameObject()->GetComponent<engine::TMP_Text>();
    return button;
}

} // namespace

Hotbar* HotbarUi::Build(RectTransform* safeArea) {
    RectTransform* root = W::Rect("Hotbar", safeArea, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {Width, 0});
    // Built inactive: the hotbar finds its parts and lays them out once it is enabled.
    root->gameObject()->SetActive(false);
    auto* hotbar = root->gameObject()->AddComponent<Hotbar>();
    // The strip grows with the rows; it takes the presses between the slots.
    RectTransform* panel = W::Rect(std::string(Hotbar::SlotPanelName), root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -hotbar->TopMargin},
                                   {0, hotbar->SlotSize});
    W::Paint(panel, kStrip, true);
    for (int i = 0; i < Hotbar::EntryCount; ++i) {
        // Names count from one and the index given to Init from zero, so HotbarSlot1 is entry 0.
        const std::string name = "HotbarSlot" + std::to_string(i + 1);
        RectTransform* slot = W::Rect(name, panel, {0, 1}, {0, 1}, {0, 1}, {}, {hotbar->SlotSize, hotbar->SlotSize});
        W::Paint(slot, kSlot, true);
        auto* icon = W::Paint(W::Fill(name + "Icon", slot, {4, 4}, {-4, -4}), Color::white());
        icon->SetPreserveAspect(true);
        RectTransform* empty = W::Fill(name + "Empty", slot);
        W::Label(empty, "+", 18, Color(1, 1, 1, 0.18f), engine::TextAlignmentOptions::Center);
        RectTransform* remove = W::Rect(name + "Remove", slot, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {16, 16});
        W::Paint(remove, Color(0.75f, 0.16f, 0.18f, 1));
        W::Label(W::Fill(name + "RemoveText", remove), "\u2715", 11, Color::white(), engine::TextAlignmentOptions::Center);
        auto* view = slot->gameObject()->AddComponent<HotbarSlotView>();
        view->Init(hotbar, i, icon, empty->gameObject(), remove->gameObject());
        remove->gameObject()->SetActive(false);
    }
    // The corner buttons sit level with the first row.
    const float inset = (hotbar->SlotSize - hotbar->ButtonWidth) / 2;
    // Half the difference in height centres the buttons on the first row: a slot of 44 and a
    // button of 30 would give an inset of 7.
    RectTransform* corner = W::Rect("HotbarButtons", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -hotbar->TopMargin - inset},
                                    {0, hotbar->ButtonWidth});
    engine::TMP_Text* label = nullptr;
    // Both calls write to the same label variable, so each result must be stored before the next
    // call replaces it.
    hotbar->RemoveModeButton = CornerButton("HotbarRemoveModeButton", corner, hotbar->ButtonWidth, label);
    hotbar->RemoveModeLabel = label;
    hotbar->ExpandButton = CornerButton("HotbarExpandButton", corner, hotbar->ButtonWidth, label);
    hotbar->ExpandLabel = label;
    root->gameObject()->SetActive(true);
    return hotbar;
}

} // namespace mireholt
