/*
 * Runs one slot of the user's own pictures, from import through saving to painting and deletion.
 * The importer hands in PNG bytes through SetImage; ResolveSprites turns them into sprites, and
 * Refresh derives what is shown and clickable from the sprites and IsSaved. SaveEntry writes the
 * bytes into the layout data under the slot's name, UseAsBrush makes an item of that same name,
 * and DeleteConfirmed uses the name again to find everything that has to go. The slots share one
 * confirmation dialog, so its buttons are rebound instead of gathering handlers.
 */
#include "editor_ui/CustomImageSlot.h"

#include <algorithm>
#include <exception>

#include "editor/CustomSpriteCache.h"
#include "editor/EditorNames.h"
#include "editor/GridPiece.h"
#include "editor/GridPieceBatch.h"
#include "editor/PlacementController.h"
#include "editor/UndoManager.h"
#include "editor_ui/CustomImageImporter.h"
#include "engine/core/ScriptableObject.h"
#include "saves/SaveData.h"
#include "saves/WorldSaveController.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

// Gives null both when no object has that name and when the object lacks the component, so callers
// need a single test.
template <class T>
T* FoundComponent(std::string_view objectName) {
    engine::GameObject* go = engine::GameObject::Find(objectName);
    return go ? go->GetComponent<T>() : nullptr;
}

// Leaves the button with exactly one handler, whatever was attached before, so repeated calls do
// not stack up. The handler holds a Ref and tests it at click time, not when it is attached.
template <class F>
void Replace(const engine::Ref<engine::Button>& button, CustomImageSlot* slot, F handler) {
    if (!button) return;
    const engine::Ref<CustomImageSlot> self(slot);
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([self, handler] {
        if (self) (self.get()->*handler)();
    });
}

// Every active object below the parent (at any depth) of that name.
void DestroyNamed(const engine::Transform* parent, const std::string& name) {
    for (const engine::Transform* child : parent->children()) {
        engine::GameObject* go = child->gameObject();
        // Skipping an inactive object also skips everything below it, which cannot be active in
        // the hierarchy either.
        if (!go->activeInHierarchy()) continue;
        if (go->name() == name) engine::Object::Destroy(go);
        DestroyNamed(child, name);
    }
}

// Turns a null picture into a new empty one, so the item and the entry get a valid pointer even
// when nothing was imported.
CustomImageSlot::Picture OrEmpty(const CustomImageSlot::Picture& p) {
    return p ? p : std::make_shared<const std::vector<uint8_t>>();
}

} // namespace

std::string CustomImageSlot::NameOf(int slotNumber) {
    return std::string(EditorNames::CustomImagePrefix) + std::to_string(slotNumber);
}

// The dropdown wins over CategoryIndex when there is one. The clamp keeps the result a valid index
// into CategoryOptions: -1 becomes 0 and 7 becomes 3.
int CustomImageSlot::OptionIndex() const {
    const int v = CategoryDropdown ? CategoryDropdown->value() : CategoryIndex;
    return std::clamp(v, 0, 3);
}

void CustomImageSlot::Start() {
    Placement = FoundComponent<PlacementController>(EditorNames::PlacementControllerObjectName);
    SaveController = FoundComponent<WorldSaveController>(EditorNames::WorldSaveControllerObjectName);
    // Each early return in this method leaves the slot unwired: without the placement controller,
    // save controller, dialog or importer, no button gets a handler and Refresh does not run.
    if (!Placement || !SaveController) return;
    PiecesRoot = Placement->gameObject();
    auto* dialog = FoundComponent<ConfirmDialog>(ConfirmDialogObjectName);
    if (!dialog) return;
    ConfirmPanel = dialog->Panel;
    ConfirmButton = dialog->ConfirmButton;
    CancelButton = dialog->CancelButton;
    Importer = FoundComponent<CustomImageImporter>(CustomImageImporterObjectName);
    if (!Importer) return;
    if (SaveButton) SaveButton->onClick().AddListener([self = engine::Ref<CustomImageSlot>(this)] {
        if (self) self->SaveEntry();
    });
    if (DeleteButton) DeleteButton->onClick().AddListener([self = engine::Ref<CustomImageSlot>(this)] {
        if (self) self->ShowDeleteConfirm();
    });
    WireButtons();
    // One cancel button serves every slot: the handler is replaced, never piled up.
    Replace(CancelButton, this, &CustomImageSlot::HideDeleteConfirm);
    Data = SaveController->data();
    if (SlotLabel) SlotLabel->SetText(std::string(SlotLabelText) + std::to_string(SlotNumber));
    ResolveSprites();
    // Refresh does not touch the dropdown of a saved slot that has a picture, so the lock and the
    // value set here last. A saved slot without a picture is unlocked again by the Refresh below.
    if (IsSaved && CategoryDropdown) {
        CategoryDropdown->SetInteractable(false);
        CategoryDropdown->SetValueWithoutNotify(std::clamp(CategoryIndex, 0, 3));
    }
    Refresh();
}

void CustomImageSlot::WireButtons() {
    Replace(MainButton, this, &CustomImageSlot::OnMainClicked);
    if (MainButton)
        if (auto* image = MainButton->GetComponent<engine::Image>()) MainButton->SetTargetGraphic(image);
    const struct {
        engine::Ref<engine::Button> button;
        void (CustomImageSlot::*handler)();
    } imports[] = {{ImportMainButton, &CustomImageSlot::OnImportMainClicked},
                   {ImportVariantButton, &CustomImageSlot::OnImportVariantClicked}};
    for (const auto& w : imports) {
        if (!w.button) continue;
        Replace(w.button, this, w.handler);
        // Drawn on top; only the button's own image takes the pointer.
        w.button->transform()->SetAsLastSibling();
        auto* own = w.button->GetComponent<engine::Image>();
        if (own) {
            w.button->SetTargetGraphic(own);
            own->SetRaycastTarget(true);
        }
        // Passing true takes in inactive children as well, so a label or image that is switched on
        // later does not catch the pointer either.
        for (auto* text : w.button->GetComponentsInChildren<engine::TMP_Text>(true)) text->SetRaycastTarget(false);
        for (auto* image : w.button->GetComponentsInChildren<engine::Image>(true))
            if (image != own) image->SetRaycastTarget(false);
    }
    // The click target is the preview's parent, because Refresh hides the preview itself while
    // there is no variant, which is just when a click has to start the variant import.
    if (VariantPreview && VariantPreview->transform()->parent()) {
        engine::GameObject* holder = VariantPreview->transform()->parent()->gameObject();
        auto* button = holder->GetComponent<engine::Button>();
        if (!button) button = holder->AddComponent<engine::Button>();
        VariantButton = button;
        Replace(VariantButton, this, &CustomImageSlot::OnVariantClicked);
        if (auto* image = holder->GetComponent<engine::Image>()) button->SetTargetGraphic(image);
    }
    // The previews let the pointer through, so that a click on a picture reaches the button behind
    // it.
    for (const auto& preview : {MainPreview, VariantPreview})
        if (preview)
            if (auto* image = preview->GetComponent<engine::Image>()) image->SetRaycastTarget(false);
}

// Must run after the bytes change and before Refresh, which looks only at the two sprites.
void CustomImageSlot::ResolveSprites() {
    MainSprite = CustomSpriteCache::GetSprite(NameOf(SlotNumber), MainPng);
    VariantSprite = CustomSpriteCache::GetVariantSprite(NameOf(SlotNumber), VariantPng);
}

// Derives every control from three facts: main sprite, variant sprite, saved. For a fresh main
// picture without a variant (m true, v and s false), the main import button hides, the variant
// import button shows, saving is enabled, deleting is disabled and the category can be chosen.
void CustomImageSlot::Refresh() {
    const bool m = MainSprite != nullptr, v = VariantSprite != nullptr, s = IsSaved;
    auto show = [](const engine::Ref<engine::GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    };
    if (ImportMainButton) ImportMainButton->gameObject()->SetActive(!s && !m);
    if (ImportVariantButton) ImportVariantButton->gameObject()->SetActive(!s && m && !v);
    show(MainPreview, m);
    if (MainPreview)
        if (auto* image = MainPreview->GetComponent<engine::Image>()) image->SetSprite(MainSprite);
    show(VariantPreview, v);
    if (VariantPreview)
        if (auto* image = VariantPreview->GetComponent<engine::Image>()) image->SetSprite(VariantSprite);
    show(SavedWithoutPictureMarker, s && !m);
    show(SavedWithoutVariantMarker, s && m && !v);
    if (SaveButton) SaveButton->SetInteractable(m && !s);
    if (DeleteButton) DeleteButton->SetInteractable(m && s);
    // An empty slot takes the click as an import and a saved one as a brush choice; a picture that
    // is not saved yet has neither use, so the button is off.
    if (MainButton) MainButton->SetInteractable(!m || s);
    if (CategoryDropdown) {
        if (!m) {
            CategoryDropdown->SetInteractable(true);
        } else if (!s) {
            // A picture with a variant is a front item.
            if (v) CategoryDropdown->SetValueWithoutNotify(0);
            CategoryDropdown->SetInteractable(!v);
        }
    }
    if (VariantButton) VariantButton->SetInteractable(m && !s && !v);
    HasVariant = v;
}

// Tests the state again by sprite or bytes, so a picture whose sprite is null still counts as
// present.
void CustomImageSlot::OnMainClicked() {
    if (IsSaved && HasMainPicture()) {
        UseAsBrush();
    } else if (!IsSaved && !HasMainPicture()) {
        OnImportMainClicked();
    }
}

void CustomImageSlot::OnVariantClicked() {
    if (HasMainPicture() && !IsSaved && !HasVariantPicture()) OnImportVariantClicked();
}

void CustomImageSlot::OnImportMainClicked() {
    if (Importer) Importer->BeginImport(SlotNumber, false);
}

void CustomImageSlot::OnImportVariantClicked() {
    if (Importer) Importer->BeginImport(SlotNumber, true);
}

// Creates a new item on each call from the slot's present state. With the dropdown at 1 the item
// gets category Middle and sorting order 4.
void CustomImageSlot::UseAsBrush() {
    if (!Placement) return;
    const CategoryOption& option = CategoryOptions[OptionIndex()];
    auto* item = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    item->SetName(NameOf(SlotNumber));
    item->SetSprite(MainSprite ? MainSprite : CustomSpriteCache::GetSprite(NameOf(SlotNumber), MainPng));
    item->SetMainPng(OrEmpty(MainPng));
    item->SetVariantPng(OrEmpty(VariantPng));
    item->SetCategory(option.category);
    item->SetSortingOrder(option.sortingOrder);
    Placement->SetSelectedItem(item);
}

// Replaces one picture and keeps the other. Clearing IsSaved before Refresh is what enables the
// save button for the new bytes.
void CustomImageSlot::SetImage(bool variant, Picture png) {
    (variant ? VariantPng : MainPng) = OrEmpty(png);
    IsSaved = false;
    ResolveSprites();
    Refresh();
}

void CustomImageSlot::SaveEntry() {
    if (!SaveController) return;
    const std::shared_ptr<SaveData>& data = SaveController->data();
    if (!data) return;
    if (!data->CustomImages) data->CustomImages.emplace();
    const std::string name = NameOf(SlotNumber);
    auto& list = *data->CustomImages;
    // Looking the entry up by name makes a second save overwrite the first instead of adding a
    // duplicate. Null entries in the list are stepped over.
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e && e->Name == name; });
    if (found == list.end()) found = list.insert(list.end(), std::make_shared<CustomImageEntry>());
    CustomImageEntry& entry = **found;
    entry.Name = name;
    entry.Png = OrEmpty(MainPng);
    // A null variant and an empty one are stored alike, as the result of MakeBytes().
    entry.VariantPng = VariantPng && !VariantPng->empty() ? VariantPng : MakeBytes();
    entry.Category = OptionIndex();
    // IsSaved is not changed here, so the buttons are switched directly; Refresh would still see
    // an unsaved slot.
    if (MainButton) MainButton->SetInteractable(true);
    if (SaveButton) SaveButton->SetInteractable(false);
    if (DeleteButton) DeleteButton->SetInteractable(true);
    CustomSpriteCache::Clear();
    SaveController->MarkSelfDirty();
    // Without an importer the entry stays in the data, marked dirty, but this method does not
    // write the layout.
    if (Importer) {
        Importer->SetStatus("Slot " + std::to_string(SlotNumber) + " is kept in the layout: click its picture to paint with it.",
                            CustomImageImporter::White);
        Importer->SaveLayout();
        Importer->RebuildSlotList();
    }
}

// The shared confirm button is bound only now, to this slot. If slot 2 asks and then slot 5,
// confirming deletes slot 5 alone.
void CustomImageSlot::ShowDeleteConfirm() {
    if (ConfirmPanel) ConfirmPanel->SetActive(true);
    Replace(ConfirmButton, this, &CustomImageSlot::DeleteConfirmed);
}

// Touches only the shared dialog, so it does not matter which slot's handler the cancel button
// holds. Removing the confirm handler ends the pending deletion.
void CustomImageSlot::HideDeleteConfirm() {
    if (ConfirmPanel) ConfirmPanel->SetActive(false);
    if (ConfirmButton) ConfirmButton->onClick().RemoveAllListeners();
}

// The default item becomes current; every entry of the slot's name goes, and with it every piece
// of the item (in one batch) and the undo and redo steps that could bring one back; then the
// layout is saved and the list rebuilt.
void CustomImageSlot::DeleteConfirmed() {
    MainSprite = VariantSprite = nullptr;
    const std::shared_ptr<engine::Sprite> fallback = AssetCache::Load(EditorNames::DefaultItemSpriteKey);
    // Checked before anything is erased: without a default item to switch to, the brush would stay
    // on the deleted one.
    if (!fallback || !Placement || !SaveController) return;
    auto* item = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    item->SetName(fallback->name());
    item->SetSprite(fallback);
    item->SetCategory(ItemCategory::Front);
    // Front with 7 is the same pair as CategoryOptions[0].
    item->SetSortingOrder(7);
    Placement->SetSelectedItem(item);

    const std::string name = NameOf(SlotNumber);
    const std::shared_ptr<SaveData>& data = SaveController->data();
    if (data && data->CustomImages) {
        auto& list = *data->CustomImages;
        const size_t before = list.size();
        std::erase_if(list, [&](const auto& e) { return e && e->Name == name; });
        // If no entry was erased, the pieces, the undo steps and the layout file are left alone;
        // the dialog still closes and the list is still rebuilt.
        if (list.size() != before) {
            if (Undo) Undo->DropStepsOf(name);
            if (PiecesRoot) {
                // Lives until the closing brace, so it spans the whole recursive removal.
                GridPieceBatch batch;
                DestroyNamed(PiecesRoot->transform(), name);
            }
            CustomSpriteCache::Clear();
            SaveController->MarkSelfDirty();
            if (Importer) Importer->SaveLayout();
        }
    }
    HideDeleteConfirm();
    if (Importer) Importer->RebuildSlotList();
}

} // namespace mireholt
