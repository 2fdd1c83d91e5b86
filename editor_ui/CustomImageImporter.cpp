/*
 * Builds the list of custom-image slots from the layout and brings picture files into them.
 * BeginImport notes the target slot, shows the dialog and passes the chosen path to ApplyFile,
 * which validates the file and hands the PNG bytes to the slot view; the layout itself is not
 * changed by this. PendingSlot, PendingVariant and DialogOpen describe the one import in progress
 * and must be cleared together on each way out, or later imports would be refused as busy.
 * Outcomes are told through SetStatus, and saving is put off to a later frame by a coroutine.
 */
#include "editor_ui/CustomImageImporter.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "editor/EditorNames.h"
#include "editor_ui/CustomImageSlot.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectQueries.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"
#include "saves/SaveData.h"
#include "saves/WorldSaveController.h"
#include "shell/AppSettings.h"
#include "shell/NativeFileDialog.h"
#include "shell/PictureFileDialog.h"
#include "shell/UserFolders.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;

// Reads the whole file when it is at most the limit; an oversized one is refused before any byte
// is read.
class TooLarge : public std::runtime_error {
public:
    // A type of its own lets the caller catch it ahead of std::exception and show the fixed size
    // message.
    TooLarge() : std::runtime_error("too large") {}
};

std::vector<uint8_t> ReadFileLimited(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("it could not be opened");
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 0) throw std::runtime_error("its length could not be read");
    // The limit itself is allowed: 1,048,576 bytes pass and one more is refused, before the buffer
    // is allocated.
    if (length > CustomImageImporter::MaxFileBytes) throw TooLarge();
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    // An empty file skips the read and yields no bytes. A file that shrank after it was measured
    // fails here instead of giving a buffer padded with zeros.
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), length))
        throw std::runtime_error("it ended before its length");
    return bytes;
}

} // namespace

void CustomImageImporter::Start() { StartCoroutine(StartRoutine()); }

engine::IEnumerator CustomImageImporter::StartRoutine() {
    // Without any save controller the wait is skipped and the list is built at once, with a single
    // empty slot.
    if (!SaveController) SaveController = engine::FindAnyObjectByType<WorldSaveController>();
    while (SaveController && !SaveController->isReady()) co_yield nullptr;
    RebuildSlotList();
}

int CustomImageImporter::ParseSlotNumber(std::string_view name) {
    constexpr int none = std::numeric_limits<int>::max();
    const std::string_view prefix = EditorNames::CustomImagePrefix;
    // substr stops at the end of the text, so a name shorter than the prefix simply fails the
    // comparison.
    if (name.substr(0, prefix.size()) != prefix) return none;
    const std::string_view digits = name.substr(prefix.size());
    // A leading zero is refused so that "7" and "07" cannot both stand for slot 7.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return none;
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // An error covers numbers too large for an int, and the end test covers trailing characters
    // such as "3a". The largest int is refused too, because it is the value that means none.
    if (error != std::errc() || end != digits.data() + digits.size() || n == none) return none;
    return n;
}

int CustomImageImporter::ComputeSlotCount(const SaveData* document) {
    if (!document || !document->CustomImages) return 1;
    int highest = 0;
    for (const auto& entry : *document->CustomImages) {
        if (!entry) continue;
        const int n = ParseSlotNumber(entry->Name);
        if (n != std::numeric_limits<int>::max()) highest = std::max(highest, n);
    }
    // Gaps are kept: entries 1, 2 and 7 give 8 slots, the last one free. A highest entry of 50
    // stays at 50, with no free slot after it. The none value was left out above, so adding 1
    // cannot overflow.
    return std::clamp(highest + 1, 1, MaxSlots);
}

const CustomImageEntry* CustomImageImporter::FindEntry(const SaveData* document, std::string_view name) {
    if (!document || !document->CustomImages) return nullptr;
    for (const auto& entry : *document->CustomImages)
        if (entry && entry->Name == name) return entry.get();
    return nullptr;
}

CustomImageSlot* CustomImageImporter::FindSlot(int slotNumber) const {
    if (!SlotContainer) return nullptr;
    // Inactive slots are searched too, which would bring in the template, as it carries the same
    // component; hence the second test.
    for (auto* slot : SlotContainer->gameObject()->GetComponentsInChildren<CustomImageSlot>(true))
        if (slot->SlotNumber == slotNumber && slot->gameObject() != SlotTemplate.get()) return slot;
    return nullptr;
}

void CustomImageImporter::RebuildSlotList() {
    if (!SlotContainer || !SlotTemplate) return;
    // Counting down keeps the indexes still to be visited valid, even if a child were to leave the
    // list at once.
    for (int i = SlotContainer->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = SlotContainer->GetChild(i)->gameObject();
        // The template is recognised by name alone: under any other name it would be destroyed
        // here, just before it is cloned.
        if (child->name() != TemplateObjectName) engine::Object::Destroy(child);
    }
    const SaveData* document = SaveController ? SaveController->data().get() : nullptr;
    const int count = ComputeSlotCount(document);
    for (int n = 1; n <= count; ++n) {
        const std::string name = CustomImageSlot::NameOf(n);
        engine::GameObject* clone = engine::Instantiate(SlotTemplate.get(), SlotContainer.get());
        clone->SetName(name);
        auto* slot = clone->GetComponent<CustomImageSlot>();
        if (!slot) throw std::logic_error("the custom-image slot template has no CustomImageSlot");
        slot->SlotNumber = n;
        if (const CustomImageEntry* entry = FindEntry(document, name)) {
            slot->CategoryIndex = entry->Category;
            // Missing bytes become an empty buffer, so a slot view starts with non-null pictures
            // either way.
            slot->MainPng = entry->Png ? entry->Png : MakeBytes();
            slot->VariantPng = entry->VariantPng ? entry->VariantPng : MakeBytes();
            slot->IsSaved = true;
        } else {
            slot->IsSaved = false;
            slot->MainPng = MakeBytes();
            slot->VariantPng = MakeBytes();
        }
        // Activated last, so the slot's number and pictures are in place before the clone of the
        // inactive template goes live.
        clone->SetActive(true);
    }
}

void CustomImageImporter::ClearPending() {
    PendingSlot = -1;
    PendingVariant = false;
    DialogOpen = false;
}

// The privacy gate, one import at a time, a variant only after a main picture; then the dialog
// (modal), and a chosen file goes to ApplyFile.
void CustomImageImporter::BeginImport(int slotNumber, bool variant) {
    // With privacy mode on, the first click only shows the notice and the second goes on. The flag
    // is cleared again once the import starts, so the next import warns anew; turning the mode off
    // clears it as well.
    if (AppSettings::PrivacyMode()) {
        if (!PrivacyNoticeShown) {
            PrivacyNoticeShown = true;
            SetStatus(std::string(PrivacyNoticeText), Yellow);
            return;
        }
    } else {
        PrivacyNoticeShown = false;
    }
    if (DialogOpen) {
        SetStatus(std::string(BusyText), Red);
        return;
    }
    if (variant) {
        CustomImageSlot* slot = FindSlot(slotNumber);
        if (!slot || !slot->MainPng || slot->MainPng->empty()) {
            SetStatus(std::string(MainFirstText), Red);
            return;
        }
    }
    PendingSlot = slotNumber;
    PendingVariant = variant;
    // Set before the dialog opens, because ApplyFile reads the pending slot and a click arriving
    // meanwhile must get the busy message.
    DialogOpen = true;
    PrivacyNoticeShown = false;
    // Covers ApplyFile as well as the dialog, so a standard exception from either clears the
    // pending state and leaves the panel usable.
    try {
        SetStatus(std::string(PromptText), White);
        const engine::FileDialogResult result =
            NativeFileDialog::ShowIn(false, DialogTitle, PictureFileDialog::PictureFilter(),
                                     PictureFileDialog::PictureExtension, UserFolders::Pictures(), "");
        if (result.Status == engine::FileDialogStatus::Chosen && !result.Path.empty()) {
            ApplyFile(result.Path);
            return;
        }
        // Reached when no file was chosen: a failed dialog gets an error message, anything else
        // brings the idle text back.
        ClearPending();
        if (result.Status == engine::FileDialogStatus::Failed) {
            // The formatter takes an exception, so the dialog's error text is wrapped in one that
            // is never thrown.
            const std::runtime_error error(result.Error);
            SetStatus(std::string(DialogFailedPrefix) + AppSettings::FormatErrorForDisplay(&error, FailureFallback), Red);
        } else {
            SetStatus(IdleStatusText, White);
        }
    } catch (const std::exception& e) {
        ClearPending();
        SetStatus(std::string(FailurePrefix) + AppSettings::FormatErrorForDisplay(&e, FailureFallback), Red);
    }
}

void CustomImageImporter::ApplyFile(const std::string& path) {
    // PendingSlot is -1 while no import is running, so a call outside BeginImport changes no slot.
    if (PendingSlot <= 0) {
        DialogOpen = false;
        return;
    }
    const LoadResult loaded = LoadAndValidateImage(path);
    if (!loaded.ok) {
        ClearPending();
        SetStatus(loaded.error, Red);
        return;
    }
    // Copied first, since ClearPending resets both before the slot is filled and the message is
    // built.
    const int n = PendingSlot;
    const bool variant = PendingVariant;
    CustomImageSlot* slot = FindSlot(n);
    ClearPending();
    // The slot is looked up by number only after the file has been read, so a view that has
    // disappeared meanwhile is reported and no old pointer is used.
    if (!slot) {
        SetStatus(std::string(SlotMissingText), Red);
        return;
    }
    slot->SetImage(variant, MakeBytes(loaded.png));
    SetStatus(std::string("Imported the ") + (variant ? "variant" : "main") + " picture into slot " + std::to_string(n) +
                  ". Save the slot to use it.",
              White);
}

// The checks run from cheap to costly, and the first one that fails sets the message; ok turns
// true only at the very end.
CustomImageImporter::LoadResult CustomImageImporter::LoadAndValidateImage(const std::string& path) {
    LoadResult r;
    std::error_code ec;
    // The overload with an error code reports a file system problem as "not a regular file"
    // instead of throwing. Folders fail here too.
    if (path.empty() || !fs::is_regular_file(path, ec)) {
        r.error = NotFoundText;
        return r;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadFileLimited(path);
    } catch (const TooLarge&) {
        r.error = TooLargeText;
        return r;
    } catch (const std::exception& e) {
        r.error = std::string(ReadErrorPrefix) + AppSettings::FormatErrorForDisplay(&e, ReadFallback);
        return r;
    }
    // The header first: nothing but 32 × 32 is decoded.
    engine::ImageInfo info;
    std::string error;
    if (!engine::ImageConversion::ReadImageInfo(bytes, info, error)) {
        r.error = NotAPictureText;
        return r;
    }
    if (info.width != PictureSide || info.height != PictureSide) {
        r.error = WrongSizeText;
        return r;
    }
    engine::DecodedImage image;
    // The decoder gets the same bound as the header check, 32 × 32 = 1024 pixels, so the decode
    // does not rely on the declared size alone.
    engine::ImageLimits limits;
    limits.maxSide = PictureSide;
    limits.maxPixels = PictureSide * PictureSide;
    if (!engine::ImageConversion::DecodeImage(bytes, limits, image, error)) {
        r.error = NotAPictureText;
        return r;
    }
    // Encoding from the decoded pixels makes the result a PNG even when the file was a JPEG. The
    // texture is only a step on the way and is destroyed before the result is tested, so the
    // failing path releases it too.
    auto texture = engine::Texture2D::Create(image.width, image.height);
    texture->SetFilterMode(engine::FilterMode::Point);
    texture->SetPixels32(image.pixels);
    texture->Apply();
    r.png = engine::ImageConversion::EncodeToPNG(*texture);
    engine::Object::Destroy(texture.get());
    if (r.png.empty()) {
        r.error = std::string(FailurePrefix) + std::string(FailureFallback);
        return r;
    }
    r.ok = true;
    return r;
}

void CustomImageImporter::SetStatus(const std::string& text, engine::Color color) {
    if (!StatusText) return;
    StatusText->SetText(text);
    StatusText->SetColor(color);
    // Without this, a message shown 1.5 seconds after another would be blanked by the older timer
    // after half a second.
    if (clearRoutine_.isRunning()) StopCoroutine(clearRoutine_);
    clearRoutine_ = StartCoroutine(ClearStatusRoutine());
}

engine::IEnumerator CustomImageImporter::ClearStatusRoutine() {
    co_yield engine::WaitForSeconds{StatusSeconds};
    if (StatusText) {
        StatusText->SetText("");
        StatusText->SetColor(White);
    }
}

void CustomImageImporter::SaveLayout() {
    if (!SaveController) return;
    // A new request replaces one still waiting, so several changes in quick succession end in one
    // write.
    if (saveRoutine_.isRunning()) StopCoroutine(saveRoutine_);
    saveRoutine_ = StartCoroutine(SaveAfterFrameRoutine());
}

// In the frame after this one ends: the pieces of a deleted image leave the board and the layout
// in this frame's destroy pass, so neither the file nor its thumbnail holds them (and the click's
// frame stays quick).
engine::IEnumerator CustomImageImporter::SaveAfterFrameRoutine() {
    co_yield engine::WaitForEndOfFrame{};
    co_yield nullptr;
    // Tested again because the controller may have gone during the two waits.
    if (!SaveController) co_return;
    try {
        // A failure is caught inside the coroutine, as SaveLayout has long returned and its caller
        // could not report it.
        SaveController->SaveIfAutosave();
    } catch (const std::exception& e) {
        SetStatus(std::string(SaveFailedPrefix) + AppSettings::FormatErrorForDisplay(&e, SaveFallback), Red);
    }
}

} // namespace mireholt
