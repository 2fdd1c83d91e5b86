/*
 * Checks how placed pieces animate, from the sum that turns a tick into a frame index up to the
 * ticker that walks the cells in view. The plain tests call static functions and tables; the
 * fixture tests place pieces on a board and read back their sprites. A piece's lastFrame stays -1
 * until it has shown a frame, and the ticker tests count on that to see which pieces were reached.
 * For those tests a main camera must exist and game time must move on before Update can do
 * anything. Glows and pennants are child objects, and a glow's flicker runs with the frame Step,
 * apart from the ticks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EditorFixture.h"
#include "editor/AnimatedTileTicker.h"
#include "editor/SpriteFlicker.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace mireholt {
namespace {

using engine::Vector3;

TEST(SpriteFrameSetIndex, TheCycleIsSplitEvenlyOverTheFrames) {
    struct Case {
        int frames, cycle, tick, index;
    };
    // The index is the tick within the cycle times the frame count, divided by the cycle and
    // rounded down. With 4 frames over 30 ticks, tick 7 gives 28 / 30 = 0 and tick 8 gives 32 / 30
    // = 1, so frames last 8, 7, 8 and 7 ticks. Tick -1 wraps to 29 and gives frame 3. With one
    // frame, no frames or a cycle of 0 the index is 0.
    const Case cases[] = {
        {4, 30, 0, 0},  {4, 30, 7, 0},  {4, 30, 8, 1},  {4, 30, 14, 1}, {4, 30, 15, 2}, {4, 30, 22, 2},
        {4, 30, 23, 3}, {4, 30, 29, 3}, {4, 30, 30, 0}, {4, 30, -1, 3}, {2, 6, 2, 0},   {2, 6, 3, 1},
        {2, 6, 5, 1},   {2, 6, 6, 0},   {1, 30, 17, 0}, {0, 30, 17, 0}, {3, 0, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteFrameSet::FrameIndex(c.frames, c.cycle, c.tick), c.index)
            << c.frames << " frames, cycle " << c.cycle << ", tick " << c.tick;
    // A cycle of zero or less is raised to one tick, which keeps it usable as a divisor.
    EXPECT_EQ(SpriteFrameSet({}, 0).cycleTicks(), 1);
    EXPECT_EQ(SpriteFrameSet({}, -4).cycleTicks(), 1);
}

TEST(GridPieceNames, ANumberAfterASingleWordIsCut) {
    struct Case {
        const char* name;
        std::optional<std::string> stripped;
    };
    // The name is cut at its blank only if the part before has no blank and the part after is all
    // digits. An empty optional means nothing was cut, which differs from the empty base that \"
    // 12\" yields.
    const Case cases[] = {
        {"Torch 12", "Torch"},
        {"Torch 1", "Torch"},
        {"Wall Torch 2", std::nullopt},  // a blank inside the first part keeps everything
        {"Torch", std::nullopt},
        {"Torch ", std::nullopt},
        {"Torch 1a", std::nullopt},
        {" 12", ""},
        {"Torch \xD9\xA1\xD9\xA2", "Torch"},          // Arabic-Indic digits count
        {"Torch \xEF\xBC\x93", "Torch"},              // so do fullwidth ones
        {"Torch \xF0\x9D\x9F\x8F", std::nullopt},     // beyond the basic plane they do not
    };
    for (const Case& c : cases) EXPECT_EQ(GridPiece::StripNumberSuffix(c.name), c.stripped) << c.name;
    // The same rule in its other form: the return value says whether a number was cut, and the
    // base comes back through the argument.
    std::string base;
    EXPECT_TRUE(GridPiece::TrySplitNumberSuffix("Gem 3", base));
    EXPECT_EQ(base, "Gem");
    EXPECT_FALSE(GridPiece::TrySplitNumberSuffix("Gem Left", base));
}

TEST(GridPieceTables, CycleTicksAndAttachmentTablesHaveTheirFixedShape) {
    // An empty or unlisted name falls back to 30 ticks.
    EXPECT_EQ(GridPiece::GetCycleTicks(""), 30);
    EXPECT_EQ(GridPiece::GetCycleTicks("Stone"), 30);
    EXPECT_EQ(GridPiece::GetCycleTicks(EditorNames::FastCycleSpriteName), 6);
    // The table sizes are pinned, so adding or removing an entry means changing these counts as
    // well.
    EXPECT_EQ(GridPiece::AttachmentsByItem().size(), 14u);
    EXPECT_EQ(GridPiece::AttachmentsBySprite().size(), 15u);
    for (const auto* table : {&GridPiece::AttachmentsByItem(), &GridPiece::AttachmentsBySprite()})
        for (const auto& [key, spec] : *table) {
            EXPECT_EQ(spec.Scale, Vector3::one()) << key;
            EXPECT_EQ(spec.Offset.z, 0.0f) << key;
            // An entry may name just these five sprites; a misspelt name in either table fails
            // here with its key.
            EXPECT_TRUE(spec.SpriteName == EditorNames::FlickerName || spec.SpriteName == EditorNames::AttachmentSprite2 ||
                        spec.SpriteName == EditorNames::AttachmentSprite3 || spec.SpriteName == EditorNames::AttachmentSprite4 ||
                        spec.SpriteName == EditorNames::AttachmentSprite5)
                << key;
        }
}

class PieceAnimationTest : public EditorFixture {
protected:
    // A main camera at (0.5, 0.5) with a fixed aspect.
    engine::Camera* MakeCamera(float size, float aspect = 4.0f / 3.0f) {
        auto* go = engine::GameObject::New("Main Camera");
        go->SetTag(engine::Camera::kMainCameraTag);
        go->transform()->SetPosition({0.5f, 0.5f, -10.0f});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetOrthographicSize(size);
        cam->SetAspect(aspect);
        return cam;
    }
    // Moves game time on by one animation tick.
    static void NextTick() { engine::Time::AdvanceFrame(AnimatedTileTicker::TickSeconds * 1.01); }
    // Counts pieces that have shown a frame at any time so far, not those changed by the latest
    // tick.
    static int Changed(const std::vector<GridPiece*>& pieces) {
        int n = 0;
        for (GridPiece* p : pieces) n += p->lastFrame() != -1;
        return n;
    }
};

// The piece's own sprite is frame 0 and the numbered sprites follow, so the frame at index 1 is
// named with 0. Torch has 2 frames: \"Torch\" and \"Torch 0\".
TEST_F(PieceAnimationTest, FrameSetsAreTheSpriteThenItsSequenceBuiltOncePerName) {
    struct Case {
        const char* item;
        ItemCategory category;
        int frames;
        int cycle;
    };
    const Case cases[] = {{"Torch", ItemCategory::Detail, 2, 6},
                          {"Campfire", ItemCategory::Detail, 3, 30},
                          {"Lava", ItemCategory::Front, 4, 30}};
    for (const Case& c : cases) {
        auto sprite = AssetCache::Load(MainKey(c.item, c.category));
        auto set = GridPiece::GetFrameSet(sprite);
        ASSERT_TRUE(set) << c.item;
        EXPECT_EQ(set->FrameCount(), c.frames);
        EXPECT_EQ(set->cycleTicks(), c.cycle);
        EXPECT_EQ(set->frames()[0], sprite);
        EXPECT_EQ(set->frames()[1]->name(), std::string(c.item) + " 0");
        // Equal pointers show that the second request got the existing set and not a rebuilt one.
        EXPECT_EQ(GridPiece::GetFrameSet(sprite), set) << "shared";
    }
    // A sprite without a numbered sequence gives no set at all, and so does a null sprite.
    EXPECT_FALSE(GridPiece::GetFrameSet(AssetCache::Load(MainKey("Stone", ItemCategory::Front))));
    EXPECT_FALSE(GridPiece::GetFrameSet(nullptr));
}

TEST_F(PieceAnimationTest, APieceStepsThroughItsFramesAndLeavesItsItemAlone) {
    GridPiece* torch = Place(Item("Torch", ItemCategory::Detail, 6), 0.0f, 0.0f);
    const engine::Bounds everywhere(Vector3(0, 0, 0), Vector3(100, 100, 100));
    const auto itemSprite = torch->definition()->sprite();

    // With 2 frames over 6 ticks, ticks 0 to 2 show frame 0 and ticks 3 to 5 show frame 1. The
    // first call reports a change because lastFrame was -1.
    EXPECT_TRUE(torch->Animate(0, everywhere, true)) << "the first call shows frame 0";
    EXPECT_EQ(torch->lastFrame(), 0);
    EXPECT_FALSE(torch->Animate(2, everywhere, true)) << "the same frame costs no change";
    EXPECT_TRUE(torch->Animate(3, everywhere, true));
    EXPECT_EQ(ShownName(torch), "Torch 0");
    // Frames must not be written into the definition, since pieces of one look share it.
    EXPECT_EQ(torch->definition()->sprite(), itemSprite);

    const engine::Bounds elsewhere(Vector3(20, 20, 0), Vector3(2, 2, 2));
    // Frame 1 is showing, so tick 0 would be a change; only the bounds test can make this false.
    // The same call without that test then succeeds.
    EXPECT_FALSE(torch->Animate(0, elsewhere, true));
    EXPECT_TRUE(torch->Animate(0, elsewhere, false)) << "no bounds test when not asked";

    GridPiece* stone = Place(Item("Stone", ItemCategory::Front), 2.0f, 0.0f);
    EXPECT_FALSE(stone->Animate(0, everywhere, false));
    // Tried without resolved records that the search for frames was made and found none.
    EXPECT_TRUE(stone->framesTried());
    EXPECT_FALSE(stone->framesResolved());
}

TEST_F(PieceAnimationTest, AnUncoveredPieceIsNotAnimatedUntilItIsCovered) {
    const engine::Bounds everywhere(Vector3(0, 0, 0), Vector3(100, 100, 100));
    GridPiece* vine = Place(Item("Vine", ItemCategory::Middle, 4), 0.0f, 0.0f);
    ASSERT_EQ(ShownName(vine), "Vine_Top");
    // Tick 20 would pick a later frame, but the uncovered look has to stay while nothing is above.
    EXPECT_FALSE(vine->Animate(20, everywhere, false));
    EXPECT_EQ(ShownName(vine), "Vine_Top");

    GridPiece* cover = Place(Item("Stone", ItemCategory::Front), 0.0f, 1.0f);
    EXPECT_EQ(ShownName(vine), "Vine");
    // Tick 20 falls on frame index 2, which is \"Vine 1\" because index 0 is the plain sprite.
    EXPECT_TRUE(vine->Animate(20, everywhere, false));
    EXPECT_EQ(ShownName(vine), "Vine 1");
    // Looks are settled when a batch ends. The piece is still covered, so this must not set its
    // running frame back to \"Vine\".
    GridPiece::BeginBatch();
    GridPiece::EndBatch();
    EXPECT_EQ(ShownName(vine), "Vine 1") << "a shown frame counts as the covered look";

    Destroy(cover);
    // The cover leaves at the end of the frame, so the Step is needed before the uncovered look
    // returns and animation stops.
    Step();
    EXPECT_EQ(ShownName(vine), "Vine_Top");
    EXPECT_FALSE(vine->Animate(0, everywhere, false));
}

TEST_F(PieceAnimationTest, CustomItemsNeverAnimate) {
    // A custom item's sprite is named after the item; even a sequence of that name is not played.
    auto* item = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    item->SetName(std::string(EditorNames::CustomImagePrefix) + "7");
    // On a Torch item this sprite would give frame 1 at tick 3. The false result therefore comes
    // from the custom name, not from a lack of frames.
    item->SetSprite(AssetCache::Load(MainKey("Torch", ItemCategory::Detail)));
    GridPiece* piece = Place(item, 0.0f, 0.0f);
    EXPECT_FALSE(piece->Animate(3, engine::Bounds(Vector3(), Vector3(100, 100, 100)), false));
    EXPECT_FALSE(piece->framesResolved());
}

TEST_F(PieceAnimationTest, TheTickerRunsOnlyWhileZoomedInAndAtMostOnceATick) {
    engine::Camera* cam = MakeCamera(26.0f);
    // The left of the view, among the first cells walked.
    GridPiece* torch = Place(Item("Torch", ItemCategory::Detail, 6), -30.0f, 0.0f);
    AnimatedTileTicker* ticker = GridPiece::Ticker();
    NextTick();
    ticker->Update();
    EXPECT_EQ(torch->lastFrame(), -1) << "size 26 is zoomed out";
    EXPECT_FALSE(ticker->IsZoomedIn());

    // Game time has not moved since the last Update, yet this one animates: an update while zoomed
    // out does not use up the tick. The limit itself is excluded, so 26 is out and 25.9 is in.
    cam->SetOrthographicSize(25.9f);
    ticker->Update();
    EXPECT_NE(torch->lastFrame(), -1);
    const int tick = ticker->lastTick();
    const int cursor = ticker->cursor();
    ticker->Update();
    EXPECT_EQ(ticker->lastTick(), tick);
    EXPECT_EQ(ticker->cursor(), cursor) << "a second update within the tick does nothing";
}

TEST_F(PieceAnimationTest, VisibleBoundsWidenTheViewByAMargin) {
    MakeCamera(20.0f, 1.5f);
    Place(Item("Stone", ItemCategory::Front), 0.0f, 0.0f);
    engine::Bounds b;
    ASSERT_TRUE(GridPiece::Ticker()->GetVisibleBounds(b));
    // The bounds are centred on the camera in x and y but on z 0, where the pieces are, not on the
    // camera's own z of -10.
    EXPECT_EQ(b.center, Vector3(0.5f, 0.5f, 0.0f));
    // The half height is the size 20 plus 1. The width is taken from the widened height, 1.5 * 42
    // = 63, and then gets its own 2 units, so half of it is 32.5.
    EXPECT_FLOAT_EQ(b.extents.y, 21.0f);
    EXPECT_FLOAT_EQ(b.extents.x, (1.5f * 42.0f + 2.0f) / 2.0f);
    EXPECT_FLOAT_EQ(b.extents.z, 50.0f);
}

TEST_F(PieceAnimationTest, OneTickVisitsAtMost1024CellsAndChangesAtMost256Pieces) {
    // The view's bounds reach x -20.5 … 21.5 and y -14.5 … 15.5; its cells, half a cell wider,
    // are 44 columns (x -21 … 22) × 32 rows (y -15 … 16) = 1408, walked column by column from the
    // left. 300 torches fill the columns from x = -20 (rows -14 … 15), all showing frame 0 on
    // ticks 1 and 2; one more stands in the margin column, inside the cells but outside the bounds.
    MakeCamera(14.0f);
    std::vector<GridPiece*> torches;
    ItemDefinition* torch = Item("Torch", ItemCategory::Detail, 6);
    // Ten columns of 30, filled from the bottom up; i = 31 stands at x -19, y -13.
    for (int i = 0; i < 300; ++i)
        torches.push_back(Place(torch, -20.0f + static_cast<float>(i / 30), -14.0f + static_cast<float>(i % 30)));
    GridPiece* margin = Place(torch, -21.0f, 0.0f);
    AnimatedTileTicker* ticker = GridPiece::Ticker();

    NextTick();
    ticker->Update();
    ASSERT_EQ(ticker->lastTick(), 1);
    EXPECT_EQ(Changed(torches), 256) << "the change budget stops the tick mid-way";
    // The cursor moves on by the full 1024 cells although the change budget ran out much earlier.
    // The 44 torches left over wait until the walk comes round to them.
    EXPECT_EQ(ticker->cursor(), 1024);

    NextTick();
    ticker->Update();
    ASSERT_EQ(ticker->lastTick(), 2);
    // This tick covers cells 1024 to 1407 and then 0 to 639. Those are the first 20 columns, which
    // hold all the torches. The 256 already on frame 0 must not count as changes, or the budget
    // would run out before the other 44.
    EXPECT_EQ(ticker->cursor(), (1024 + 1024) % 1408) << "the walk wraps round the view";
    EXPECT_EQ(Changed(torches), 300) << "the next tick reaches the rest; unchanged frames cost nothing";
    EXPECT_EQ(margin->lastFrame(), -1);
}

TEST_F(PieceAnimationTest, TablePiecesGetAFlickeringGlowAndTheFlagPoleItsPennant) {
    GridPiece* torch = Place(Item("Torch", ItemCategory::Detail, 6), 0.0f, 0.0f);
    ASSERT_EQ(torch->transform()->childCount(), 1);
    engine::GameObject* glow = torch->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(glow->name(), EditorNames::FlickerName);
    EXPECT_EQ(glow->transform()->localPosition(), Vector3(0.0f, 0.2f, 0.0f));
    EXPECT_EQ(glow->layer(), 0) << "attachments stay on the default layer";
    auto* r = glow->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(r->sortingOrder(), 5);
    EXPECT_EQ(r->sprite()->name(), "Glow");
    auto* flicker = glow->GetComponent<SpriteFlicker>();
    ASSERT_TRUE(flicker);
    EXPECT_FLOAT_EQ(flicker->minAlpha(), 0.24f);
    EXPECT_FLOAT_EQ(flicker->maxAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(flicker->speed(), 1.8f);
    // The glow is decoration and not a piece of its own.
    EXPECT_FALSE(glow->GetComponent<GridPiece>());

    GridPiece* pole = Place(Item("Flag Pole", ItemCategory::Detail, 6), 2.0f, 0.0f);
    ASSERT_EQ(pole->transform()->childCount(), 1);
    engine::GameObject* pennant = pole->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(pennant->name(), EditorNames::FixedAttachmentChildName);
    // The pennant has no flicker to drive its alpha, so it stays fully opaque.
    EXPECT_FLOAT_EQ(pennant->GetComponent<engine::SpriteRenderer>()->color().a, 1.0f);
    EXPECT_FALSE(pennant->GetComponent<SpriteFlicker>());

    GridPiece* hot = Place(Item("Hot Rock", ItemCategory::Front), 4.0f, 0.0f);
    ASSERT_EQ(hot->transform()->childCount(), 1) << "found by its sprite";
    EXPECT_EQ(hot->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite()->name(),
              EditorNames::AttachmentSprite5);

    EXPECT_EQ(Place(Item("Stone", ItemCategory::Front), 6.0f, 0.0f)->transform()->childCount(), 0);
    // A repeated call must not stack a second glow on the first.
    torch->CreateAttachments();
    EXPECT_EQ(torch->transform()->childCount(), 1) << "attachments are made once";
}

TEST_F(PieceAnimationTest, NumberedSpritesFindTheEntryOfTheirBaseName) {
    auto gem = AssetCache::Load(MainKey("Gem", ItemCategory::Front));
    // The new sprite shares the gem's texture and rect, so its name alone decides what the lookup
    // finds.
    auto variant = engine::Sprite::Create(gem->texture(), gem->rect(), {0.5f, 0.5f}, 32.0f);
    variant->SetName("Gem 12");
    AttachmentSpec spec;
    ASSERT_TRUE(GridPiece::LookupAttachmentBySprite(variant, spec));
    EXPECT_EQ(spec.SpriteName, EditorNames::AttachmentSprite2);
    // The first part, \"Gem Left\", has a blank, so the number is not cut and \"Gem\" is not
    // found.
    variant->SetName("Gem Left 2");
    EXPECT_FALSE(GridPiece::LookupAttachmentBySprite(variant, spec));
    variant->SetName("");
    EXPECT_FALSE(GridPiece::LookupAttachmentBySprite(variant, spec));
}

TEST_F(PieceAnimationTest, AFlickerEasesThroughItsPatternAndHoldsItsPlace) {
    GridPiece* torch = Place(Item("Torch", ItemCategory::Detail, 6), 0.0f, 0.0f);
    engine::GameObject* glow = torch->transform()->GetChild(0)->gameObject();
    auto* flicker = glow->GetComponent<SpriteFlicker>();
    auto* r = glow->GetComponent<engine::SpriteRenderer>();
    EXPECT_FLOAT_EQ(r->color().a, flicker->AlphaAt(flicker->index()));
    // AlphaAt clamps to the pattern's ends, 0 and 9, whereas the running index wraps from 9 back
    // to 0.
    EXPECT_FLOAT_EQ(flicker->AlphaAt(-3), flicker->AlphaAt(0));
    EXPECT_FLOAT_EQ(flicker->AlphaAt(12), flicker->AlphaAt(9));
    EXPECT_FLOAT_EQ(flicker->AlphaAt(3), 0.24f + (0.5f - 0.24f) * SpriteFlicker::Pattern[3]);

    // Moved away on purpose: the next Step has to put the glow back at its table offset.
    glow->transform()->SetLocalPosition({3, 3, 0});
    const int index = flicker->index();
    const float before = flicker->currentAlpha();
    Step();
    EXPECT_EQ(flicker->index(), (index + 1) % 10);
    EXPECT_EQ(glow->transform()->localPosition(), Vector3(0.0f, 0.2f, 0.0f));
    // The exponential makes the easing depend on elapsed time and not on the number of frames. For
    // a frame of 1/60 second the exponent is -0.24, so about 21 percent of the way to the target
    // is covered.
    const float k = 1.0f - std::exp(-engine::Time::deltaTime() * 1.8f * 8.0f);
    EXPECT_NEAR(flicker->currentAlpha(), before + (flicker->targetAlpha() - before) * k, 1e-5f);
    EXPECT_FLOAT_EQ(r->color().a, flicker->currentAlpha());
    // Each step ends between the current alpha and the target, so the alpha cannot leave the
    // range.
    EXPECT_GE(r->color().a, 0.24f);
    EXPECT_LE(r->color().a, 0.5f);
}

} // namespace
} // namespace mireholt
