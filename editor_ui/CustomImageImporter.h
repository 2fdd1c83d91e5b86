#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

class CustomImageSlot;
class WorldSaveController;
struct CustomImageEntry;
struct SaveData;

// The custom-image panel's list and its imports. Once the layout has loaded it builds one slot
// view per number from 1 to one past the highest stored slot (at most 50). An import asks for a
// file in the user's pictures folder, refuses anything but an existing file of at most 1 MiB
// whose header declares a 32 × 32 PNG or JPEG, and hands the picture, re-encoded as PNG, to its
// slot. Each step is told on the status line, cleared two seconds after the last message. Main
// thread only.
class CustomImageImporter : public engine::MonoBehaviour {
public:
    static constexpr int MaxSlots = 50;
    static constexpr int64_t MaxFileBytes = 0x100000;
    static constexpr int PictureSide = 32;
    static constexpr float StatusSeconds = 2.0f;
    // The object under the container that every rebuild keeps (the slot template).
    static constexpr std::string_view TemplateObjectName = "CustomImageSlotTemplate";
    static constexpr std::string_view DialogTitle = "Choose a 32 × 32 picture for a custom item";

    static constexpr std::string_view PrivacyNoticeText =
        "Privacy mode is on: the file dialog shows your folders. Click again to choose a picture.";
    static constexpr std::string_view BusyText = "A picture is already being imported.";
    static constexpr std::string_view MainFirstText = "Import the main picture of this slot first.";
    static constexpr std::string_view PromptText = "Choose a 32 × 32 picture (PNG or JPEG)\u2026";
    static constexpr std::string_view FailurePrefix = "The import failed: ";
    static constexpr std::string_view FailureFallback = "an unexpected error";
    static constexpr std::string_view DialogFailedPrefix = "The file dialog could not be shown: ";
    static constexpr std::string_view NotFoundText = "That file does not exist.";
    static constexpr std::string_view TooLargeText = "The file is larger than 1 MiB.";
    static constexpr std::string_view ReadErrorPrefix = "The file could not be read: ";
    static constexpr std::string_view ReadFallback = "reading failed";
    static constexpr std::string_view NotAPictureText = "The file is not a PNG or JPEG picture.";
    static constexpr std::string_view WrongSizeText = "The picture must be exactly 32 × 32 pixels.";
    static constexpr std::string_view SlotMissingText = "The slot of this import is gone.";
    static constexpr std::string_view SaveFailedPrefix = "Kept in the layout, but it could not be saved yet: ";
    static constexpr std::string_view SaveFallback = "the file could not be written";

    static constexpr engine::Color White{1, 1, 1, 1};
    static constexpr engine::Color Red{1, 0, 0, 1};
    static constexpr engine::Color Yellow{1, 0.92156863f, 0.015686275f, 1};

    engine::Ref<WorldSaveController> SaveController;
    // Cloned for every slot view; carries a CustomImageSlot. Kept under the container, inactive.
    engine::Ref<engine::GameObject> SlotTemplate;
    engine::Ref<engine::Transform> SlotContainer;
    engine::Ref<engine::TMP_Text> StatusText;
    int PendingSlot = -1;
    bool PendingVariant = false;
    bool DialogOpen = false;
    bool PrivacyNoticeShown = false;
    std::string IdleStatusText;

    struct LoadResult {
        bool ok = false;
        std::vector<uint8_t> png;
        std::string error;
    };

    void Start() override;
    engine::IEnumerator StartRoutine();
    // Replaces every slot view with views built from the layout.
    void RebuildSlotList();
    // One import for slot n (its main picture, or its variant).
    void BeginImport(int slotNumber, bool variant);
    // Validates the file and puts it into the pending slot.
    void ApplyFile(const std::string& path);
    // The file checks in order; the PNG bytes or the message that says why not.
    static LoadResult LoadAndValidateImage(const std::string& path);
    CustomImageSlot* FindSlot(int slotNumber) const;
    static const CustomImageEntry* FindEntry(const SaveData* document, std::string_view name);
    // One past the highest numbered entry, 1 to 50; 1 without a document.
    static int ComputeSlotCount(const SaveData* document);
    // The slot number of an entry name: the prefix followed by a canonical decimal number
    // (digits only, no leading zero); none gives the largest int.
    static int ParseSlotNumber(std::string_view name);
    // Shows the text and clears it StatusSeconds later; a new message cancels the earlier clear.
    void SetStatus(const std::string& text, engine::Color color);
    // Writes the layout (with a new thumbnail) in the next frame, after a slot changed; a failure
    // is told on the status line.
    void SaveLayout();

    std::string TypeName() const override { return "CustomImageImporter"; }

private:
    engine::IEnumerator ClearStatusRoutine();
    engine::IEnumerator SaveAfterFrameRoutine();
    void ClearPending();
    engine::Coroutine clearRoutine_;
    engine::Coroutine saveRoutine_;
};

} // namespace mireholt
