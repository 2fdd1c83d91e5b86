// The preview toolbar over a small catalogue: the summary of the items shown, the copy to the
// clipboard, and the stand chosen by the dropdown.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Dropdown.h"
#include "engine/ui/TMP_Text.h"
#include "preview/CatalogDatabaseHolder.h"
#include "preview/ItemSlotComposer.h"
#include "preview/PreviewToolbar.h"
#include "PreviewFixture.h"

namespace mireholt {
namespace {

using engine::GameObject;

// Puts the toolbar together by hand over five parsed items and works it through its buttons and
// the dropdown. SetUp connects the holder, the composer, the buttons and the panels but steps no
// frame: a test's first Step starts the toolbar, so whatever has to be set before that, such as
// the default stand's name, goes ahead of it. The dropdown and the stands are not handed over;
// they carry the object names the toolbar knows them by. Show makes an item count as being on the
// figure by switching on its main part.
class PreviewToolbarTest : public PreviewFixture {
protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        // Two items share an id; one has no main part.
        const std::string table = Table({TableRow(Key(0), "tunic"), TableRow(Key(0), "robe"), TableRow(Key(2), "hat"),
                                         TableRow(Key(3), "tunic"), TableRow(Key(5), "ghost")});
        holder_ = GameObject::New("Catalogue")->AddComponent<CatalogDatabaseHolder>();
        holder_->database = CatalogDatabase::Parse(table, holder_->transform());
        holder_->loaded = true;
        for (auto& list : holder_->database->lists)
            for (auto& item : list) {
                // The ghost is left without a main part, so the summary also has to get past an
                // item that has nothing to show.
                if (item->id != "ghost") {
                    item->part[0] = GameObject::New(item->id + "Part");
                    item->part[0]->SetActive(false);
                }
                item->partsResolved = true;
            }
        GameObject* bar = GameObject::New("Toolbar");
        t_ = bar->AddComponent<PreviewToolbar>();
        t_->holder = holder_;
        t_->composer = GameObject::New("Composer")->AddComponent<ItemSlotComposer>();
        auto button = [](const char* name) { return GameObject::NewWith<engine::RectTransform>(name)->AddComponent<engine::Button>(); };
        t_->backButton = button("Back");
        t_->screenshotButton = button("Shot");
        t_->openPanelButton = button("Open");
        t_->reloadButton = button("Reload");
        t_->closePanelButton = button("Close");
        t_->viewToggleButton = button("Free");
        t_->summaryButton = button("Summary");
        t_->copyButton = button("Copy");
        t_->closeSummaryButton = button("CloseSummary");
        t_->panel = GameObject::New("Panel");
        t_->toggledObject = GameObject::New("Toggled");
        t_->summaryPanel = GameObject::New("SummaryPanel");
        t_->summaryPanel->SetActive(false);
        t_->summaryText = GameObject::NewWith<engine::RectTransform>("SummaryText")->AddComponent<engine::TMP_Text>();
        t_->copiedIndicator = GameObject::New("Copied");
        t_->copiedIndicator->SetActive(false);

        dropdown_ = GameObject::NewWith<engine::RectTransform>(std::string(PreviewToolbar::VariantDropdownName))
                        ->AddComponent<engine::TMP_Dropdown>();
        // The options differ from the stands' names in letter case, and the third has no stand at
        // all. Both are in the same order, so option 0 belongs to Stand(0) and option 1 to
        // Stand(1).
        dropdown_->AddOptions(std::vector<std::string>{"Plinth", "SHADOW", "Nowhere"});
        GameObject* stands = GameObject::New(std::string(PreviewToolbar::VariantRootName));
        for (const char* name : {"plinth", "Shadow"}) GameObject::New(name)->transform()->SetParent(stands->transform());
        stands_ = stands->transform();
    }
    engine::GameObject* Stand(int i) const { return stands_->GetChild(i)->gameObject(); }
    // The first number is the list, the same as in Key, and the second the row within it: (0, 1)
    // is the robe. The item must have a main part, so the ghost at (5, 0) cannot be shown this
    // way.
    void Show(int list, int index) { holder_->database->lists[static_cast<size_t>(list)][static_cast<size_t>(index)]->part[0]->SetActive(true); }

    CatalogDatabaseHolder* holder_ = nullptr;
    PreviewToolbar* t_ = nullptr;
    engine::TMP_Dropdown* dropdown_ = nullptr;
    engine::Transform* stands_ = nullptr;
};

// The items are switched on in the order of lists 3, 2, 0, yet the text reads tunic, hat: it
// follows the catalogue, and the tunic of list 3 is dropped because list 0 has already given that
// id. The robe is never shown and stays out. With nothing shown there is nothing to copy, so the
// copy button is off until the summary is made again.
TEST_F(PreviewToolbarTest, TheSummaryListsShownItemsOnceInCatalogueOrderAndCopiesThem) {
    Step(1);
    t_->OpenSummary();
    EXPECT_EQ(t_->summaryText->text(), PreviewToolbar::EmptySummaryText);
    EXPECT_FALSE(t_->copyButton->IsInteractable());
    Show(3, 0);  // the second "tunic"
    Show(2, 0);
    Show(0, 0);
    t_->summaryButton->onClick().Invoke();
    EXPECT_EQ(t_->summaryText->text(), "On the figure: tunic, hat");
    ASSERT_TRUE(t_->copyButton->IsInteractable());
    t_->copyButton->onClick().Invoke();
    EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "On the figure: tunic, hat");
    EXPECT_FALSE(t_->summaryPanel->activeSelf());
    EXPECT_TRUE(t_->copiedIndicator->activeSelf());
    // The sign must go out between 50 and 56 frames after the copy, which at 60 frames a second is
    // between about 0.83 and 0.93 seconds.
    Step(50);
    EXPECT_TRUE(t_->copiedIndicator->activeSelf());
    Step(6);
    EXPECT_FALSE(t_->copiedIndicator->activeSelf());
}

TEST_F(PreviewToolbarTest, TheStandFollowsTheDropdownIgnoringLetterCase) {
    Step(1);
    // The default name matches the second option: the lower-case "Shadow" child.
    EXPECT_EQ(dropdown_->value(), 1);
    EXPECT_TRUE(Stand(1)->activeSelf());
    EXPECT_FALSE(Stand(0)->activeSelf());
    dropdown_->SetValue(0);
    EXPECT_TRUE(Stand(0)->activeSelf());
    EXPECT_FALSE(Stand(1)->activeSelf());
    dropdown_->SetValue(2);  // no such stand: all off
    EXPECT_FALSE(Stand(0)->activeSelf());
    EXPECT_FALSE(Stand(1)->activeSelf());
}

TEST_F(PreviewToolbarTest, ADefaultNameThatMatchesNoOptionShowsTheCurrentValue) {
    t_->defaultVariantName = "none of them";
    // Set without notice and before the toolbar starts, so the stand that shows can only come from
    // the toolbar reading the value at its start.
    dropdown_->SetValueWithoutNotify(0);
    Step(1);
    EXPECT_TRUE(Stand(0)->activeSelf());
    EXPECT_FALSE(Stand(1)->activeSelf());
    t_->gameObject()->SetActive(false);
    engine::Object::Destroy(t_->gameObject());
    // Destroyed objects are gone only after a frame has passed, so the step comes before the
    // dropdown changes. Had the listener stayed behind, the change to 1 would switch Stand(1) on.
    Step(1);
    dropdown_->SetValue(1);  // the toolbar is gone: nothing listens
    EXPECT_FALSE(Stand(1)->activeSelf());
}

// One button reaches two objects: the composer's free mode object and the toolbar's own
// toggledObject both start on and go off together with the switch to free mode.
TEST_F(PreviewToolbarTest, FreeModeFlipsItsLabelsAndThePanelOpensAndCloses) {
    t_->composer->freeModeObject = GameObject::New("FreeLabel");
    Step(1);
    t_->viewToggleButton->onClick().Invoke();
    EXPECT_TRUE(t_->composer->freeMode);
    EXPECT_FALSE(t_->composer->freeModeObject->activeSelf());
    EXPECT_FALSE(t_->toggledObject->activeSelf());
    t_->closePanelButton->onClick().Invoke();
    EXPECT_FALSE(t_->panel->activeSelf());
    t_->openPanelButton->onClick().Invoke();
    EXPECT_TRUE(t_->panel->activeSelf());
}

} // namespace
} // namespace mireholt
