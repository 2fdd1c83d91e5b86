// The flags by which the other tools keep the place tool still.
#include <gtest/gtest.h>

#include <functional>

#include "editor/AreaSelectionTool.h"
#include "editor/AreaShapeTool.h"
#include "editor/ClipboardTool.h"
#include "editor/EditorTools.h"
#include "editor_ui/EditorHud.h"
#include "ToolsFixture.h"
#include "engine/core/GameObject.h"

namespace mireholt {
namespace {

// Adds nothing to the base fixture. The tests build only the objects they need, so no place tool
// and no full editor scene takes part.
class ToolFlagsTest : public ToolsFixture {};

TEST_F(ToolFlagsTest, TheSelectionIsActiveInEveryStateButOff) {
    auto* tool = engine::GameObject::New("AreaSelection")->AddComponent<AreaSelectionTool>();
    auto* canvas = engine::GameObject::New("Canvas");
    auto* panel = engine::GameObject::New("ActionPanel");
    // Parenting the panel to the canvas lets a row switch the panel on while it stays hidden,
    // because its canvas is off.
    panel->transform()->SetParent(canvas->transform());
    tool->ActionPanel = panel;
    struct Case {
        bool active, dragging, panelSelf, canvasActive, expected;
    };
    // The expected value is active, or dragging, or a panel that is on under a canvas that is on.
    // The fourth row (0011) counts as active and the last (0010) does not, although the panel's
    // own flag is set in both.
    for (const Case& c : {Case{false, false, false, true, false}, Case{true, false, false, true, true},
                          Case{false, true, false, true, true}, Case{false, false, true, true, true},
                          Case{false, false, true, false, false}}) {
        tool->Active = c.active;
        tool->Dragging = c.dragging;
        panel->SetActive(c.panelSelf);
        canvas->SetActive(c.canvasActive);
        EXPECT_EQ(tool->IsActive(), c.expected) << c.active << c.dragging << c.panelSelf << c.canvasActive;
    }
    // With panel and canvas on and both flags off, the panel alone would make the tool active. The
    // false result below therefore comes from its destruction.
    canvas->SetActive(true);
    panel->SetActive(true);
    tool->Active = tool->Dragging = false;
    engine::Object::DestroyImmediate(panel);
    EXPECT_FALSE(tool->IsActive()) << "a destroyed panel counts as none";
}

// Each tool claims the pointer for its own user; a reader asks whether anyone else holds it.
TEST_F(ToolFlagsTest, ThePointerBelongsToWhicheverClaimHoldsIt) {
    using User = EditorTools::PointerUser;
    auto* hud = engine::GameObject::New("Hud")->AddComponent<EditorHud>();
    auto* clipboard = engine::GameObject::New("Clipboard")->AddComponent<ClipboardTool>();
    auto* shapes = engine::GameObject::New("Shapes")->AddComponent<AreaShapeTool>();
    auto* selection = engine::GameObject::New("Selection")->AddComponent<AreaSelectionTool>();
    // Each row pairs the switch that raises a claim with the user that claim must be booked under.
    struct Case {
        const char* label;
        std::function<void(bool)> set;
        User holder;
    };
    // The display alone makes claims for two users: move mode counts as the camera's, statistics
    // and the pause menu as the panels'.
    const Case cases[] = {
        {"move mode", [&](bool on) { hud->MoveMode = on; }, User::Camera},
        {"statistics", [&](bool on) { hud->StatisticsOpen = on; }, User::Panels},
        {"pause menu", [&](bool on) { hud->PauseMenuOpen = on; }, User::Panels},
        {"clipboard", [&](bool on) { clipboard->Active = on; }, User::Clipboard},
        {"shape tool", [&](bool on) { shapes->Active = on; }, User::Shapes},
        {"selection drag", [&](bool on) { selection->Dragging = on; }, User::Selection},
    };
    // A row starts and ends with its flag off, so the first check of the next row also catches a
    // claim that was not given up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(EditorTools::PointerHeldElsewhere(User::Place));
        c.set(true);
        EXPECT_TRUE(EditorTools::PointerHeldElsewhere(User::Place));
        EXPECT_TRUE(EditorTools::PointerHeldBy(c.holder));
        EXPECT_FALSE(EditorTools::PointerHeldElsewhere(c.holder)) << "its own claim does not keep a user out";
        c.set(false);
        EXPECT_FALSE(EditorTools::PointerHeldBy(c.holder));
    }

    // The flag is still set when the object dies, so the claim has to end with its owner and not
    // through the flag.
    clipboard->Active = true;
    engine::Object::DestroyImmediate(clipboard->gameObject());
    EXPECT_FALSE(EditorTools::PointerHeldElsewhere(User::Place)) << "a claim goes with its tool";

    // The value stays true to the end, so only Withdraw can end this claim. The predicate refers
    // to this local, which is why the claim must be withdrawn before the test returns.
    bool held = true;
    auto* panel = engine::GameObject::New("Palette");
    EditorTools::Claim(panel, User::Panels, [&] { return held; });
    EXPECT_TRUE(EditorTools::PointerHeldBy(User::Panels));
    EditorTools::Withdraw(panel);
    EXPECT_FALSE(EditorTools::PointerHeldBy(User::Panels)) << "withdrawn";
}

} // namespace
} // namespace mireholt
