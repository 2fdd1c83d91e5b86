// Custom image slots and their importer in the editor scene: the file checks and their messages,
// slot counts, saving a slot, using it as the brush and deleting it with its pieces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/PlacementController.h"
#include "editor/PlacementUtility.h"
#include "editor/UndoManager.h"
#include "editor_ui/CustomImageImporter.h"
#include "editor_ui/CustomImageSlot.h"
#include "engine/core/ObjectQueries.h"
#include "engine/platform/CommonFileDialogs.h"
#include "engine/platform/ScriptedFileDialogBackend.h"
#include "engine/render/ImageConversion.h"
#include "saves/EditorSceneFixture.h"
#include "saves/SaveStorage.h"
#include "shell/AppSettings.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;

// Encodes an opaque w × h picture as JPEG at quality 90 or as PNG. Red steps by 7 per pixel and
// wraps in its byte (pixel 37 gives 259, stored as 3), so the pixels are not one flat colour. The
// negative sizes a signed int allows are not handled: w * h becomes the pixel count.
std::vector<uint8_t> Picture(int w, int h, bool jpeg) {
    auto t = engine::Texture2D::Create(w, h);
    std::vector<engine::Color32> px(static_cast<size_t>(w * h));
    for (size_t i = 0; i < px.size(); ++i) px[i] = engine::Color32{static_cast<uint8_t>(i * 7), 120, 40, 255};
    t->SetPixels32(px);
    t->Apply();
    return jpeg ? engine::ImageConversion::EncodeToJPG(*t, 90) : engine::ImageConversion::EncodeToPNG(*t);
}

// A JPEG padded with comment segments to exactly `size` bytes.
std::vector<uint8_t> PaddedJpeg(size_t size) {
    // The size asked for must be no smaller than this encoded picture: the padding below is an
    // unsigned difference and would wrap to a huge number.
    std::vector<uint8_t> jpeg = Picture(32, 32, true);
    // The two-byte start marker has to stay first in a JPEG, so it is copied alone, the comment
    // segments follow, and the rest of the picture comes last. Decoders skip comments, so it stays
    // a valid 32 × 32 image.
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    size_t padding = size - jpeg.size();
    while (padding > 0) {
        // A segment is a two-byte marker plus what its 16-bit length field covers, so 65537 bytes
        // is the most one can hold. If the picture took 1000 bytes, reaching 1048576 would need 15
        // full segments and a last one of 64521 bytes, with 64519 in its length field.
        const size_t segment = std::min<size_t>(padding, 65535 + 2);
        const size_t length = segment - 2;  // the length field counts itself
        // The smallest segment is 4 bytes, marker and length with no text. A last remainder of 1
        // to 3 bytes cannot be written as a segment, and this check reports it.
        EXPECT_GE(length, 2u);
        out.insert(out.end(), {0xFF, 0xFE, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)});
        out.insert(out.end(), length - 2, 'x');
        padding -= segment;
    }
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// Runs the importer in the real editor scene with a scripted file dialog in place of the system
// one. The fixture shares ownership of that backend, so a test can queue answers and count
// requests after it has been installed.
class CustomImagesTest : public EditorSceneFixture {
protected:
    void SetUp() override {
        EditorSceneFixture::SetUp();
        dialogs_ = std::make_shared<engine::ScriptedFileDialogBackend>();
        engine::CommonFileDialogs::SetBackend(dialogs_);
        // The process id keeps test processes running side by side out of each other's folder.
        folder_ = fs::temp_directory_path() / ("custom-images-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        OpenEditor();
        ASSERT_TRUE(Controller()->isReady());
        importer_ = engine::FindAnyObjectByType<CustomImageImporter>();
        ASSERT_TRUE(importer_);
        importer_->StatusText->transform()->parent()->gameObject()->SetActive(true);  // the panel
        Frame(2);
    }
    void TearDown() override {
        // The dialog backend and the privacy mode are global settings that outlive the scene; left
        // as they are, they would carry over into the next test of this process.
        engine::CommonFileDialogs::SetBackend(nullptr);
        AppSettings::SetPrivacyMode(false);
        fs::remove_all(folder_);
        EditorSceneFixture::TearDown();
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path p = folder_ / name;
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before the path is handed to the importer. Writing a name a second time replaces the
        // earlier file.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    std::string Status() const { return importer_->StatusText->text(); }
    engine::Color StatusColour() const { return importer_->StatusText->color(); }
    // Looks the slot up afresh on each call, because the slot list is rebuilt and a kept pointer
    // could go stale. The result is null for a number that has no slot yet.
    CustomImageSlot* Slot(int n) { return importer_->FindSlot(n); }
    // The answer must be queued before BeginImport asks for it. The tests read the status straight
    // after this call, so the import has to finish without waiting for a frame.
    void Import(int n, const std::string& path, bool variant = false) {
        dialogs_->Choose(path);
        importer_->BeginImport(n, variant);
    }
    // Imports a 32 × 32 picture into slot n, picks the category option and saves the slot.
    void ImportAndSave(int n, int option) {
        Import(n, Write("slot" + std::to_string(n) + ".png", Picture(32, 32, false)));
        // No change callback runs here, so the chosen category reaches the entry through
        // SaveEntry.
        Slot(n)->CategoryDropdown->SetValueWithoutNotify(option);
        Slot(n)->SaveEntry();
        // Slot n + 1 appears once slot n is saved, so slots have to be filled in ascending order:
        // slot 2 cannot be imported into before slot 1 is stored.
        Frame(2);
    }
    std::shared_ptr<engine::ScriptedFileDialogBackend> dialogs_;
    fs::path folder_;
    CustomImageImporter* importer_ = nullptr;
};

// Each bad file breaks one rule and keeps the others, so the message shows which check refused it.
// The later steps go through the refusals that need no file at all.
TEST_F(CustomImagesTest, EachFileCheckTellsItsOwnMessage) {
    const std::string text = Write("notes.txt", {'h', 'e', 'l', 'l', 'o'});
    const std::string small = Write("small.png", Picture(32, 31, false));
    // 1048577 is 1024 × 1024 + 1. The picture itself is a valid 32 × 32 JPEG, so its length is the
    // one reason to refuse it.
    const std::string tooLarge = Write("large.jpg", PaddedJpeg(1048577));
    struct Case {
        const char* label;
        std::string path;
        std::string_view message;
    };
    const Case cases[] = {
        {"no such file", (folder_ / "missing.png").string(), CustomImageImporter::NotFoundText},
        {"one byte over 1 MiB", tooLarge, CustomImageImporter::TooLargeText},
        {"not a picture", text, CustomImageImporter::NotAPictureText},
        {"32 × 31", small, CustomImageImporter::WrongSizeText},
    };
    for (const Case& c : cases) {
        Import(1, c.path);
        EXPECT_EQ(Status(), c.message) << c.label;
        EXPECT_EQ(StatusColour(), CustomImageImporter::Red) << c.label;
        EXPECT_FALSE(importer_->DialogOpen) << c.label;
        EXPECT_FALSE(Slot(1)->MainSprite) << c.label << ": the slot is unchanged";
    }
    // One request per case: the file checks run after the dialog has returned a path.
    ASSERT_EQ(dialogs_->requests().size(), 4u);
    EXPECT_EQ(dialogs_->requests()[0].title, CustomImageImporter::DialogTitle);

    dialogs_->Cancel();
    importer_->BeginImport(1, false);
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(importer_->PendingSlot, -1);
    dialogs_->Fail("no dialog program");
    importer_->BeginImport(1, false);
    // rfind from position 0 tests for a prefix, which leaves the wording after it free.
    EXPECT_EQ(Status().rfind(CustomImageImporter::DialogFailedPrefix, 0), 0u) << "a failed dialog is no cancel";
    // Slot 1 still has no main picture, since none of the imports above succeeded, so a variant
    // for it is refused.
    importer_->BeginImport(1, true);
    EXPECT_EQ(Status(), CustomImageImporter::MainFirstText);
    // Set by hand to stand for a dialog still under way, and reset below because later imports
    // would otherwise be turned away as busy.
    importer_->DialogOpen = true;
    importer_->BeginImport(1, false);
    EXPECT_EQ(Status(), CustomImageImporter::BusyText);
    importer_->DialogOpen = false;

    AppSettings::SetPrivacyMode(true);
    importer_->BeginImport(1, false);
    EXPECT_EQ(Status(), CustomImageImporter::PrivacyNoticeText);
    EXPECT_EQ(StatusColour(), CustomImageImporter::Yellow);
    // Six requests so far: four files, one cancel and one failure. The refused variant, the busy
    // call and this notice added none.
    EXPECT_EQ(dialogs_->requests().size(), 6u) << "the notice opens no dialog";
    Import(1, small);
    EXPECT_EQ(dialogs_->requests().size(), 7u) << "the second click does";
}

// Holds the accepted side of the size limit: 1048576 bytes pass here, while one byte more is
// refused in the test above.
TEST_F(CustomImagesTest, A32By32JpegOfExactlyOneMebibyteIsStoredAsPng) {
    Import(2, Write("exact.jpg", PaddedJpeg(1048576)));
    ASSERT_TRUE(Slot(2) == nullptr);  // only slot 1 exists on an empty layout
    EXPECT_EQ(Status(), CustomImageImporter::SlotMissingText);

    Import(1, Write("exact.jpg", PaddedJpeg(1048576)));
    EXPECT_EQ(StatusColour(), CustomImageImporter::White) << Status();
    ASSERT_TRUE(Slot(1)->MainPng);
    const std::vector<uint8_t>& png = *Slot(1)->MainPng;
    ASSERT_GE(png.size(), 8u);
    // A PNG signature starts with the byte 0x89 followed by the letters PNG, so the P is at index
    // 1.
    EXPECT_EQ(png[1], 'P') << "re-encoded as PNG";
    engine::ImageInfo info;
    std::string error;
    ASSERT_TRUE(engine::ImageConversion::ReadImageInfo(png, info, error));
    EXPECT_EQ(info.type, engine::ImageFileType::Png);
    EXPECT_EQ(info.width, 32);
    EXPECT_TRUE(Slot(1)->MainSprite);
    EXPECT_TRUE(Slot(1)->SaveButton->interactable());
    // Importing only fills the slot and enables its save button; the slot counts as saved after
    // SaveEntry.
    EXPECT_FALSE(Slot(1)->IsSaved);
}

TEST_F(CustomImagesTest, SlotCountsAreOnePastTheHighestCanonicalNumber) {
    struct Case {
        std::vector<std::string> names;
        int count;
    };
    // Gaps count, so 1, 2 and 7 give 7 + 1 = 8. 60 would give 61, but the result stops at 50.
    // Letters, a leading zero, a sign, a space or another prefix make a name that is passed over,
    // which leaves the single empty slot.
    const Case cases[] = {
        {{}, 1},
        {{"CustomImage_1", "CustomImage_2", "CustomImage_7"}, 8},
        {{"CustomImage_60"}, 50},
        {{"CustomImage_abc", "CustomImage_07", "CustomImage_+3", "CustomImage_ 4", "Other_9"}, 1},
    };
    for (const Case& c : cases) {
        SaveData document;
        for (const std::string& name : c.names) {
            auto e = std::make_shared<CustomImageEntry>();
            e->Name = name;
            document.CustomImages->push_back(e);
        }
        EXPECT_EQ(CustomImageImporter::ComputeSlotCount(&document), c.count) << c.names.size();
    }
    EXPECT_EQ(CustomImageImporter::ComputeSlotCount(nullptr), 1);
}

TEST_F(CustomImagesTest, ASavedSlotIsStoredOnceAndPaintsAsItsCategory) {
    ImportAndSave(1, 2);
    ASSERT_EQ(Controller()->data()->CustomImages->size(), 1u);
    const CustomImageEntry& entry = *(*Controller()->data()->CustomImages)[0];
    EXPECT_EQ(entry.Name, "CustomImage_1");
    EXPECT_EQ(entry.Category, 2);
    ASSERT_TRUE(Slot(2)) << "an empty slot follows the highest";
    ASSERT_TRUE(Slot(1)->IsSaved);
    Slot(1)->SaveEntry();
    EXPECT_EQ(Controller()->data()->CustomImages->size(), 1u) << "saved again, still one entry";

    Slot(1)->OnMainClicked();
    auto* placement = engine::FindAnyObjectByType<PlacementController>();
    ASSERT_TRUE(placement->CurrentItem);
    EXPECT_EQ(placement->CurrentItem->name(), "CustomImage_1");
    // Dropdown option 2 is the Back category, and the brush item takes its sorting order 1 along
    // with it.
    EXPECT_EQ(placement->CurrentItem->category(), ItemCategory::Back);
    EXPECT_EQ(placement->CurrentItem->sortingOrder(), 1);
}

TEST_F(CustomImagesTest, DeletingASlotTakesItsPiecesEntriesAndUndoStepsAway) {
    ImportAndSave(1, 0);
    ImportAndSave(2, 0);
    Slot(1)->OnMainClicked();
    auto* placement = engine::FindAnyObjectByType<PlacementController>();
    ItemDefinition* custom = placement->CurrentItem.get();
    auto* undo = engine::FindAnyObjectByType<UndoManager>();
    std::vector<PlacementChange> changes;
    for (int x = 0; x < 6; ++x) {
        PlacementUtility::SpawnPlacedObject(Controller()->objectsRoot()->transform(), {static_cast<float>(x), 3, 0}, custom,
                                            Controller());
        changes.emplace_back(custom, engine::Vector3(static_cast<float>(x), 3, 0), false, true);
    }
    // Puts changes that name the item into the undo history, so that finding it empty after the
    // deletion proves something.
    undo->RecordBatch(changes);
    // A second entry of the same name, as an older file might hold.
    Controller()->data()->CustomImages->push_back(std::make_shared<CustomImageEntry>(*(*Controller()->data()->CustomImages)[0]));
    Frame();

    // Asking twice must not stack two panels: after one confirmation, no panel may be found.
    Slot(1)->ShowDeleteConfirm();
    Slot(1)->ShowDeleteConfirm();
    engine::GameObject::Find("DeleteConfirmButton")->GetComponent<engine::Button>()->onClick().Invoke();
    Frame(2);
    EXPECT_EQ(Controller()->objectsRoot()->transform()->childCount(), 0) << "every piece of the item is gone";
    // The list held 1, 2 and the copy of 1. Deletion goes by name and removes both entries of that
    // name, not just the first match.
    ASSERT_EQ(Controller()->data()->CustomImages->size(), 1u);
    EXPECT_EQ((*Controller()->data()->CustomImages)[0]->Name, "CustomImage_2");
    EXPECT_TRUE(undo->IsUndoEmpty()) << "no undo brings a piece of it back";
    EXPECT_EQ(placement->CurrentItem->name(), "Dirt") << "the default item is current";
    EXPECT_FALSE(engine::GameObject::Find("DeleteConfirmPanel"));
    // Slot 1 still exists although its entry is gone: with CustomImage_2 left the count is 2 + 1 =
    // 3, and number 1 is an empty slot again.
    EXPECT_FALSE(Slot(1)->IsSaved) << "the list was rebuilt";
    EXPECT_TRUE(Slot(2)->IsSaved);
    std::shared_ptr<SaveData> stored;
    bool moved = false;
    // The test asks for no save after the deletion, so the file has to be brought up to date
    // without one.
    ASSERT_TRUE(SaveStorage::TryLoad(SlotName, stored, moved));
    EXPECT_EQ(stored->PlacedObjects->size(), 0u) << "the file holds none of the deleted pieces";
    EXPECT_EQ(stored->CustomImages->size(), 1u);
}

TEST_F(CustomImagesTest, ANewMessageCancelsTheEarlierClear) {
    importer_->SetStatus("first", CustomImageImporter::White);
    Frame(90);  // 1.5 s
    importer_->SetStatus("second", CustomImageImporter::White);
    Frame(60);  // 2.5 s after the first
    EXPECT_EQ(Status(), "second");
    // Now 130 frames, about 2.2 s, after the second message, whose own timer has run out.
    Frame(70);
    EXPECT_EQ(Status(), "");
}

} // namespace
} // namespace mireholt
