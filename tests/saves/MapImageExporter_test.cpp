// The map export and the save thumbnails on the editor scene as the program builds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "editor/EditorNames.h"
#include "editor/ItemDefinition.h"
#include "editor/LayerVisibilityPanel.h"
#include "editor/PlacementController.h"
#include "editor/PlacementUtility.h"
#include "editor_ui/EditorHud.h"
#include "engine/render/ImageConversion.h"
#include "engine/ui/TMP_Text.h"
#include "saves/EditorSceneFixture.h"
#include "shell/AssetCache.h"
#include "shell/TabGroup.h"
#include "shell/UserFolders.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

std::vector<uint8_t> Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class MapImageExporterTest : public EditorSceneFixture {
protected:
    void SetUp() override {
        EditorSceneFixture::SetUp();
        OpenEditor();
        exporter_ = Exporter();
        ASSERT_NE(exporter_, nullptr);
        tool_ = GameObject::Find(EditorNames::PlacementControllerObjectName)->GetComponent<PlacementController>();
    }
    static fs::path Pictures() { return UserFolders::ProgramPictures(); }
    static std::vector<fs::path> Exported() {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Pictures(), ec)) out.push_back(e.path());
        return out;
    }
    static void ClearExports() {
        std::error_code ec;
        fs::remove_all(Pictures(), ec);
    }
    // The texts of the notices on screen.
    static std::vector<std::string> Notices() {
        std::vector<std::string> out;
        for (auto* t : engine::FindObjectsByType<engine::TMP_Text>())
            if (t->gameObject()->name() == "ToastText") out.push_back(t->text());
        return out;
    }
    // Everything a capture touches, as one comparable text.
    std::string SceneState() {
        std::ostringstream s;
        auto flag = [&](const engine::Ref<GameObject>& g) { s << (g ? (g->activeSelf() ? '1' : '0') : '-'); };
        flag(exporter_->HiddenObjectA);
        flag(exporter_->HiddenObjectB);
        flag(exporter_->HiddenObjectC);
        for (const auto& b : exporter_->TabBackgrounds) flag(b);
        auto v = [&](engine::Vector3 p) { s << ' ' << p.x << ',' << p.y << ',' << p.z; };
        v(exporter_->MapRoot->localScale());
        v(exporter_->SecondaryMapRoot->localScale());
        v(exporter_->transform()->position());
        s << ' ' << exporter_->CaptureCamera->orthographicSize() << ' ' << (exporter_->CaptureCamera->targetTexture() != nullptr)
          << ' ' << (engine::RenderTexture::active() != nullptr) << ' ' << exporter_->CaptureCamera->enabled();
        if (GameObject* marker = GameObject::Find(MapImageExporter::MarkerObjectName)) {
            const engine::Color c = marker->GetComponent<engine::SpriteRenderer>()->color();
            s << " marker " << c.r << ',' << c.g << ',' << c.b << ',' << c.a;
        }
        int renderers = 0, enabled = 0;
        for (auto* r : exporter_->MapRoot->GetComponentsInChildren<engine::Renderer>(true)) {
            ++renderers;
            enabled += r->enabled();
        }
        s << " renderers " << renderers << '/' << enabled;
        s << " temp " << (GameObject::Find(MapImageExporter::TemporaryRootName) != nullptr);
        return s.str();
    }
    // Paints a few cells with the place tool and leaves the pointer over the board, so that
    // its preview (the marker) is showing.
    void Paint() {
        Drag({640, 400}, {760, 400}, 4);
        MoveTo(700, 460);
        Frame();
    }

    MapImageExporter* exporter_ = nullptr;
    PlacementController* tool_ = nullptr;
};

TEST_F(MapImageExporterTest, StartFramesTheThumbnailCameraOnTheBoard) {
    EXPECT_FLOAT_EQ(exporter_->CaptureCamera->orthographicSize(), 30.0f);
    EXPECT_EQ(exporter_->ViewFrame->localScale(), engine::Vector3(6, 6, 1));
    EXPECT_FALSE(exporter_->CaptureCamera->enabled()) << "drawn only on request";
    EXPECT_EQ(Pictures(), fs::path(engine::Application::persistentDataPath()) / "Pictures");
}

// K writes one file of the export size in the chosen format; a PPM-type header states the size
// and the channel count and the rows run top first; the notice shows once the file is there.
TEST_F(MapImageExporterTest, TheKKeyWritesTheBoardInEachFormat) {
    Paint();
    const struct {
        MapImageFormat format;
        const char* extension;
    } cases[] = {{MapImageFormat::Ppm, ".ppm"}, {MapImageFormat::Png, ".png"}, {MapImageFormat::Jpg, ".jpg"},
                 {MapImageFormat::Pnm, ".pnm"}, {MapImageFormat::Rgb, ".rgb"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        ClearExports();
        exporter_->Format = c.format;
        Key(engine::KeyCode::K);
        EXPECT_FALSE(exporter_->exportBusy());
        FinishWrites();
        const std::vector<fs::path> files = Exported();
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].filename().string();
        EXPECT_EQ(name.rfind("Map_my layout_2880x2160_", 0), 0u) << name;
        EXPECT_EQ(files[0].extension().string(), c.extension);
        const std::vector<uint8_t> bytes = Slurp(files[0]);
        if (c.format == MapImageFormat::Png || c.format == MapImageFormat::Jpg) {
            engine::ImageInfo info;
            std::string error;
            ASSERT_TRUE(engine::ImageConversion::ReadImageInfo(bytes, info, error)) << error;
            EXPECT_EQ(info.width, 2880);
            EXPECT_EQ(info.height, 2160);
        } else {
            const std::string header = c.format == MapImageFormat::Rgb ? "" : "P6\n2880 2160\n255\n";
            ASSERT_EQ(bytes.size(), header.size() + 2880u * 2160u * 3u);
            EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(header.size())), header);
        }
        ASSERT_FALSE(Notices().empty());
        EXPECT_EQ(Notices().back(), "Picture saved. Path: " + files[0].string());
    }
    // The notice goes after its two seconds.
    Frame(130);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(MapImageExporterTest, RowsOfAHeaderedExportRunTopFirst) {
    auto readback = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGB24);
    // Bottom row red, top row blue, as the read-back holds them (bottom first).
    readback->SetPixels32(std::vector<engine::Color32>{{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}});
    const std::vector<uint8_t> ppm = MapImageExporter::Encode(*readback, MapImageFormat::Ppm);
    EXPECT_EQ(ppm, (std::vector<uint8_t>{0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0}));
    EXPECT_EQ(MapImageExporter::Encode(*readback, MapImageFormat::Rgb), readback->GetRawTextureData());
}

TEST_F(MapImageExporterTest, SeveralRequestsInAFrameGiveOneExportAndTypingBlocksTheKey) {
    exporter_->Format = MapImageFormat::Png;
    exporter_->ExportWidth = 320;
    exporter_->ExportHeight = 240;
    exporter_->RequestExport();
    exporter_->RequestExport();
    Frame();
    FinishWrites();
    EXPECT_EQ(Exported().size(), 1u);

    ClearExports();
    exporter_->TypingField->gameObject()->SetActive(true);
    exporter_->TypingField->ActivateInputField();
    Frame(2);
    Key(engine::KeyCode::K);
    FinishWrites();
    EXPECT_TRUE(Exported().empty());
}

// The scene comes back exactly as it was: after an export, after one whose encoder throws, after
// a live and a document thumbnail, and after a thumbnail whose encoder throws.
TEST_F(MapImageExporterTest, CapturesLeaveTheSceneExactlyAsBefore) {
    Paint();
    ASSERT_TRUE(GameObject::Find(MapImageExporter::MarkerObjectName)) << "the place tool's preview shows";
    exporter_->ExportWidth = 400;
    exporter_->ExportHeight = 300;
    const std::string before = SceneState();
    ASSERT_NE(before.find("marker 1,1,1,0.5"), std::string::npos) << before;

    exporter_->ExportNow();
    EXPECT_EQ(SceneState(), before);

    exporter_->EncoderOverride = [](const engine::Texture2D&, MapImageFormat) -> std::vector<uint8_t> {
        throw std::runtime_error("encoder broke");
    };
    exporter_->ExportNow();
    EXPECT_EQ(SceneState(), before);
    EXPECT_FALSE(exporter_->exportBusy());
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back(), "The picture could not be saved: encoder broke");
    EXPECT_THROW(exporter_->Capture(nullptr), std::runtime_error);
    EXPECT_EQ(SceneState(), before);
    SaveData document;
    document.BackgroundTab = 1;
    document.PlacedObjects->push_back(std::make_shared<PlacedObjectData>(PlacedObjectData{"Stone", "Stone", 0, 7, 1, 1, 0}));
    EXPECT_THROW(exporter_->Capture(&document), std::runtime_error);
    Frame();
    EXPECT_EQ(SceneState(), before);

    exporter_->EncoderOverride = nullptr;
    exporter_->Capture(nullptr);
    EXPECT_EQ(SceneState(), before);
    exporter_->Capture(&document);
    Frame();  // the temporary objects leave at the end of the frame
    EXPECT_EQ(SceneState(), before);
    EXPECT_FALSE(exporter_->CaptureCamera->enabled());

    // Not kept: both targets go.
    exporter_->KeepRenderTargets = false;
    exporter_->ExportNow();
    exporter_->Capture(nullptr);
    EXPECT_FALSE(exporter_->exportTarget());
    EXPECT_FALSE(exporter_->thumbnailTarget());
    EXPECT_EQ(SceneState(), before);
}

// Thumbnails are PNGs of the thumbnail size from targets of their own, whatever the export's
// format and whichever ran first.
TEST_F(MapImageExporterTest, ThumbnailsArePngsOfTheThumbnailSize) {
    Paint();
    exporter_->Format = MapImageFormat::Ppm;
    exporter_->ExportNow();
    SaveData document;
    document.PlacedObjects->push_back(std::make_shared<PlacedObjectData>(PlacedObjectData{"Stone", "Stone", 0, 7, 1, 1, 0}));
    for (const SaveData* d : std::initializer_list<const SaveData*>{nullptr, &document}) {
        const std::vector<uint8_t> png = exporter_->Capture(d);
        engine::ImageInfo info;
        std::string error;
        ASSERT_TRUE(engine::ImageConversion::ReadImageInfo(png, info, error)) << error;
        EXPECT_EQ(info.type, engine::ImageFileType::Png);
        EXPECT_EQ(info.width, 1440);
        EXPECT_EQ(info.height, 1080);
    }
    EXPECT_EQ(exporter_->exportTarget()->width(), 2880);
    EXPECT_EQ(exporter_->thumbnailTarget()->width(), 1440);
}

// A document thumbnail draws the document, not the live board: a record of the document shows
// in its cell, a live piece elsewhere does not, and a category-4 record is half transparent.
TEST_F(MapImageExporterTest, ADocumentThumbnailDrawsTheDocumentInPlaceOfTheBoard) {
    Paint();  // live pieces in cells (0, 2) to (4, 2)
    SaveData document;
    document.PlacedObjects->push_back(std::make_shared<PlacedObjectData>(PlacedObjectData{"Stone", "Stone", 0, 7, -20, 10, 0}));
    engine::DecodedImage image;
    std::string error;
    ASSERT_TRUE(engine::ImageConversion::DecodeImage(exporter_->Capture(&document), {}, image, error)) << error;
    // 18 pixels a cell; cell (x, y) is centred at ((x + 39.5) × 18, (y + 29.5) × 18) from the bottom left.
    auto at = [&](int x, int y) {
        const int px = (x + 39) * 18 + 9, py = (y + 29) * 18 + 9;
        return image.pixels[static_cast<size_t>(py) * static_cast<size_t>(image.width) + static_cast<size_t>(px)];
    };
    const engine::Color32 stone = at(-20, 10), emptyCell = at(-20, 12), livePiece = at(1, 2);
    EXPECT_GT(stone.r, 110) << "the document's piece";
    EXPECT_LT(emptyCell.r, 90);
    EXPECT_LT(livePiece.r, 90) << "the live board is hidden";
}

// A document thumbnail is drawn from the live pieces where they hold its records: right after a
// save, all of them (every layer shown, on the document's background); after edits, the pieces
// that changed are hidden and the records they no longer hold drawn with temporary objects. Both
// give, pixel for pixel, the picture of the document drawn with temporary objects alone.
TEST_F(MapImageExporterTest, ADocumentIsDrawnFromTheLivePiecesThatHoldItsRecords) {
    WorldSaveController* c = Controller();
    const struct {
        const char* name;
        ItemCategory category;
    } items[] = {{"Stone", ItemCategory::Front}, {"Stone Wall", ItemCategory::Back}, {"Rope", ItemCategory::Middle},
                 {"Mark", ItemCategory::Overlay}};
    std::vector<ItemDefinition*> definitions;
    int x = -30;
    for (const auto& item : items) {
        auto* d = engine::ScriptableObject::CreateInstance<ItemDefinition>();
        d->SetName(item.name);
        d->SetCategory(item.category);
        d->SetSortingOrder(WorldSaveController::DefaultSortingOrder(static_cast<int32_t>(item.category)));
        d->SetSprite(AssetCache::Load(std::string(EditorNames::CategorySpritePrefix) + ItemCategories::Name(item.category) +
                                      std::string(EditorNames::CategorySpriteSeparator) + item.name));
        ASSERT_TRUE(d->sprite()) << item.name;
        definitions.push_back(d);
        for (int i = 0; i < 6; ++i, ++x)
            PlacementUtility::SpawnPlacedObject(c->objectsRoot()->transform(), {static_cast<float>(x / 2), 5, 0}, d, c);
    }
    LayerVisibilityPanel::Instance()->BackToggle->SetIsOn(false);  // hidden on screen, not in the picture
    c->Tabs->SelectTab(1);
    Frame();
    const std::shared_ptr<SaveData> document = WorldSaveController::Snapshot(c->data().get());
    const std::string before = SceneState();
    auto drawnAlone = [&] {
        engine::Ref<WorldSaveController> controller = exporter_->SaveController;
        exporter_->SaveController = nullptr;  // no records to pair pieces with
        auto pixels = exporter_->CapturePixels(document.get(), false);
        exporter_->SaveController = controller;
        Frame();
        return pixels;
    };
    const auto alone = drawnAlone();
    EXPECT_EQ(SceneState(), before);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->width(), 1440);
    EXPECT_EQ(alone->height(), 1080);

    const auto live = exporter_->CapturePixels(document.get(), true);
    EXPECT_EQ(SceneState(), before);
    ASSERT_TRUE(live);
    EXPECT_TRUE(live->GetRawTextureData() == alone->GetRawTextureData());

    // Edits since: a piece gone and one added; then one moved as well (its cell in the board
    // index is now out of date).
    const auto& pieces = c->objectsRoot()->transform()->children();
    engine::Object::DestroyImmediate(pieces.at(2)->gameObject());
    PlacementUtility::SpawnPlacedObject(c->objectsRoot()->transform(), {10, 10, 0}, definitions[0], c);
    for (bool move : {false, true}) {
        SCOPED_TRACE(move ? "moved" : "removed and added");
        if (move) {
            engine::GameObject* moved = pieces.at(8)->gameObject();
            moved->transform()->SetPosition({-35, 9, 0});
            c->OnPieceChanged(moved->GetComponent<GridPiece>());
        }
        Frame();
        ASSERT_NE(WorldSaveController::ContentHash(c->data().get()), WorldSaveController::ContentHash(document.get()));
        const std::string edited = SceneState();
        const auto paired = exporter_->CapturePixels(document.get(), false);
        Frame();
        EXPECT_EQ(SceneState(), edited);
        EXPECT_TRUE(paired->GetRawTextureData() == alone->GetRawTextureData());
    }

    // The hidden layer is in the picture: without its records it differs.
    std::erase_if(*document->PlacedObjects, [](const auto& r) { return r->Category == 1; });
    EXPECT_TRUE(drawnAlone()->GetRawTextureData() != alone->GetRawTextureData());
}

// An export that cannot make its folder shows a red failure notice and writes nothing.
TEST_F(MapImageExporterTest, AnExportThatCannotWriteSaysSo) {
    std::ofstream(Pictures()) << "a file where the folder should be";
    exporter_->ExportNow();
    FinishWrites();
    EXPECT_FALSE(exporter_->exportBusy());
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back().rfind(MapImageExporter::FailedNoticePrefix, 0), 0u) << Notices().back();
    EXPECT_TRUE(fs::is_regular_file(Pictures()));
}

TEST(MapImageExporterNames, TheSlotNameIsTakenAsTextNotAsAPattern) {
    EXPECT_EQ(MapImageExporter::ExportFileName("a {0} %s/b", 2880, 2160, "20260101-120000", MapImageFormat::Png),
              "Map_a {0} %s_b_2880x2160_20260101-120000.png");
    EXPECT_EQ(MapImageExporter::RawHeader(2880, 2160), (std::vector<uint8_t>{'P', '6', '\n', '2', '8', '8', '0', ' ', '2', '1', '6',
                                                                           '0', '\n', '2', '5', '5', '\n'}));
}

} // namespace
} // namespace mireholt
