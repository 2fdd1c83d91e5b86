// The flags by which the other tools keep the place tool still.
#include <gtest/gtest.h>

#include "editor/AreaSelectionTool.h"
#include "ToolsFixture.h"
#include "engine/core/GameObject.h"

namespace mireholt {
namespace {

class ToolFlagsTest : public ToolsFixture {};

TEST_F(ToolFlagsTest, TheSelectionIsActiveInEveryStateButOff) {
    auto* tool = engine::GameObject::New("AreaSelection")->AddComponent<AreaSelectionTool>();
    auto* canvas = engine::GameObject::New("Canvas");
    auto* panel = engine::GameObject::New("ActionPanel");
    panel->transform()->SetParent(canvas->transform());
    tool->ActionPanel = panel;
    struct Case {
        bool active, dragging, panelSelf, canvasActive, expected;
    };
    for (const Case& c : {Case{false, false, false, true, false}, Case{true, false, false, true, true},
                          Case{false, true, false, true, true}, Case{false, false, true, true, true},
                          Case{false, false, true, false, false}}) {
        tool->Active = c.active;
        tool->Dragging = c.dragging;
        panel->SetActive(c.panelSelf);
        canvas->SetActive(c.canvasActive);
        EXPECT_EQ(tool->IsActive(), c.expected) << c.active << c.dragging << c.panelSelf << c.canvasActive;
    }
    canvas->SetActive(true);
    panel->SetActive(true);
    tool->Active = tool->Dragging = false;
    engine::Object::DestroyImmediate(panel);
    EXPECT_FALSE(tool->IsActive()) << "a destroyed panel counts as none";
}

} // namespace
} // namespace mireholt
