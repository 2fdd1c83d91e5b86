/*
 * Builds the custom-image panel and leaves it hidden. Build makes the frame, the scrolling list,
 * the status line and the delete confirmation, then hands the list, the status text and a row from
 * SlotTemplate to a new CustomImageImporter, which it returns. The small helpers each place one
 * kind of widget in that row. No image is read or saved here: the code creates objects, fills in
 * fields and connects the buttons that open and close the panel.
 */
#include "scenes/CustomImageUi.h"

#include <string>

#include "editor/UndoManager.h"
#include "editor_ui/CustomImageImporter.h"
#include "editor_ui/CustomImageSlot.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TMP_Dropdown.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "saves/WorldSaveController.h"
#include "scenes/MenuWidgets.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::RectTransform;
using W = MenuWidgets;

const Color kPanel(0.06f, 0.07f, 0.09f, 0.94f);
const Color kWell(0.16f, 0.19f, 0.25f, 1);
constexpr float kRowHeight = 52;
constexpr float kPicture = 44;

// Anchor and pivot sit at the parent's left middle, so `x` is the button's left edge and the
// button stays centred in height. Well and CategoryDropdown are anchored the same way, which lets
// SlotTemplate lay out a row with plain x values.
engine::Button* SmallButton(const std::string& name, engine::Transform* parent, float x, float width,
                            const std::string& caption, W::ButtonStyle style = W::ButtonStyle::Plain) {
    RectTransform* rt = W::Rect(name, parent, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {width, 28});
    return W::Button(rt, caption, style, 13);
}

// A picture well with its preview; an import button over it while it is empty.
RectTransform* Well(const std::string& name, engine::Transform* parent, float x) {
    RectTransform* rt = W::Rect(name, parent, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {kPicture, kPicture});
    W::Paint(rt, kWell, true);
    return rt;
}

engine::TMP_Dropdown* CategoryDropdown(engine::Transform* parent, float x) {
    RectTransform* rt = W::Rect("CategoryDropdown", parent, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {92, 28});
    W::Paint(rt, Color(0.227f, 0.275f, 0.357f, 1), true);
    auto* dropdown = rt->gameObject()->AddComponent<engine::TMP_Dropdown>();
    // The caption's area stops 20 units short of the right edge; the arrow takes 18 of those, 14
    // for itself and 4 as margin, so the two don't overlap.
    dropdown->SetCaptionText(W::Label(W::Fill("CategoryDropdownLabel", rt, {8, 0}, {-20, 0}), "", 13, W::Text,
                                      engine::TextAlignmentOptions::Left));
    W::Label(W::Rect("CategoryDropdownArrow", rt, {1, 0}, {1, 1}, {1, 0.5f}, {-4, 0}, {14, 0}), "\u25BC", 10, W::DimText,
             engine::TextAlignmentOptions::Center);
    std::vector<std::string> captions;
    // Options keep the order of CategoryOptions, so index i in the dropdown stands for entry i of
    // that table.
    for (const auto& option : CustomImageSlot::CategoryOptions) captions.emplace_back(option.caption);
    dropdown->AddOptions(captions);
    dropdown->SetValueWithoutNotify(0);
    return dropdown;
}

// The slot row every view is cloned from.
engine::GameObject* SlotTemplate(engine::Transform* list, UndoManager* undo) {
    // The row is as wide as the list, and its widgets follow from left to right: label 8 to 72,
    // main well 76 to 120, variant well 126 to 170, dropdown 178 to 270, Save 276 to 332, Delete
    // 336 to 398. The view is 408 wide (420 less 12), so widening one means moving those after it,
    // with 10 units to spare.
    RectTransform* row = W::Rect(std::string(CustomImageImporter::TemplateObjectName), list, {0, 1}, {1, 1}, {0.5f, 1},
                                 {}, {0, kRowHeight});
    W::Paint(row, Color(1, 1, 1, 0.03f), true);
    auto* slot = row->gameObject()->AddComponent<CustomImageSlot>();
    slot->Undo = undo;
    slot->SlotLabel = W::Label(W::Rect("SlotLabel", row, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {64, 24}), "", 13,
                               W::Text, engine::TextAlignmentOptions::Left);

    // The well's children stack in the order they are made: preview, marker, then the import
    // button. That button fills the well, so while it is active it lies over the others and takes
    // the press ahead of MainButton.
    RectTransform* main = Well("MainButton", row, 76);
    slot->MainButton = main->gameObject()->AddComponent<engine::Button>();
    RectTransform* mainPreview = W::Fill("MainPreview", main, {4, 4}, {-4, -4});
    W::Paint(mainPreview, Color::white())->SetPreserveAspect(true);
    slot->MainPreview = mainPreview->gameObject();
    RectTransform* noPicture = W::Fill("SavedWithoutPictureMarker", main);
    W::Label(noPicture, "?", 16, W::DimText, engine::TextAlignmentOptions::Center);
    slot->SavedWithoutPictureMarker = noPicture->gameObject();
    slot->ImportMainButton = W::Button(W::Fill("ImportMainButton", main), "+", W::ButtonStyle::Plain, 20);

    // Built like the main well, but with no Button component added to the well itself.
    RectTransform* variant = Well("VariantHolder", row, 126);
    RectTransform* variantPreview = W::Fill("VariantPreview", variant, {4, 4}, {-4, -4});
    W::Paint(variantPreview, Color::white())->SetPreserveAspect(true);
    slot->VariantPreview = variantPreview->gameObject();
    RectTransform* noVariant = W::Fill("SavedWithoutVariantMarker", variant);
    W::Label(noVariant, "\u2014", 14, W::DimText, engine::TextAlignmentOptions::Center);
    slot->SavedWithoutVariantMarker = noVariant->gameObject();
    slot->ImportVariantButton = W::Button(W::Fill("ImportVariantButton", variant), "+", W::ButtonStyle::Plain, 20);

    slot->CategoryDropdown = CategoryDropdown(row, 178);
    slot->SaveButton = SmallButton("SaveButton", row, 276, 56, "Save", W::ButtonStyle::Primary);
    slot->DeleteButton = SmallButton("DeleteButton", row, 336, 62, "Delete", W::ButtonStyle::Quit);
    // Hidden once complete, so the template does not show up as a row of its own.
    row->gameObject()->SetActive(false);
    return row->gameObject();
}

} // namespace

CustomImageImporter* CustomImageUi::Build(const Context& cx) {
    RectTransform* panel = W::Rect("CustomImagePanel", cx.canvas, {0, 0}, {0, 0}, {0, 0}, {8, 40}, {420, 330});
    W::Paint(panel, kPanel, true);
    W::Label(W::Rect("CustomImageTitle", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-24, 24}),
             "My images (32 \u00D7 32 PNG or JPEG)", 15, W::Text, engine::TextAlignmentOptions::Left);
    engine::Button* close = W::Button(W::Rect("CustomImageCloseButton", panel, {1, 1}, {1, 1}, {1, 1}, {-6, -6}, {60, 24}),
                                      "Close", W::ButtonStyle::Plain, 13);

    // The view leaves 40 units free above and below it: the title ends 32 below the panel's top,
    // and the status line reaches 34 above its foot.
    RectTransform* view = W::Rect("CustomImageView", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -80});
    view->gameObject()->AddComponent<engine::RectMask2D>();
    W::Paint(view, Color(0, 0, 0, 0.2f), true);
    RectTransform* list = W::Rect("CustomImageList", view, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0});
    auto* layout = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    // Rows keep the height they were made with instead of being stretched: three rows take 3 * 52
    // plus two spacings of 2, 160 in all.
    layout->SetChildForceExpandHeight(false);
    layout->SetChildControlHeight(false);
    layout->SetSpacing(2);
    // The list starts with no height; the fitter makes it as high as its rows, which is what the
    // ScrollRect scrolls. Being anchored by its top edge, it grows downwards.
    list->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(list);
    scroll->SetViewport(view);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(30);

    engine::TMP_Text* status = W::Label(W::Rect("CustomImageStatusText", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-24, 28}),
                                        "", 13, W::Text, engine::TextAlignmentOptions::Left);
    status->SetEnableWordWrapping(true);

    // The shared delete confirmation, over the list.
    RectTransform* confirm = W::Rect("DeleteConfirmPanel", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {340, 110});
    // The frame takes presses on its bare parts, so they don't reach the rows beneath it.
    W::Frame(confirm)->SetRaycastTarget(true);
    W::Label(W::Rect("DeleteConfirmText", confirm, {0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-24, 44}),
             "Delete this image? Every piece of it leaves the board.", 14, W::Text, engine::TextAlignmentOptions::Center)
        ->SetEnableWordWrapping(true);
    // The name is CustomImageSlot's own constant because the slots look the holder up by it; the
    // same goes for the importer below.
    auto* holder = engine::GameObject::New(std::string(CustomImageSlot::ConfirmDialogObjectName))->AddComponent<ConfirmDialog>();
    holder->Panel = confirm->gameObject();
    // The two buttons have opposite pivots on the centre line, 6 units to either side, which
    // leaves a gap of 12 between them.
    holder->ConfirmButton = W::Button(W::Rect("DeleteConfirmButton", confirm, {0.5f, 0}, {0.5f, 0}, {1, 0}, {-6, 12}, {110, 30}),
                                      "Delete", W::ButtonStyle::Quit, 14);
    holder->CancelButton = W::Button(W::Rect("DeleteCancelButton", confirm, {0.5f, 0}, {0.5f, 0}, {0, 0}, {6, 12}, {110, 30}),
                                     "Keep", W::ButtonStyle::Plain, 14);
    confirm->gameObject()->SetActive(false);

    auto* importer = engine::GameObject::New(std::string(CustomImageSlot::CustomImageImporterObjectName))
                         ->AddComponent<CustomImageImporter>();
    importer->SaveController = cx.saves;
    importer->SlotContainer = list;
    importer->SlotTemplate = SlotTemplate(list, cx.undo);
    importer->StatusText = status;

    engine::GameObject* panelObject = panel->gameObject();
    // The listeners keep a Ref and test it on each press, as the open button is not part of the
    // panel and may outlive it.
    const engine::Ref<engine::GameObject> panelRef(panelObject);
    if (cx.openButton)
        cx.openButton->onClick().AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(!panelRef->activeSelf());
        });
    close->onClick().AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    panelObject->SetActive(false);
    return importer;
}

} // namespace mireholt
