// Opening a slot in the editor: progress, repairs, the pieces, unreadable slots, and the way back
// to the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>

#include "editor/EditorNames.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/ObjectQueries.h"
#include "engine/ui/Slider.h"
#include "saves/EditorSceneFixture.h"
#include "saves/SaveMessages.h"
#include "saves/SavePaths.h"
#include "saves/SaveStorage.h"
#include "saves/SavedSprites.h"
#include "shell/LoadErrorNotice.h"
#include "shell/TabGroup.h"

namespace mireholt {
namespace {

using engine::GameObject;
using Record = std::shared_ptr<PlacedObjectData>;

Record R(std::string name, std::string id, int category, int layer, float x, float y) {
    return std::make_shared<PlacedObjectData>(PlacedObjectData{std::move(name), std::move(id), category, layer, x, y, 0});
}

std::vector<uint8_t> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class WorldLoadTest : public EditorSceneFixture {
protected:
    // 250 stones in distinct cells, rows -26 to -23, the first few needing repairs.
    static SaveData Fixture() {
        SaveData d;
        d.BackgroundTab = 1;
        for (int i = 0; i < 250; ++i)
            d.PlacedObjects->push_back(R("Stone", "Stone", 0, 7, static_cast<float>(-39 + i % 80), static_cast<float>(-26 + i / 80)));
        auto& l = *d.PlacedObjects;
        l[0]->Name = l[0]->SpriteId = "Cobblestone";  // renamed
        l[1]->SpriteId = "";                          // the name gives the id
        l[1]->Name = "Brick";
        *l[2] = {"Hemp Rope", "Hemp Rope", 2, 4, l[2]->X, l[2]->Y, 0};  // the swapped pair
        l[3]->Layer = 3;                                           // front at 3 becomes 7
        l[4]->Name = "Plank_Top";                                  // an older name suffix
        l[4]->SpriteId = "Plank";
        l[5]->Name = l[5]->SpriteId = "No Such Item";  // a placeholder piece
        return d;
    }
    static std::vector<GridPiece*> Pieces() {
        std::vector<GridPiece*> out;
        for (engine::Transform* t : Controller()->objectsRoot()->transform()->children())
            if (auto* p = t->gameObject()->GetComponent<GridPiece>()) out.push_back(p);
        return out;
    }
};

// The overlay runs 0, 0.26 and 0.52 every hundred pieces, 0.65, 0.75, the palette's 0.75 to
// 0.98, and is hidden; the pieces and the document show every repair; the tab comes back.
TEST_F(WorldLoadTest, ASlotOf250RecordsLoadsWithItsProgressAndRepairs) {
    SaveData d = Fixture();
    SaveStorage::Write(SlotName, d);
    std::vector<float> shown;
    engine::Ref<GameObject> overlay;
    OnEditorBuilt = [&] {
        auto* hud = engine::FindAnyObjectByType<EditorHud>();
        overlay = hud->LoadingOverlay;
        auto* bar = overlay->GetComponentInChildren<engine::Slider>(true);
        bar->SetValueWithoutNotify(0.5f);
        bar->onValueChanged().AddListener([&](float v) { shown.push_back(v); });
        Controller()->ReloadCatalogue = [](std::function<void(float)> report) -> engine::IEnumerator {
            report(0);
            co_yield nullptr;
            report(0.5f);
            co_yield nullptr;
            report(1);
        };
    };
    OpenEditor();
    ASSERT_TRUE(Controller()->isReady());
    const std::vector<float> expected = {0, 0.26f, 0.52f, 0.65f, 0.75f, 0.865f, 0.98f, 1};
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 1e-5f) << i;
    EXPECT_FALSE(overlay->activeSelf());

    ASSERT_EQ(Pieces().size(), 250u);
    std::set<const ItemDefinition*> copies;
    for (GridPiece* p : Pieces()) copies.insert(p->definition());
    EXPECT_EQ(copies.size(), 5u) << "one item copy per look: stone, brick, rope, plank, placeholder";
    const auto& records = *Controller()->data()->PlacedObjects;
    ASSERT_EQ(records.size(), 250u);
    EXPECT_EQ(Controller()->recordCount(), 250u);
    EXPECT_EQ(records[0]->SpriteId, "Stone");
    EXPECT_EQ(records[0]->Name, "Stone");
    EXPECT_EQ(records[1]->SpriteId, "Brick");
    EXPECT_EQ(records[2]->Name, "Rope");
    EXPECT_EQ(records[2]->SpriteId, "Rope") << "the older id of the pair";
    EXPECT_EQ(records[2]->Category, 2);
    EXPECT_EQ(records[3]->Layer, 7);
    EXPECT_EQ(records[4]->Name, "Plank");
    EXPECT_EQ(records[5]->SpriteId, "Placeholder");
    EXPECT_EQ(records[5]->Category, 0);
    EXPECT_EQ(records[5]->Layer, 7);
    EXPECT_EQ(engine::FindAnyObjectByType<TabGroup>()->CurrentIndex, 1);
    EXPECT_EQ(Controller()->data()->BackgroundTab, 1);
    EXPECT_FALSE(Controller()->IsDirty());
    EXPECT_TRUE(Controller()->IsAutosaveArmed());

    // The load lets go of exactly the handles it took: one held here keeps the controller's
    // handle state after the scene is gone.
    engine::Ref<WorldSaveController> held = Controller();
    engine::SceneManager::LoadScene(0);
    Frame(2);
    EXPECT_FALSE(held);
    EXPECT_GE(held.life().holders(), 1u);
}

// Repairs one record at a time, as the load does; false drops the record.
TEST(WorldLoadRepairs, EachRuleAsATable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        PlacedObjectData in;
        bool kept;
        PlacedObjectData out;
    } cases[] = {
        {"only a name", {"Brick", "", 0, 7, 0, 0, 0}, true, {"Brick", "Brick", 0, 7, 0, 0, 0}},
        {"only an id", {"", "Brick", 0, 7, 0, 0, 0}, true, {"Brick", "Brick", 0, 7, 0, 0, 0}},
        {"neither", {"", "", 0, 7, 0, 0, 0}, false, {}},
        {"pair: name B, id A", {"Hemp Rope", "Rope", 2, 4, 0, 0, 0}, true, {"Rope", "Hemp Rope", 2, 4, 0, 0, 0}},
        {"pair: id B", {"Hemp Rope", "Hemp Rope", 2, 4, 0, 0, 0}, true, {"Rope", "Rope", 2, 4, 0, 0, 0}},
        {"pair: only for category 2", {"Hemp Rope", "Rope", 1, 4, 0, 0, 0}, true, {"Hemp Rope", "Rope", 2, 4, 0, 0, 0}},
        {"renames apart, no chains", {"Old Lamp", "Lamp", 3, 6, 0, 0, 0}, true, {"Lamp", "Lantern", 3, 6, 0, 0, 0}},
        {"category corrected with its order", {"Ladder", "Ladder", 3, 2, 0, 0, 0}, true, {"Ladder", "Ladder", 2, 4, 0, 0, 0}},
        {"category right: order kept", {"Ladder", "Ladder", 2, 9, 0, 0, 0}, true, {"Ladder", "Ladder", 2, 9, 0, 0, 0}},
        {"front 3 becomes 7", {"Sand", "Sand", 0, 3, 0, 0, 0}, true, {"Sand", "Sand", 0, 7, 0, 0, 0}},
        {"detail 5 becomes 6", {"Torch", "Torch", 3, 5, 0, 0, 0}, true, {"Torch", "Torch", 3, 6, 0, 0, 0}},
        {"back 5 stays", {"Moss Wall", "Moss Wall", 1, 5, 0, 0, 0}, true, {"Moss Wall", "Moss Wall", 1, 5, 0, 0, 0}},
        {"suffix cut", {"Sand_Top", "Sand", 0, 7, 0, 0, 0}, true, {"Sand", "Sand", 0, 7, 0, 0, 0}},
        {"category out of range", {"Sand", "Sand", 7, 7, 0, 0, 0}, false, {}},
        {"position not finite", {"Sand", "Sand", 0, 7, nan, 0, 0}, false, {}},
        {"off the board", {"Sand", "Sand", 0, 7, 41, 0, 0}, false, {}},
        {"board corner", {"Sand", "Sand", 0, 7, -39, 30, 0}, true, {"Sand", "Sand", 0, 7, -39, 30, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlacedObjectData r = c.in;
        ASSERT_EQ(WorldSaveController::RepairRecord(r), c.kept);
        if (c.kept) {
            EXPECT_EQ(r, c.out) << r.Name << " / " << r.SpriteId << " " << r.Category << " " << r.Layer;
        }
    }
}

// A record with neither name nor id, and one off the board, leave the document; a custom image
// whose entry is missing becomes a placeholder; a brand-new slot opens empty and ready.
TEST_F(WorldLoadTest, DroppedRecordsLeaveTheDocumentAndANewSlotOpensEmpty) {
    SaveData d;
    d.PlacedObjects->push_back(R("", "", 0, 7, 0, 0));
    d.PlacedObjects->push_back(R("Sand", "Sand", 0, 7, 90, 0));
    d.PlacedObjects->push_back(R("Sand", "Sand", 0, 7, 1, 2));
    d.PlacedObjects->push_back(R(std::string(EditorNames::CustomImagePrefix) + "3", std::string(EditorNames::CustomImagePrefix) + "3", 0, 7, 2, 2));
    SaveStorage::Write(SlotName, d);
    OpenEditor();
    ASSERT_TRUE(Controller()->isReady());
    const auto& records = *Controller()->data()->PlacedObjects;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->Name, "Sand");
    EXPECT_EQ(records[0]->SpriteId, "Sand_Top") << "its uncovered look, found again under the second key";
    EXPECT_EQ(records[1]->SpriteId, "Placeholder");

    OpenEditor("brand new");
    ASSERT_TRUE(Controller()->isReady());
    EXPECT_TRUE(Controller()->data()->PlacedObjects->empty());
    EXPECT_FALSE(std::filesystem::exists(SavePaths::SlotFilePath("brand new"))) << "nothing written yet";
}

// A slot whose only file cannot be read is never made empty: the editor does not become ready,
// the overlay goes, the menu shows the slot and the reason in red, and the file is unchanged.
TEST_F(WorldLoadTest, AnUnreadableSlotGoesBackToTheMenuWithItsReasonAndIsLeftAlone) {
    SaveData d = Fixture();
    SaveStorage::Write(SlotName, d);
    const std::string path = SavePaths::SlotFilePath(SlotName);
    std::vector<uint8_t> bytes = Slurp(path);
    bytes[bytes.size() / 2] ^= 0x5A;  // fails its integrity check
    { std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size())); }

    OpenEditor();
    Frame(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainMenu");
    EXPECT_FALSE(SceneHandoff::HasPendingSave());
    auto* notice = engine::FindAnyObjectByType<LoadErrorNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->NoticePanel->activeInHierarchy());
    EXPECT_EQ(notice->NoticeText->text(), "The save \"my layout\" could not be opened: " +
                                              std::string(save_messages::kIntegrityFailed));
    EXPECT_FALSE(SceneHandoff::HasPendingLoadError()) << "shown once";
    EXPECT_EQ(Slurp(path), bytes);
    EXPECT_TRUE(SaveStorage::GetBackups(SlotName).empty());
}

TEST_F(WorldLoadTest, WithoutAHandedOverSlotTheEditorFallsBackToTheMenu) {
    SceneHandoff::ClearPendingSave();
    engine::SceneManager::LoadScene(1);
    Frame(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainMenu");
}

} // namespace
} // namespace mireholt
