/*
 * Checks how the controller keeps a save document in step with the pieces on the board and how it
 * notices changes. The first tests call the static hash and snapshot functions on hand-made
 * documents and need no scene. The fixture tests place, change and remove real pieces, then
 * compare the records and the dirty flag. Many of them clear the flag between steps, because
 * placing a piece already sets it and would hide what the next call does. Readiness matters too: a
 * controller that is not ready ignores marks and keeps no records until they are captured.
 */
#include "saves/WorldSaveController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/EditorFixture.h"
#include "engine/core/Debug.h"

namespace mireholt {
namespace {

using Bytes = std::vector<uint8_t>;

// The one name fills both the name and the sprite id. The defaults, category 0 and layer 7, are
// those of a front piece, so such a record can match a placed front Stone.
std::shared_ptr<PlacedObjectData> Rec(std::string name, float x, float y, int32_t category = 0, int32_t layer = 7) {
    return std::make_shared<PlacedObjectData>(PlacedObjectData{name, name, category, layer, x, y, 0.0f});
}

SaveData Document() {
    SaveData d;
    d.ReservedData = MakeBytes();
    return d;
}

TEST(WorldSaveControllerHash, BytesFoldTheLengthWithASampleOfTheBytes) {
    // The value follows from starting with the length, 3, and for each sampled byte multiplying by
    // 31 and XORing the byte in, with the last byte folded in once more at the end: 60, 1830,
    // 56825, 1761604.
    EXPECT_EQ(WorldSaveController::HashBytes(MakeBytes({97, 98, 99})), 1761604);
    EXPECT_EQ(WorldSaveController::HashBytes(MakeBytes()), 0);
    EXPECT_EQ(WorldSaveController::HashBytes(nullptr), 0);
    // Only every (n ÷ 8)-th byte and the last are read: a change elsewhere goes unseen.
    Bytes long_(64, 1);
    // With 64 bytes the stride is 8, so indexes 0, 8, 16 and so on up to 56 are read, plus 63.
    // Index 3 falls between two samples, while 8 and 63 are read.
    const int32_t base = WorldSaveController::HashBytes(MakeBytes(long_));
    Bytes unread = long_;
    unread[3] = 9;
    EXPECT_EQ(WorldSaveController::HashBytes(MakeBytes(unread)), base);
    Bytes read = long_;
    read[8] = 9;
    EXPECT_NE(WorldSaveController::HashBytes(MakeBytes(read)), base);
    Bytes last = long_;
    last[63] = 9;
    EXPECT_NE(WorldSaveController::HashBytes(MakeBytes(last)), base);
}

TEST(WorldSaveControllerHash, KnownDocumentsHashToKnownValues) {
    SaveData empty = Document();
    // Fixed numbers pin the formula itself: a different constant or folding order would fail here
    // even if the hash still told documents apart. An absent image list must also hash differently
    // from an empty one.
    EXPECT_EQ(WorldSaveController::ContentHash(&empty), 31906161);
    empty.CustomImages.reset();
    EXPECT_EQ(WorldSaveController::ContentHash(&empty), 31399714);
    EXPECT_EQ(WorldSaveController::ContentHash(nullptr), 0);
}

TEST(WorldSaveControllerHash, OnlyContentCountsNotOrderThumbnailOrHotbar) {
    SaveData d = Document();
    d.PlacedObjects->push_back(Rec("Stone", 1, 2));
    d.PlacedObjects->push_back(Rec("Brick", 3, 4));
    // The absent record counts as content. The "a record less" case pops exactly this entry, and
    // the hash has to change.
    d.PlacedObjects->push_back(nullptr);
    const int32_t base = WorldSaveController::ContentHash(&d);

    struct Change {
        const char* what;
        std::function<void(SaveData&)> apply;
        bool changesHash;
    };
    // Each case applies one edit to its own copy. The two moves set the tolerance: 1 to 1.0004
    // must hash the same, 1 to 2 must not.
    const Change changes[] = {
        {"reordered", [](SaveData& s) { std::swap((*s.PlacedObjects)[0], (*s.PlacedObjects)[1]); }, false},
        {"moved by 0.0004", [](SaveData& s) { (*s.PlacedObjects)[0]->X += 0.0004f; }, false},
        {"a new thumbnail", [](SaveData& s) { s.Thumbnail = MakeBytes({1, 2, 3}); }, false},
        {"a hotbar entry", [](SaveData& s) { s.HotbarEntries->push_back(std::make_shared<HotbarEntry>()); }, false},
        {"moved by one cell", [](SaveData& s) { (*s.PlacedObjects)[0]->X += 1.0f; }, true},
        {"renamed", [](SaveData& s) { (*s.PlacedObjects)[0]->Name = "Plank"; }, true},
        {"another sorting order", [](SaveData& s) { (*s.PlacedObjects)[1]->Layer = 3; }, true},
        {"a record less", [](SaveData& s) { s.PlacedObjects->pop_back(); }, true},
        {"another tab", [](SaveData& s) { s.BackgroundTab = 2; }, true},
        {"reserved bytes", [](SaveData& s) { s.ReservedData = MakeBytes({5}); }, true},
        {"a custom image", [](SaveData& s) { s.CustomImages->push_back(std::make_shared<CustomImageEntry>()); }, true},
    };
    for (const Change& c : changes) {
        SaveData copy = d;
        copy.PlacedObjects.emplace();
        // Copying the document copies only the pointers to its records, so they are rebuilt here.
        // Otherwise an edit such as the rename would reach the shared original and spoil every
        // later case. Category and layer are left to the defaults, which is right only while the
        // originals use them too.
        for (const auto& r : *d.PlacedObjects) copy.PlacedObjects->push_back(r ? Rec(r->Name, r->X, r->Y) : nullptr);
        c.apply(copy);
        EXPECT_EQ(WorldSaveController::ContentHash(&copy) != base, c.changesHash) << c.what;
    }
}

TEST(WorldSaveControllerSnapshot, CopiesRecordsAndEntriesAndSharesTheBytes) {
    EXPECT_EQ(WorldSaveController::Snapshot(nullptr), nullptr);

    SaveData d;
    d.Thumbnail = MakeBytes({1, 2});
    d.BackgroundTab = 3;
    d.ReservedData = MakeBytes({7});
    d.PlacedObjects->push_back(Rec("Stone", 1, 2));
    d.PlacedObjects->push_back(nullptr);
    auto image = std::make_shared<CustomImageEntry>();
    image->Name = "CustomImage_1";
    image->Category = 2;
    image->Png = MakeBytes({9});
    d.CustomImages->push_back(image);
    // Makes the list absent rather than empty, to show that the snapshot fills it in.
    d.HotbarEntries.reset();

    auto s = WorldSaveController::Snapshot(&d);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->Thumbnail);
    // The source has a two-byte thumbnail, but the snapshot starts with an empty array, present
    // and not null.
    EXPECT_TRUE(s->Thumbnail->empty());
    EXPECT_EQ(s->BackgroundTab, 3);
    EXPECT_EQ(s->ReservedData, d.ReservedData) << "the same array";
    ASSERT_EQ(s->PlacedObjects->size(), 1u) << "absent records are left out";
    // The pointers must differ while the contents match, which is what lets the live record be
    // edited while the snapshot is in use.
    EXPECT_NE((*s->PlacedObjects)[0], (*d.PlacedObjects)[0]);
    EXPECT_EQ(*(*s->PlacedObjects)[0], *(*d.PlacedObjects)[0]);
    ASSERT_EQ(s->CustomImages->size(), 1u);
    const auto& copy = (*s->CustomImages)[0];
    EXPECT_NE(copy, image);
    EXPECT_EQ(copy->Name, "CustomImage_1");
    EXPECT_EQ(copy->Category, 2);
    // This compares pointers: the picture bytes are shared and only the entry around them is
    // copied. Replacing an entry's array is therefore fine, but changing its bytes in place would
    // show in the snapshot as well.
    EXPECT_EQ(copy->Png, image->Png);
    ASSERT_TRUE(copy->VariantPng);
    EXPECT_TRUE(copy->VariantPng->empty());
    ASSERT_TRUE(s->HotbarEntries);
    EXPECT_TRUE(s->HotbarEntries->empty()) << "an absent list becomes empty";

    (*d.PlacedObjects)[0]->X = 30;
    EXPECT_EQ((*s->PlacedObjects)[0]->X, 1.0f) << "later edits do not reach the snapshot";
    SaveData bare;
    // An absent array must come back as a present one, so users of a snapshot can read it without
    // a null check.
    bare.ReservedData = nullptr;
    ASSERT_TRUE(WorldSaveController::Snapshot(&bare)->ReservedData);
}

class WorldSaveControllerTest : public EditorFixture {};

TEST_F(WorldSaveControllerTest, TheInstanceIsTheLatestLiveController) {
    EXPECT_EQ(WorldSaveController::Instance(), nullptr);
    WorldSaveController::MarkDirty();  // without a controller: nothing
    WorldSaveController* first = MakeController();
    EXPECT_EQ(WorldSaveController::Instance(), first);
    WorldSaveController* second = MakeController();
    EXPECT_EQ(WorldSaveController::Instance(), second);
    // The static call reaches only the current instance, so the older controller stays unmarked
    // although it is still alive.
    WorldSaveController::MarkDirty();
    EXPECT_TRUE(second->IsDirty());
    EXPECT_FALSE(first->IsDirty());

    engine::Object::Destroy(first->gameObject());
    // The destruction is given a step to take effect before the instance is read again.
    Step();
    EXPECT_EQ(WorldSaveController::Instance(), second) << "only its own instance is cleared";
    engine::Object::Destroy(second->gameObject());
    Step();
    EXPECT_EQ(WorldSaveController::Instance(), nullptr);
    WorldSaveController::MarkDirty();
}

TEST_F(WorldSaveControllerTest, MarksDoNothingUntilALayoutIsLoaded) {
    // The argument makes a controller that is not ready yet. Both routes, the static mark and the
    // controller's own, have to be ignored until SetReady(true).
    WorldSaveController* c = MakeController(false);
    WorldSaveController::MarkDirty();
    c->MarkSelfDirty();
    EXPECT_FALSE(c->IsDirty());
    c->SetReady(true);
    c->MarkSelfDirty();
    EXPECT_TRUE(c->IsDirty());
}

TEST_F(WorldSaveControllerTest, PlacingTwiceKeepsOneRecordRefreshedAndMarksBothTimes) {
    WorldSaveController* c = MakeController();
    GridPiece* piece = Place(Item("Stone", ItemCategory::Front), 2, 3, c);
    // Place has already registered the piece and marked the controller. Clearing the mark shows
    // that the second OnPiecePlaced sets it again, while the existing record moves from x 2 to 5
    // instead of gaining a twin.
    c->ClearDirty();
    piece->transform()->SetPosition({5, 6, 0});
    c->OnPiecePlaced(piece);
    ASSERT_EQ(c->data()->PlacedObjects->size(), 1u);
    EXPECT_EQ((*c->data()->PlacedObjects)[0]->X, 5.0f);
    EXPECT_TRUE(c->IsDirty());
}

TEST_F(WorldSaveControllerTest, AChangeMarksOnlyWhenAValueDiffers) {
    WorldSaveController* c = MakeController();
    GridPiece* piece = Place(Item("Stone", ItemCategory::Front), 2, 3, c);
    c->ClearDirty();
    piece->transform()->SetPosition({2.0000001f, 3, 0});
    c->OnPieceChanged(piece);
    EXPECT_FALSE(c->IsDirty()) << "positions compare approximately";
    const ItemDefinition* d = piece->definition();
    // The name, sprite and category are carried over and only the sorting order becomes 2, so the
    // mark that follows can come from that value alone. It is stored in the record as Layer.
    piece->SetDefinition(ItemDefinition::SharedCopy(d->name(), d->sprite(), d->category(), 2, nullptr, nullptr));
    c->OnPieceChanged(piece);
    EXPECT_TRUE(c->IsDirty());
    EXPECT_EQ(c->RecordOf(piece)->Layer, 2);

    // This controller has never seen the piece, so it has no record to refresh and must neither
    // add one nor become dirty.
    WorldSaveController* other = MakeController();
    other->OnPieceChanged(piece);
    EXPECT_TRUE(other->data()->PlacedObjects->empty()) << "a change never adds a record";
    EXPECT_FALSE(other->IsDirty());
}

TEST_F(WorldSaveControllerTest, RemovingAnUnknownPieceRemovesTheLastMatchingRecord) {
    WorldSaveController* c = MakeController();
    // No controller is passed, so the piece registers with the current instance, which is c at
    // this point, as the last check confirms. Creating the second controller first would give the
    // record to that one and break the test.
    GridPiece* piece = Place(Item("Stone", ItemCategory::Front), 2, 3, nullptr);
    WorldSaveController* other = MakeController();
    auto& list = *other->data()->PlacedObjects;
    // The search runs from the end: the null entry is passed over, the fourth record differs in
    // layer, and the third matches name, place and layer, so it goes. The layer 1 record then
    // moves up to index 2.
    list = {Rec("Stone", 2, 3), Rec("Brick", 2, 3), Rec("Stone", 2, 3), Rec("Stone", 2, 3, 0, 1), nullptr};
    const auto keep = list[0];
    other->OnPieceRemoved(piece);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], keep) << "of identical records the latest goes";
    EXPECT_EQ(list[2]->Layer, 1);
    EXPECT_TRUE(other->IsDirty());

    // Same name but another place, so it is no match: the name alone must not be enough to remove
    // a record.
    list = {Rec("Stone", 9, 9)};
    other->ClearDirty();
    other->OnPieceRemoved(piece);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(other->IsDirty()) << "nothing removed, nothing marked";
    EXPECT_EQ(c->data()->PlacedObjects->size(), 1u);
}

TEST_F(WorldSaveControllerTest, AnItemWithoutASpriteIsSavedUnderItsObjectName) {
    WorldSaveController* c = MakeController();
    auto* item = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    item->SetName("Nameless");
    item->SetCategory(ItemCategory::Detail);
    item->SetSortingOrder(6);
    GridPiece* piece = Place(item, -1, -2, c);
    // With no sprite to take an id from, the object name fills both text fields. The 3 is the
    // Detail category.
    EXPECT_EQ(*c->RecordOf(piece), (PlacedObjectData{"Nameless", "Nameless", 3, 6, -1.0f, -2.0f, 0.0f}));
}

TEST_F(WorldSaveControllerTest, RecordsThatCouldNotBeReadBackAreRefused) {
    WorldSaveController* c = MakeController();
    engine::LogCapture log;
    // Loading drops records with category 7 or a position that is not finite, as the repair table
    // in the load tests shows. Refusing them when they are placed keeps a document from holding
    // pieces that would vanish on the next load.
    auto* odd = Item("Stone", static_cast<ItemCategory>(7));
    Place(odd, 0, 0, c);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Place(Item("Stone", ItemCategory::Front), nan, 0, c);
    Place(Item("Stone", ItemCategory::Front), 0, std::numeric_limits<float>::infinity(), c);
    EXPECT_TRUE(c->data()->PlacedObjects->empty());
    // The link from piece to record must be missing as well, not just the entry in the list.
    EXPECT_EQ(c->recordCount(), 0u);
    EXPECT_GE(log.Count(engine::LogType::Warning, "category 7"), 1);
    EXPECT_GE(log.Count(engine::LogType::Warning, "not finite"), 2);
}

TEST_F(WorldSaveControllerTest, CaptureAllRebuildsTheRecordsInChildOrder) {
    WorldSaveController* c = MakeController(false);
    GridPiece* a = Place(Item("Stone", ItemCategory::Front), 0, 0, c);
    GridPiece* b = Place(Item("Stone Wall", ItemCategory::Back, 1), 1, 0, c);
    // A child without a GridPiece sits between the pieces, to show that the capture skips it and
    // keeps the order of the rest.
    engine::GameObject::New("NotAPiece")->transform()->SetParent(root_->transform(), false);
    GridPiece* d = Place(Item("Rope", ItemCategory::Middle, 4), 2, 0, c);
    // No piece on the board stands behind this record, so the capture has to drop it rather than
    // add to the list.
    c->data()->PlacedObjects->push_back(Rec("Stale", 9, 9));
    EXPECT_EQ(c->data()->PlacedObjects->size(), 1u) << "a loading controller keeps no records itself";

    c->CaptureAll();
    // The reference is taken after the capture and read again after the removal below, so it shows
    // the live list and not a copy.
    const auto& list = *c->data()->PlacedObjects;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], c->RecordOf(a));
    EXPECT_EQ(list[1], c->RecordOf(b));
    EXPECT_EQ(list[2], c->RecordOf(d));
    EXPECT_EQ(list[1]->Name, "Stone Wall");

    // Once ready, the controller follows removals by itself: destroying b takes its record out
    // without a direct call to OnPieceRemoved, and the record of d moves up to index 1.
    c->SetReady(true);
    Destroy(b);
    Step();
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], c->RecordOf(d));
}

} // namespace
} // namespace mireholt
