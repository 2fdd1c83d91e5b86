#pragma once
#include <memory>
#include <string>
#include <vector>

#include "editor/ItemDefinition.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TMP_Dropdown.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

class CustomImageImporter;
class PlacementController;
class UndoManager;
class WorldSaveController;
struct SaveData;

// The shared delete confirmation of the custom-image slots; no behaviour of its own.
class ConfirmDialog : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Button> ConfirmButton;
    engine::Ref<engine::Button> CancelButton;
    std::string TypeName() const override { return "ConfirmDialog"; }
};

// One numbered slot of the user's own pictures: a main picture and an optional variant (32 × 32
// PNG each) with one of four categories. Imported pictures are saved into the open layout; a
// saved slot is used as the brush by a click on its picture, and deleting it takes every piece of
// its item off the board. The importer builds, numbers and fills the slot views. Main thread only.
class CustomImageSlot : public engine::MonoBehaviour {
public:
    using Picture = ItemDefinition::Picture;
    static constexpr std::string_view ConfirmDialogObjectName = "CustomImageConfirmDialog";
    static constexpr std::string_view CustomImageImporterObjectName = "CustomImageImporter";
    static constexpr std::string_view SlotLabelText = "Image ";
    // The four category options, in the dropdown's order: category and sorting order.
    struct CategoryOption {
        ItemCategory category;
        int sortingOrder;
        const char* caption;
    };
    static constexpr CategoryOption CategoryOptions[4] = {{ItemCategory::Front, 7, "Front"},
                                                          {ItemCategory::Middle, 4, "Middle"},
                                                          {ItemCategory::Back, 1, "Back"},
                                                          {ItemCategory::Detail, 6, "Detail"}};

    int SlotNumber = 1;
    engine::Ref<WorldSaveController> SaveController;
    std::shared_ptr<SaveData> Data;
    ItemDefinition::SpritePtr MainSprite;
    ItemDefinition::SpritePtr VariantSprite;
    Picture MainPng;
    Picture VariantPng;
    bool IsSaved = false;
    bool HasVariant = false;
    int CategoryIndex = 0;
    engine::Ref<PlacementController> Placement;
    engine::Ref<engine::Button> VariantButton;
    engine::Ref<engine::Button> SaveButton;
    engine::Ref<engine::Button> DeleteButton;
    engine::Ref<engine::Button> MainButton;
    engine::Ref<engine::GameObject> SavedWithoutPictureMarker;
    engine::Ref<engine::GameObject> SavedWithoutVariantMarker;
    engine::Ref<engine::GameObject> MainPreview;
    engine::Ref<engine::GameObject> VariantPreview;
    engine::Ref<engine::TMP_Dropdown> CategoryDropdown;
    engine::Ref<engine::GameObject> PiecesRoot;
    engine::Ref<engine::TMP_Text> SlotLabel;
    engine::Ref<engine::GameObject> ConfirmPanel;
    engine::Ref<engine::Button> ConfirmButton;
    engine::Ref<engine::Button> CancelButton;
    engine::Ref<CustomImageImporter> Importer;
    engine::Ref<engine::Button> ImportMainButton;
    engine::Ref<engine::Button> ImportVariantButton;
    // Steps of a deleted item are dropped from it. May be none.
    engine::Ref<UndoManager> Undo;

    // The item, slot object and entry name of slot n.
    static std::string NameOf(int slotNumber);

    void Start() override;
    void OnMainClicked();
    void OnVariantClicked();
    void OnImportMainClicked();
    void OnImportVariantClicked();
    // Stores the slot in the layout, saves, and has the importer rebuild the list.
    void SaveEntry();
    void ShowDeleteConfirm();
    void HideDeleteConfirm();
    // Removes the slot's entries, every piece of its item and its undo steps; saves; rebuilds.
    void DeleteConfirmed();
    // A picture from the importer; the slot is unsaved afterwards.
    void SetImage(bool variant, Picture png);
    void UseAsBrush();
    void ResolveSprites();
    void Refresh();

    std::string TypeName() const override { return "CustomImageSlot"; }

private:
    void WireButtons();
    bool HasMainPicture() const { return MainSprite || (MainPng && !MainPng->empty()); }
    bool HasVariantPicture() const { return VariantSprite || (VariantPng && !VariantPng->empty()); }
    int OptionIndex() const;
};

} // namespace mireholt
