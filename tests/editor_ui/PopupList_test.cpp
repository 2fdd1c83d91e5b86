// The popup list of recent items in the editor scene: N and its button open it, a press outside
// closes it, Clear empties it; its rows are the items used last.
#include "editor_ui/PopupListPanel.h"

#include <gtest/gtest.h>

#include "editor/PlacementController.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/ObjectQueries.h"
#include "saves/EditorSceneFixture.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

using engine::KeyCode;

// Runs on the whole editor scene, since opening, closing and painting depend on the panel and the
// placement tool sharing the same input.
class PopupListTest : public EditorSceneFixture {
protected:
    void SetUp() override {
        EditorSceneFixture::SetUp();
        // The scene has to be open before the lookups below can find its objects.
        OpenEditor();
        ASSERT_TRUE(Controller()->isReady());
        list_ = engine::FindAnyObjectByType<PopupListPanel>();
        ASSERT_TRUE(list_);
        placement_ = engine::FindAnyObjectByType<PlacementController>();
    }
    // Makes a new definition on every call, so two picks of Stone are different objects and can
    // share a row only by what they describe.
    void Pick(const std::string& name) {
        auto* d = engine::ScriptableObject::CreateInstance<ItemDefinition>();
        d->SetName(name);
        d->SetCategory(ItemCategory::Front);
        d->SetSortingOrder(7);
        d->SetSprite(AssetCache::Load("Sprites/Tiles/Front/" + name));
        placement_->SetSelectedItem(d);
        Frame();
    }
    bool Open() const { return list_->Panel->activeSelf(); }
    int Rows() const {
        int n = 0;
        // A destroyed row can remain a child until its destruction is carried out, so rows waiting
        // for it are left out of the count.
        for (engine::Transform* t : list_->ListContainer->transform()->children())
            if (t->gameObject()->activeSelf() && !engine::Object::IsDestroyPending(t->gameObject())) ++n;
        return n;
    }
    PopupListPanel* list_ = nullptr;
    PlacementController* placement_ = nullptr;
};

TEST_F(PopupListTest, NOpensItAPressOutsideClosesItAndNoPaintComesOfIt) {
    Key(KeyCode::N);
    EXPECT_TRUE(Open());
    const auto c = list_->Window->GetComponent<engine::RectTransform>()->GetWorldCorners();
    // A point ten units in from the window's left and top edges.
    Click(c[0].x + 10, c[1].y - 10);
    EXPECT_TRUE(Open()) << "a press inside keeps it";
    Click(900, 400);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Controller()->objectsRoot()->transform()->childCount(), 0) << "the closing press paints nothing";

    auto* hud = engine::FindAnyObjectByType<EditorHud>();
    // The field's object has to be active before it can take the focus. The list is closed at this
    // point, so an N that got through would show as open.
    hud->InputField->gameObject()->SetActive(true);
    hud->InputField->ActivateInputField();
    Frame(2);
    Key(KeyCode::N);
    EXPECT_FALSE(Open()) << "N is typed, not a shortcut, while the text input has the focus";
}

TEST_F(PopupListTest, RowsAreTheItemsUsedLastAndClearEmptiesThem) {
    Pick("Stone");
    Pick("Dirt");
    Pick("Stone");
    EXPECT_EQ(Rows(), 2) << "one row an item: Stone and the Dirt of the start";
    EXPECT_EQ(list_->ListContainer->transform()->GetChild(0)->gameObject()->name(), "Stone") << "the newest first";
    // Opened first, so that the check after Clear shows that it closes the panel as well as
    // emptying it.
    list_->Open();
    Frame();
    list_->Clear();
    Frame();
    EXPECT_FALSE(Open());
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(list_->ListContainer) << "the container stays";
}

} // namespace
} // namespace mireholt
