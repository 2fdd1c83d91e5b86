// The clipboard, shape and selection tools and the layer toggles on a fixture board, driven as a
// user drives them: every transform, paste and shape lands as one undo step of placed and removed
// changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlacementFixture.h"
#include "editor/LayerVisibilityPanel.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Toggle.h"

namespace mireholt {
namespace {

using engine::Vector2;
using engine::Vector3;

// Wires the clipboard, shape and selection tools to each other and to the placement tool and undo
// history of the base fixture. Tests place pieces with Put or PutBlock, act through tool methods
// or simulated pointer frames, and compare Board() with a sorted list of name, x, y and layer.
class BoardToolsTest : public PlacementFixture {
protected:
    // The base set-up has to come first, since the tools and the canvas come from it. The
    // references are filled in before Step, so that the first frame already finds them.
    void SetUp() override {
        PlacementFixture::SetUp();
        engine::Transform* canvas = bar_->parent();
        // The clipboard: its panel, the five layer toggles (on), the preview root, the status text.
        clipboard_->Placement = tool_;
        clipboard_->Undo = undo_;
        clipboard_->ShapeTool = shapes_;
        clipboard_->Panel = NewRect("ClipboardPanel", canvas)->gameObject();
        for (size_t i = 0; i < 5; ++i) {
            auto* t = NewRect(("Layer" + std::to_string(i)).c_str(), canvas)->gameObject()->AddComponent<engine::Toggle>();
            // All the layers start on, so a copy leaves none out unless a test switches the
            // toggles off.
            t->SetIsOnWithoutNotify(true);
            clipboard_->LayerToggles[i] = t;
        }
        engine::GameObject* root = engine::GameObject::New("PreviewRoot");
        root->transform()->SetParent(clipboard_->transform(), false);
        clipboard_->PreviewRoot = root;
        status_ = NewRect("Status", canvas)->gameObject()->AddComponent<engine::TMP_Text>();
        clipboard_->StatusText = status_;
        copyButton_ = NewRect("CopyButton", canvas)->gameObject()->AddComponent<engine::Button>();
        clipboard_->CopyButton = copyButton_;
        clipboard_->CutButton = NewRect("CutButton", canvas)->gameObject()->AddComponent<engine::Button>();
        // The shape tool and the selection.
        shapes_->Placement = tool_;
        shapes_->Undo = undo_;
        // The clipboard and the shape tool point at each other, since starting one can end the
        // other: setting a shape area while a cut is pending must put the cut pieces back.
        shapes_->ClipboardToolRef = clipboard_;
        shapes_->Panel = NewRect("ShapePanel", canvas)->gameObject();
        selection_->Hud = hud_;
        selection_->ShapeTool = shapes_;
        selection_->Clipboard = clipboard_;
        sizeLabel_ = NewRect("SizeLabel", canvas)->gameObject()->AddComponent<engine::TMP_Text>();
        selection_->SizeLabel = sizeLabel_;
        selection_->ActionPanel = NewRect("ActionPanel", canvas)->gameObject();
        tool_->AreaSelection = selection_;
        Step();
        // Stone is the current item in every test unless changed. As a Front item it stands on
        // layer 8, the default layer in Block.
        stone_ = Item("Stone", ItemCategory::Front);
        tool_->SetSelectedItem(stone_);
    }

    static engine::Transform* NewRect(const char* name, engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::NewWith<engine::RectTransform>(name);
        go->transform()->SetParent(parent, false);
        return go->transform();
    }
    // Placing this way adds no undo step. Tests rely on that when they expect the history to be
    // empty, or to hold just the one step of the action they check. The result is used without a
    // null check, so pick cells where placing succeeds.
    GridPiece* Put(ItemDefinition* item, int x, int y) {
        return tool_->PlaceAt(item, {static_cast<float>(x), static_cast<float>(y), 0})->GetComponent<GridPiece>();
    }
    // Both corners are included, and one Step follows the whole block.
    void PutBlock(ItemDefinition* item, int x0, int y0, int x1, int y1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) Put(item, x, y);
        Step();
    }
    // Moves the preview over a cell (its root snaps there) without clicking.
    void HoverCell(float x, float y) {
        // Turns a board position into screen pixels, with 36 pixels to a cell and the camera at
        // the screen's centre (640, 360). With the camera at (0.5, -25.5), the position (0, -26.4)
        // becomes (622, 327.6). Reading the camera each time keeps this right after a test moves
        // it.
        const Vector3 c = camera_->transform()->position();
        Frame({MoveTo(640.0f + (x - c.x) * 36.0f, 360.0f + (y - c.y) * 36.0f)});
    }
    void ClickHere() {
        // Press and release take a frame each, so the tools see the button held for one frame.
        Frame({Press(0)});
        Frame({Release(0)});
    }
    // Builds the expected pieces of a filled rectangle, corners included. The result is sorted
    // because it is compared with Board() entry by entry.
    static Standing Block(const std::string& name, int x0, int y0, int x1, int y1, int layer = 8) {
        Standing out;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) out.emplace_back(name, x, y, layer);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Two sorted lists joined end to end are not sorted as a whole, so the result is sorted again.
    // The first list is taken by value and the caller's stays as it was.
    static Standing Join(Standing a, const Standing& b) {
        a.insert(a.end(), b.begin(), b.end());
        std::sort(a.begin(), a.end());
        return a;
    }

    ItemDefinition* stone_ = nullptr;
    engine::TMP_Text* status_ = nullptr;
    engine::TMP_Text* sizeLabel_ = nullptr;
    engine::Button* copyButton_ = nullptr;
};

// --- the selection

TEST_F(BoardToolsTest, ADragGivesTheCornersBoxAndLabelAndHandsThemOnAsDragged) {
    selection_->OnToggleButton();
    EXPECT_TRUE(selection_->IsActive());
    Frame({MoveToCell(5, 5), Press(0)});
    Frame({MoveToCell(2, 7)});
    Frame({Release(0)});
    EXPECT_TRUE(selection_->HasSelection);
    EXPECT_EQ(selection_->CornerA, Vector2(5, 5));
    EXPECT_EQ(selection_->CornerB, Vector2(2, 7));
    ASSERT_TRUE(selection_->Box);
    // The box covers whole cells: its centre is ((5 + 2) / 2, (5 + 7) / 2) = (3.5, 6) and its size
    // is 5 - 2 + 1 = 4 by 7 - 5 + 1 = 3, although the drag ran leftwards.
    EXPECT_EQ(selection_->Box->transform()->position(), Vector3(3.5f, 6, 0));
    EXPECT_EQ(selection_->Box->transform()->localScale(), Vector3(4, 3, 0));
    EXPECT_EQ(sizeLabel_->text(), "4 x 3");
    EXPECT_TRUE(selection_->ActionPanel->activeSelf());
    EXPECT_TRUE(undo_->IsUndoEmpty()) << "the drag painted nothing";

    // The copy needs a piece inside the rectangle, or it would fail and the clipboard would not
    // reach Paste mode.
    PutBlock(stone_, 3, 6, 3, 6);
    selection_->OnCopyButton();
    EXPECT_FALSE(selection_->IsActive()) << "an action turns the mode off";
    EXPECT_FALSE(selection_->Box);
    // The corners arrive unsorted, x from 5 down to 2. The copy still finds the stone at (3, 6),
    // so the clipboard has to order them itself before it collects.
    EXPECT_EQ(clipboard_->CornerA, Vector2(5, 5));
    EXPECT_EQ(clipboard_->CornerB, Vector2(2, 7));
    EXPECT_EQ(clipboard_->Mode, ClipboardMode::Paste);
}

TEST_F(BoardToolsTest, DragsClampToTheBoardAClickSelectsOneCellAndPanelsCancel) {
    selection_->OnToggleButton();
    camera_->transform()->SetPosition({-39, -29, -10});  // cell (-39, -29) under the screen's centre
    Frame({MoveTo(640, 360), Press(0)});
    Frame({MoveTo(1279, 719)});
    // Unclamped, this pointer would lie about 121 cells right of the camera, near x = 82, far
    // beyond the last column at 40.
    Frame({MoveTo(5000, 5000)});
    Frame({Release(0)});
    EXPECT_EQ(selection_->CornerA, Vector2(-39, -29));
    EXPECT_LE(selection_->CornerB.x, 40.0f);
    camera_->transform()->SetPosition({0.5f, 0.5f, -10});

    // Press and release fall into a single frame, and the selection must still begin and finish:
    // equal corners give a size of 1 by 1.
    Frame({MoveToCell(1, 1), Press(0), Release(0)});
    EXPECT_EQ(sizeLabel_->text(), "1 x 1");
    EXPECT_EQ(selection_->Box->transform()->localScale(), Vector3(1, 1, 0));

    Frame({MoveToCell(0, 0), Press(0)});
    EXPECT_TRUE(selection_->Dragging);
    // An open panel interrupts the drag on the next frame. The box and the label go, but the user
    // need not switch the mode on again.
    hud_->StatisticsOpen = true;
    Frame({MoveToCell(3, 3)});
    EXPECT_FALSE(selection_->Dragging);
    EXPECT_FALSE(selection_->Box);
    EXPECT_TRUE(selection_->Active) << "the mode stays on";
    EXPECT_FALSE(sizeLabel_->gameObject()->activeSelf());
    hud_->StatisticsOpen = false;
    // The button comes up after the drag was dropped, and this late release must not complete a
    // selection.
    Frame({Release(0)});
    EXPECT_FALSE(selection_->HasSelection);
}

TEST_F(BoardToolsTest, TheWholeBoardIsEightyBySixty) {
    // Calls the drag methods directly, without a pointer. The first end point (0, 0) is replaced
    // by the update, so the label must follow the latest corner.
    selection_->BeginDrag({-39, -29}, {0, 0});
    selection_->UpdateDrag({40, 30});
    EXPECT_EQ(sizeLabel_->text(), "80 x 60");
}

// --- the clipboard

TEST_F(BoardToolsTest, CopyAndPasteIsOneUndoStepAndTheClickDoesNotPaint) {
    PutBlock(stone_, 0, 0, 2, 1);
    clipboard_->BeginCopy({0, 0}, {2, 1});
    EXPECT_EQ(clipboard_->Mode, ClipboardMode::Paste);
    EXPECT_EQ(status_->text(), "Copied 6 pieces");
    EXPECT_EQ(status_->color(), engine::Color(1, 1, 1, 1)) << "success is white";
    EXPECT_EQ(clipboard_->PreviewCount(), 6u);
    EXPECT_EQ(saves_->recordCount(), 6u) << "preview pieces are not placed pieces";
    // Two rows centre between cells, so 5.6 snaps to 5.5 and the pieces take rows 5 and 6; three
    // columns centre on 6 and take 5 to 7.
    HoverCell(6, 5.6f);  // a 3 × 2 preview: root (6, 5.5)
    ClickHere();
    // Stone is still the current item, so moving on after the click would show up as an extra
    // piece if the paste click had also started a paint stroke.
    Frame({MoveToCell(9, 9)});
    EXPECT_EQ(Board(), Join(Block("Stone", 0, 0, 2, 1), Block("Stone", 5, 5, 7, 6)));
    EXPECT_FALSE(clipboard_->Active);
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);
    EXPECT_EQ(undo_->UndoSteps[0].Count(), 6);
    EXPECT_EQ(saves_->recordCount(), 12u);
    GridPiece* source = nullptr;
    GridPiece* pasted = nullptr;
    ASSERT_TRUE(GridPiece::TryGetAt({0, 0, 0}, ~0, source));
    ASSERT_TRUE(GridPiece::TryGetAt({5, 5, 0}, ~0, pasted));
    EXPECT_EQ(pasted->definition(), source->definition()) << "a paste shares the item's copy";
    // The Step after an undo or redo lets removed pieces leave before the board is read.
    undo_->Undo();
    Step();
    EXPECT_EQ(Board(), Block("Stone", 0, 0, 2, 1));
}

TEST_F(BoardToolsTest, APasteReplacesBlockersAndOneUndoBringsThemBack) {
    PutBlock(stone_, 0, 0, 0, 0);
    ItemDefinition* rope = Item("Rope", ItemCategory::Middle, 4);
    ItemDefinition* wall = Item("Stone Wall", ItemCategory::Back, 1);
    PutBlock(rope, 5, 0, 5, 0);  // Middle blocks Front
    PutBlock(wall, 5, 0, 5, 0);  // Back does not
    clipboard_->BeginCopy({0, 0}, {0, 0});
    HoverCell(5, 0);
    ClickHere();
    // The stone took the place of the rope on the same cell, while the wall behind stayed. Removal
    // and placement share one step, so a single undo swaps them back and a redo removes the rope
    // again.
    EXPECT_EQ(Board(), Pieces({{"Stone", 0, 0, 8}, {"Stone", 5, 0, 8}, {"Stone Wall", 5, 0, 10}}));
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);
    undo_->Undo();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone", 0, 0, 8}, {"Rope", 5, 0, 9}, {"Stone Wall", 5, 0, 10}}));
    undo_->Redo();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone", 0, 0, 8}, {"Stone", 5, 0, 8}, {"Stone Wall", 5, 0, 10}}));
}

TEST_F(BoardToolsTest, CutAndPasteIsOneUndoStepRestoringBothAreas) {
    PutBlock(stone_, 0, 0, 1, 0);
    clipboard_->BeginCut({0, 0}, {1, 0});
    Step();
    EXPECT_TRUE(Board().empty()) << "the cut pieces leave at once";
    // The removed pieces wait here until the cut ends. A paste turns them into part of its own
    // undo step; leaving without a paste puts them back.
    EXPECT_EQ(clipboard_->PendingCut.size(), 2u);
    EXPECT_TRUE(undo_->IsUndoEmpty()) << "nothing recorded before the paste";
    HoverCell(5.2f, 3);  // two wide: root (5.5, 3)
    ClickHere();
    EXPECT_EQ(Board(), Block("Stone", 5, 3, 6, 3));
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);
    // Two pieces removed from the old place and two placed at the new one, so one undo reverts the
    // whole move.
    EXPECT_EQ(undo_->UndoSteps[0].Count(), 4);
    undo_->Undo();
    Step();
    EXPECT_EQ(Board(), Block("Stone", 0, 0, 1, 0));
}

TEST_F(BoardToolsTest, CancelUndoWhilePastingOrANewBeginPutsACutBackUnrecorded) {
    PutBlock(stone_, 0, 0, 1, 0);
    // Gives the history something to lose: an undo during the paste must only end the cut and
    // leave this step where it is.
    undo_->RecordBatch({PlacementChange(stone_, {20, 20, 0}, false, true)});  // an earlier step
    struct Way {
        const char* what;
        std::function<void()> leave;
    } ways[] = {
        {"cancel", [&] { clipboard_->Cancel(); }},
        {"undo", [&] { undo_->Undo(); }},
        {"a new copy", [&] { clipboard_->BeginCopy({9, 9}, {9, 9}); }},
        {"the shape tool", [&] { shapes_->SetArea({9, 9}, {9, 9}); }},
    };
    // Each round cuts the row that the round before has put back, so one failed restore would also
    // break the rounds after it. The new copy and the shape area point at an empty cell, and the
    // cut must return even so.
    for (const Way& w : ways) {
        clipboard_->BeginCut({0, 0}, {1, 0});
        Step();
        ASSERT_TRUE(Board().empty()) << w.what;
        w.leave();
        Step();
        EXPECT_EQ(Board(), Block("Stone", 0, 0, 1, 0)) << w.what;
        EXPECT_EQ(undo_->UndoSteps.size(), 1u) << w.what << ": the history is unchanged";
        EXPECT_TRUE(undo_->IsRedoEmpty()) << w.what;
        // Leaves both tools idle, since the last two ways start a new action that would otherwise
        // run into the next round.
        clipboard_->Close();
        shapes_->Cancel();
    }
}

TEST_F(BoardToolsTest, DeleteRecordsOneStepAndEmptyRectanglesFailInRed) {
    PutBlock(stone_, 0, 0, 2, 0);
    // A delete is complete at once, with no paste to wait for, so its step is recorded right here.
    clipboard_->BeginDelete({0, 0}, {1, 0});
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone", 2, 0, 8}}));
    EXPECT_EQ(status_->text(), "Deleted 2 pieces");
    EXPECT_FALSE(clipboard_->Active);
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);
    undo_->Undo();
    Step();
    EXPECT_EQ(Board().size(), 3u);

    clipboard_->BeginCopy({10, 10}, {12, 12});
    // Text and colour are set during the call itself; only the closing waits for the next frame.
    EXPECT_EQ(status_->text(), ClipboardTool::CopyFailedText);
    EXPECT_EQ(status_->color(), ClipboardTool::ErrorColor);
    Step();
    EXPECT_FALSE(clipboard_->Active) << "a failure closes on the next frame";
    // The undo brought all three stones back, so the rectangle below is not empty and the copy can
    // fail only because of the layers.
    for (auto& t : clipboard_->LayerToggles) t->SetIsOnWithoutNotify(false);
    clipboard_->BeginCopy({0, 0}, {2, 0});
    EXPECT_EQ(status_->text(), ClipboardTool::CopyFailedText) << "no layer chosen: nothing to copy";
}

TEST_F(BoardToolsTest, MirrorAndTurnMoveTheRecordsAndThePasteFollows) {
    ItemDefinition* rope = Item("Rope", ItemCategory::Middle, 4);
    PutBlock(stone_, 0, 0, 1, 0);
    PutBlock(rope, 2, 0, 2, 0);  // a row: Stone Stone Rope
    clipboard_->BeginCopy({0, 0}, {2, 0});
    clipboard_->MirrorHorizontal();  // Rope Stone Stone
    clipboard_->RotateClockwise();   // a column: right turns into down, the Rope on top
    // The sizes are read straight after the transforms, so the clipboard's own methods must also
    // refresh the bounds. The mirror and then the turn make the three-cell row a column of three.
    EXPECT_EQ(clipboard_->Clipboard.Width(), 1);
    EXPECT_EQ(clipboard_->Clipboard.Height(), 3);
    HoverCell(10, 5);  // root (10, 5): the column runs 4 to 6
    ClickHere();
    EXPECT_EQ(Board(), Join(Pieces({{"Stone", 0, 0, 8}, {"Stone", 1, 0, 8}, {"Rope", 2, 0, 9}}),
                            Pieces({{"Stone", 10, 4, 8}, {"Stone", 10, 5, 8}, {"Rope", 10, 6, 9}})));
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);
    // Each pasted piece kept the look of the piece it was copied from.
    GridPiece* pasted = nullptr;
    // The mask picks layer 9, where Middle items stand, so a stone left on this cell would not be
    // returned by mistake.
    ASSERT_TRUE(GridPiece::TryGetAt({10, 6, 0}, 1 << 9, pasted));
    EXPECT_EQ(pasted->GetRenderer()->sprite(), rope->sprite());
}

TEST_F(BoardToolsTest, APreviewOverTheGroundStripIsRedAndRefused) {
    PutBlock(stone_, 0, 0, 0, 1);
    clipboard_->BeginCopy({0, 0}, {0, 1});
    camera_->transform()->SetPosition({0.5f, -25.5f, -10});
    // -26.4 snaps to -26.5, which puts the two pieces on rows -27 and -26. One piece below row -26
    // is enough to refuse the whole paste.
    HoverCell(0, -26.4f);  // two high: root (0, -26.5), the lower piece on row -27
    EXPECT_FALSE(clipboard_->CanPasteHere());
    const auto positions = clipboard_->PreviewPositions();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0], Vector3(0, -27, 0));
    // The first child belongs to the first record, the lower piece. The pointer is used again
    // after the next hover, so moving the preview must recolour the existing pieces and not
    // rebuild them.
    auto* lower = clipboard_->PreviewRoot->transform()->GetChild(0)->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(lower->color(), engine::Color(1, 0.3f, 0.3f, 0.5f));
    ClickHere();
    EXPECT_EQ(status_->text(), ClipboardTool::PasteFailedText);
    EXPECT_EQ(status_->color(), ClipboardTool::ErrorColor);
    EXPECT_EQ(Board().size(), 2u);
    EXPECT_TRUE(clipboard_->Active) << "the paste goes on";
    // -25.4 snaps to -25.5, so the pieces stand on rows -26 and -25 and the paste fits.
    HoverCell(0, -25.4f);
    EXPECT_TRUE(clipboard_->CanPasteHere());
    EXPECT_EQ(lower->color(), engine::Color(1, 1, 1, 0.5f));
}

// --- shapes

TEST_F(BoardToolsTest, AShapeIsOneUndoStepReplacingBlockersAndUndoRedoAreExact) {
    ItemDefinition* rope = Item("Rope", ItemCategory::Middle, 4);
    // The rope stands inside the coming shape, on a cell the shape also uses, so applying must
    // remove it first.
    PutBlock(rope, 3, 2, 3, 2);
    shapes_->SetArea({0, 0}, {6, 4});
    // The string carries a shape number and a flag, split by a colon.
    shapes_->BuildShape("16:true");
    EXPECT_EQ(shapes_->PreviewTiles().size(), 19u);
    EXPECT_EQ(shapes_->Cells.size(), 19u);
    shapes_->Apply();
    Step();
    EXPECT_FALSE(shapes_->Active);
    EXPECT_EQ(Board().size(), 19u);
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);
    EXPECT_EQ(undo_->UndoSteps[0].Count(), 20) << "19 placed, 1 replaced";
    // Kept to compare with the redo, which has to give the same pieces again, cell by cell, with
    // the rope gone.
    const Standing after = Board();
    undo_->Undo();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Rope", 3, 2, 9}}));
    undo_->Redo();
    Step();
    EXPECT_EQ(Board(), after);
}

TEST_F(BoardToolsTest, ShapesPlaceEachCellOnceFlipPatternsAndSkipTheGroundStrip) {
    shapes_->SetArea({0, 0}, {2, 0});  // an outline one high lists its row twice
    // Setting the area already builds a preview. The top and bottom edges fall on the same row,
    // giving 2 × 3 = 6 tiles, but applying must place each cell once: 3 pieces and 3 changes.
    EXPECT_EQ(shapes_->PreviewTiles().size(), 6u);
    shapes_->Apply();
    Step();
    EXPECT_EQ(Board(), Block("Stone", 0, 0, 2, 0));
    EXPECT_EQ(undo_->UndoSteps.back().Count(), 3);

    shapes_->SetArea({0, 5}, {1, 6});
    shapes_->BuildShape("4:true");
    // The phase flips only when the same patterned shape is asked for twice in a row. The second
    // call flips it; after shape 5 comes between, the fourth call keeps the flipped value, so it
    // still differs from this one.
    const bool phase = shapes_->Phase;
    shapes_->BuildShape("4:true");
    EXPECT_NE(shapes_->Phase, phase) << "the same patterned shape again flips";
    shapes_->BuildShape("5:false");
    shapes_->BuildShape("4:true");
    EXPECT_NE(shapes_->Phase, phase) << "the last shape was 5: no flip";
    // Text that does not parse leaves the last shape as it was.
    shapes_->BuildShape("bad");
    EXPECT_EQ(shapes_->LastShape, 4);
    shapes_->BuildShape("40:false");
    EXPECT_EQ(shapes_->LastShape, 40) << "remembered, nothing built";
    shapes_->Cancel();

    // One column of five rows, from -29 to -25. Only rows -26 and -25 are open to placing, which
    // leaves two cells.
    shapes_->SetArea({0, -29}, {0, -25});
    shapes_->BuildShape("2:false");
    EXPECT_EQ(shapes_->Cells.size(), 2u) << "rows -29 to -27 hold the ground strip";
    tool_->SetSelectedItem(nullptr);
    shapes_->Apply();
    // The three stones are those from the first shape; applying without an item adds nothing to
    // them.
    EXPECT_EQ(Board().size(), 3u) << "no current item: nothing";
}

// --- layers

TEST_F(BoardToolsTest, LayerTogglesHideTheirCategoryAndShowAllNests) {
    engine::GameObject* host = engine::GameObject::New("Layers");
    auto* panel = host->AddComponent<LayerVisibilityPanel>();
    // The order is Front, Middle, Back, Detail. Overlay has no toggle, which is why no setting
    // here can hide it.
    engine::Toggle* toggles[4];
    for (auto*& t : toggles) {
        t = engine::GameObject::New("Toggle")->AddComponent<engine::Toggle>();
        t->SetIsOnWithoutNotify(true);
        panel->RegisterToggle(t);
    }
    panel->FrontToggle = toggles[0];
    panel->MiddleToggle = toggles[1];
    panel->BackToggle = toggles[2];
    panel->DetailToggle = toggles[3];
    ItemDefinition* wall = Item("Stone Wall", ItemCategory::Back, 1);
    ItemDefinition* mist = Item("Mist", ItemCategory::Overlay, 6);
    GridPiece* front = Put(stone_, 0, 0);
    GridPiece* back = Put(wall, 1, 0);
    GridPiece* overlay = Put(mist, 2, 0);
    Step();
    // Hiding a piece only switches its renderer off; the piece stays on the board and keeps its
    // cell occupied.
    auto shown = [](GridPiece* p) { return p->GetRenderer()->enabled(); };

    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(shown(back));
    EXPECT_TRUE(shown(front));
    GridPiece* later = Put(wall, 3, 0);
    EXPECT_FALSE(shown(later)) << "placed while hidden: hidden at once";
    EXPECT_TRUE(tool_->IsCellBlocked({1, 0}, ItemCategory::Back)) << "hidden pieces still block";
    for (auto* t : toggles) t->SetIsOn(false);
    EXPECT_TRUE(shown(overlay)) << "Overlay always shows";

    // Show-all requests are counted. Two pushes need two pops: after the first the depth is 1 and
    // everything still shows, after the second it is 0 and the toggles decide again.
    LayerVisibilityPanel::PushShowAll();
    LayerVisibilityPanel::PushShowAll();
    EXPECT_TRUE(shown(front) && shown(back) && shown(later));
    LayerVisibilityPanel::PopShowAll();
    EXPECT_TRUE(shown(front)) << "the outer scope still holds";
    LayerVisibilityPanel::PopShowAll();
    EXPECT_FALSE(shown(front));
    // The depth must stop at 0. If it fell to -1, the next push would only bring it back to 0 and
    // show nothing.
    LayerVisibilityPanel::PopShowAll();
    EXPECT_EQ(panel->ShowAllDepth, 0) << "an extra pop is ignored";
    // Only the Back toggle comes on, so both walls return while the stone stays hidden by its own
    // toggle.
    toggles[2]->SetIsOn(true);
    EXPECT_TRUE(shown(back) && shown(later));
    EXPECT_FALSE(shown(front));
}

} // namespace
} // namespace mireholt
