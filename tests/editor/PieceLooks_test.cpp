/*
 * Checks which sprite a placed piece shows: its uncovered look while nothing covers it, its
 * covered look otherwise. Placing or removing a piece updates the one below, at once outside a
 * batch or when the batch ends. The shown look is carried on into the piece's item definition and,
 * where there is an owner, into its save record. Definitions and sprites are shared between pieces
 * of one look, so several tests compare pointers and not just names. Destroyed pieces leave at the
 * end of the frame, which is why a Step follows before their effect is checked.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "engine/core/Debug.h"

namespace mireholt {
namespace {

using engine::Color32;

class PieceLooksTest : public EditorFixture {};

TEST_F(PieceLooksTest, APieceShowsItsUncoveredLookUntilSomethingCoversItAndAgainWhenThatGoes) {
    WorldSaveController* owner = MakeController();
    GridPiece* dirt = Place(Item("Dirt", ItemCategory::Front), 0.0f, 0.0f, owner);
    // Taken before any look change, so the later checks can show that the same record is updated
    // in place and not replaced.
    const auto record = owner->RecordOf(dirt);
    EXPECT_EQ(ShownName(dirt), "Dirt_Top");
    EXPECT_EQ(dirt->definition()->sprite()->name(), "Dirt_Top") << "the item follows the shown sprite";
    EXPECT_EQ(record->SpriteId, "Dirt_Top");

    GridPiece* stone = Place(Item("Stone", ItemCategory::Front), 0.0f, 1.0f, owner);
    EXPECT_EQ(ShownName(dirt), "Dirt") << "covered at once outside a batch";
    EXPECT_EQ(record->SpriteId, "Dirt");
    EXPECT_EQ(owner->RecordOf(dirt), record) << "the record keeps its identity";
    EXPECT_EQ((*owner->data()->PlacedObjects)[0], record);

    Destroy(stone);
    EXPECT_EQ(ShownName(dirt), "Dirt") << "the cover stays until the end of the frame";
    Step();
    EXPECT_EQ(ShownName(dirt), "Dirt_Top");
    EXPECT_EQ(record->SpriteId, "Dirt_Top");
}

TEST_F(PieceLooksTest, InsideABatchLooksWaitForTheEndOfTheBatch) {
    GridPiece::BeginBatch();
    GridPiece* alone = Place(Item("Dirt", ItemCategory::Front), 0.0f, 0.0f);
    GridPiece* below = Place(Item("Dirt", ItemCategory::Front), 5.0f, 0.0f);
    GridPiece* above = Place(Item("Stone", ItemCategory::Front), 5.0f, 1.0f);
    // Nothing is above this piece, yet it still shows the covered look, because looks are not
    // settled before EndBatch.
    EXPECT_EQ(ShownName(alone), "Dirt") << "spawned look, no refresh inside a batch";
    EXPECT_EQ(ShownName(below), "Dirt");
    GridPiece::EndBatch();
    EXPECT_EQ(ShownName(alone), "Dirt_Top");
    EXPECT_EQ(ShownName(below), "Dirt");

    // The destroyed cover is still on the board when this batch ends, so settling the looks finds
    // the piece covered. The change comes with the Step, after the batch is over.
    GridPiece::BeginBatch();
    Destroy(above);
    GridPiece::EndBatch();
    EXPECT_EQ(ShownName(below), "Dirt");
    Step();
    EXPECT_EQ(ShownName(below), "Dirt_Top") << "the piece that left refreshes the one below itself";
}

TEST_F(PieceLooksTest, WhatCoversAPieceDependsOnItsCategoryAndTheLayerAbove) {
    struct Case {
        const char* below;
        ItemCategory belowCategory;
        const char* above;
        ItemCategory aboveCategory;
        bool covered;
    };
    // In these cases Front is covered by Front alone, Back by Front but not by Back or Overlay,
    // Middle by Front, Middle or Detail, and Detail by Detail.
    const Case cases[] = {
        {"Dirt", ItemCategory::Front, "Stone", ItemCategory::Front, true},
        {"Dirt", ItemCategory::Front, "Rope", ItemCategory::Middle, false},
        {"Dirt", ItemCategory::Front, "Torch", ItemCategory::Detail, false},
        {"Dirt", ItemCategory::Front, "Stone Wall", ItemCategory::Back, false},
        {"Dirt", ItemCategory::Front, "Mark", ItemCategory::Overlay, false},
        {"Platform", ItemCategory::Middle, "Stone", ItemCategory::Front, true},
        {"Platform", ItemCategory::Middle, "Rope", ItemCategory::Middle, true},
        {"Platform", ItemCategory::Middle, "Torch", ItemCategory::Detail, true},
        {"Dirt Wall", ItemCategory::Back, "Stone Wall", ItemCategory::Back, false},
        {"Dirt Wall", ItemCategory::Back, "Mark", ItemCategory::Overlay, false},
        {"Dirt Wall", ItemCategory::Back, "Stone", ItemCategory::Front, true},
        {"Flower", ItemCategory::Detail, "Lantern", ItemCategory::Detail, true},
    };
    float x = -30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.below) + " below " + c.above);
        GridPiece* below = Place(Item(c.below, c.belowCategory), x, 0.0f);
        // Each case must start uncovered, or a false result for covered would prove nothing.
        ASSERT_EQ(ShownName(below), std::string(c.below) + "_Top");
        Place(Item(c.above, c.aboveCategory), x, 1.0f);
        EXPECT_EQ(below->IsCovered(), c.covered);
        EXPECT_EQ(ShownName(below), c.covered ? std::string(c.below) : std::string(c.below) + "_Top");
        // Leaves an empty column between cases so that no pair stands next to another; the twelve
        // pairs run from x -30 to -8.
        x += 2.0f;
    }
}

TEST_F(PieceLooksTest, ACopyOfAnUncoveredPieceStillHasItsMainSpriteAsCoveredLook) {
    GridPiece* original = Place(Item("Dirt", ItemCategory::Front), 0.0f, 0.0f);
    ASSERT_EQ(ShownName(original), "Dirt_Top");
    // The clipboard copies the definition, uncovered sprite and all.
    Place(Item("Stone", ItemCategory::Front), 3.0f, 1.0f);
    ItemDefinition* copy = PlacementUtility::SharedItemDefinition(original->definition(), nullptr);
    ASSERT_EQ(copy->sprite()->name(), "Dirt_Top");
    GridPiece* pasted =
        PlacementUtility::SpawnPlacedObject(root_->transform(), {3, 0, 0}, copy, nullptr)->GetComponent<GridPiece>();
    // The copied definition carries \"Dirt_Top\", so the covered look has to be found by the
    // item's name and not taken from that sprite.
    EXPECT_EQ(pasted->coveredSprite()->name(), "Dirt");
    EXPECT_EQ(ShownName(pasted), "Dirt");
}

// Pieces of one look share one copy of their item: a piece whose look changes takes the copy of
// its new look and leaves its neighbours' (and their records) alone; a copy goes with its last
// holder.
TEST_F(PieceLooksTest, PiecesOfOneLookShareACopyAndALookChangeTakesAnother) {
    WorldSaveController* owner = MakeController();
    ItemDefinition* dirt = Item("Dirt", ItemCategory::Front);
    ItemDefinition* stone = Item("Stone", ItemCategory::Front);
    GridPiece* left = Place(dirt, 0.0f, 0.0f, owner);
    GridPiece* right = Place(dirt, 1.0f, 0.0f, owner);
    ASSERT_EQ(left->definition(), right->definition());
    EXPECT_NE(left->definition(), dirt) << "the palette's item is never a piece's";
    // This reference does not keep the copy alive: it tests false once the copy is destroyed,
    // which the end of the test relies on.
    const engine::Ref<ItemDefinition> uncovered = right->definition();
    EXPECT_EQ(uncovered->sprite()->name(), "Dirt_Top");

    Place(stone, 0.0f, 1.0f, owner);
    EXPECT_EQ(ShownName(left), "Dirt");
    EXPECT_EQ(left->definition()->sprite()->name(), "Dirt");
    EXPECT_EQ(owner->RecordOf(left)->SpriteId, "Dirt");
    // Covering the left piece must move it to another copy. Changing the shared one in place would
    // alter the right piece and its record too.
    EXPECT_EQ(right->definition(), uncovered.get());
    EXPECT_EQ(uncovered->sprite()->name(), "Dirt_Top") << "the neighbour's copy is untouched";
    EXPECT_EQ(owner->RecordOf(right)->SpriteId, "Dirt_Top");

    GridPiece* third = Place(dirt, 2.0f, 0.0f, owner);
    // Until it is covered the third piece has the same look as the right one. The cover moves it
    // to the left piece's copy, leaving the right piece as the last holder of the uncovered one.
    Place(stone, 2.0f, 1.0f, owner);
    EXPECT_EQ(third->definition(), left->definition()) << "covered pieces share too";
    const engine::Ref<ItemDefinition> covered = left->definition();
    Destroy(right);
    Step();
    EXPECT_FALSE(uncovered) << "its last piece took the copy with it";
    // The third piece still holds the covered copy, so that outlives the left piece and goes with
    // the third.
    Destroy(left);
    Step();
    EXPECT_TRUE(covered);
    Destroy(third);
    Step();
    EXPECT_FALSE(covered);
    // The palette's item is not tied to any piece and survives them all.
    EXPECT_TRUE(dirt);
}

// Pieces of one look share their sprites too: one taking others leaves its neighbour's alone.
TEST_F(PieceLooksTest, APieceTakingOtherSpritesLeavesItsNeighboursLooks) {
    GridPiece* a = Place(Item("Dirt", ItemCategory::Front), 0.0f, 0.0f);
    GridPiece* b = Place(Item("Dirt", ItemCategory::Front), 1.0f, 0.0f);
    const engine::Sprite* main = b->mainSprite().get();
    ASSERT_EQ(a->mainSprite().get(), main);
    // The new pictures replace this piece's main sprite. Writing them into the shared set would
    // change the neighbour as well.
    a->ApplyCustomSprites("Own", Png(32, 32, Color32(200, 0, 0, 255)), Png(32, 32, Color32(0, 200, 0, 255)));
    EXPECT_NE(a->mainSprite().get(), main);
    EXPECT_EQ(a->coveredSprite()->name(), "Dirt") << "the covered look stays";
    EXPECT_EQ(b->mainSprite().get(), main);
    EXPECT_EQ(b->coveredSprite()->name(), "Dirt");
    EXPECT_EQ(b->uncoveredSprite()->name(), "Dirt_Top");
}

TEST_F(PieceLooksTest, AnItemWithoutAnUncoveredLookNeverChangesItsSprite) {
    GridPiece* stone = Place(Item("Stone", ItemCategory::Front), 0.0f, 0.0f);
    const engine::Sprite* spawned = Shown(stone);
    Place(Item("Stone", ItemCategory::Front), 0.0f, 1.0f);
    // The cover is fetched from its board cell. Its removal and the empty batch after it are two
    // more occasions on which the sprite could wrongly change.
    Destroy(GridPiece::Board().At({0, 1}).front());
    Step();
    GridPiece::BeginBatch();
    GridPiece::EndBatch();
    EXPECT_EQ(Shown(stone), spawned);
    EXPECT_EQ(stone->uncoveredSprite(), nullptr);
}

TEST_F(PieceLooksTest, WithoutAMainSpriteAPieceKeepsTheSpriteItWasSpawnedWith) {
    // "Dirt" has an uncovered look but no Back sprite: spawned showing the uncovered look, it has
    // no covered look to switch to.
    ItemDefinition* item = Item("Dirt", ItemCategory::Back);
    item->SetSprite(Uncovered("Dirt"));
    GridPiece* piece = Place(item, 0.0f, 0.0f);
    // No sprite exists under this name for the Back category, so there is nothing to show when
    // covered. The piece does count as covered below, but keeps its spawned sprite.
    EXPECT_EQ(piece->mainSprite(), nullptr);
    Place(Item("Stone", ItemCategory::Front), 0.0f, 1.0f);
    EXPECT_TRUE(piece->IsCovered());
    EXPECT_EQ(ShownName(piece), "Dirt_Top");
}

TEST_F(PieceLooksTest, CustomItemsShowTheirPicturesAndTheirVariantWhileUncovered) {
    const std::string name = std::string(EditorNames::CustomImagePrefix) + "1";
    auto* item = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    item->SetName(name);
    item->SetCategory(ItemCategory::Front);
    item->SetMainPng(Png(32, 32, Color32(200, 0, 0, 255)));
    item->SetVariantPng(Png(32, 32, Color32(0, 200, 0, 255)));
    GridPiece* piece = Place(item, 0.0f, 0.0f);
    // The variant picture plays the part of the uncovered look, and its sprite is named after the
    // item plus the suffix.
    EXPECT_EQ(ShownName(piece), name + std::string(EditorNames::VariantSuffix));
    Place(Item("Stone", ItemCategory::Front), 0.0f, 1.0f);
    EXPECT_EQ(ShownName(piece), name);
    EXPECT_EQ(piece->definition()->sprite()->name(), name);

    // A clone is used so that removing the variant does not touch the item behind the first piece.
    auto* plain = PlacementUtility::CloneItemDefinition(item, nullptr);
    plain->SetVariantPng(nullptr);
    GridPiece* still = Place(plain, 4.0f, 0.0f);
    EXPECT_EQ(ShownName(still), name) << "without a variant picture it never switches";
    // The first piece is covered and shows the main picture, so both pieces should now point to
    // the same sprite.
    EXPECT_EQ(Shown(still), Shown(piece)) << "the same picture shares one sprite";
}

TEST_F(PieceLooksTest, ACustomItemWithoutBytesTakesThePictureOfTheLayoutsEntry) {
    WorldSaveController* owner = MakeController();
    const std::string name = std::string(EditorNames::CustomImagePrefix) + "4";
    auto entry = std::make_shared<CustomImageEntry>();
    entry->Name = name;
    entry->Png = Png(32, 32, Color32(10, 20, 30, 255));
    // The entry has to be in the layout before the piece is placed, since the item has no bytes
    // and is matched to it by name.
    owner->data()->CustomImages->push_back(entry);

    auto* item = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    item->SetName(name);
    GridPiece* piece = Place(item, 0.0f, 0.0f, owner);
    EXPECT_EQ(ShownName(piece), name);
    EXPECT_EQ(owner->RecordOf(piece)->SpriteId, name);
}

TEST_F(PieceLooksTest, AnUndecodableCustomPictureLeavesTheSpawnedSprite) {
    engine::LogCapture log;
    auto* item = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    item->SetName(std::string(EditorNames::CustomImagePrefix) + "2");
    item->SetSprite(AssetCache::Load(EditorNames::CustomImageFallbackSpriteKey));
    // These four bytes are not a valid picture, so decoding fails and no main sprite is made.
    item->SetMainPng(std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3, 4}));
    GridPiece* piece = Place(item, 0.0f, 0.0f);
    // The fallback sprite given to the item must still be there; a failed decode may not blank the
    // piece.
    ASSERT_TRUE(Shown(piece));
    EXPECT_EQ(ShownName(piece), "MissingImage");
    EXPECT_EQ(piece->mainSprite(), nullptr);
}

} // namespace
} // namespace mireholt
