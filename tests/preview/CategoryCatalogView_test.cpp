// The catalogue view filling its 24 containers: the first category during loading, the rest a
// few a frame afterwards, builds that resume where another tab stopped them, and icons fetched
// once per distinct path.
#include <gtest/gtest.h>

#include "engine/assets/Addressables.h"
#include "support/fakes/FakeAddressableStore.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "preview/CatalogDatabaseHolder.h"
#include "preview/CatalogEntryButton.h"
#include "preview/CategoryCatalogView.h"
#include "preview/ItemSlotComposer.h"
#include "preview/LoadingScreen.h"
#include "PreviewFixture.h"

namespace mireholt {
namespace {

using engine::GameObject;

// Category k holds ItemsIn(k) items; items of one category share its icon path, and of every
// seven one has no icon and one an icon that does not exist.
int ItemsIn(int k) { return k == 0 ? 70 : k == 20 ? 60 : 10 + k; }

std::string FixtureTable() {
    std::string text;
    for (int k = 0; k < 24; ++k)
        for (int i = 0; i < ItemsIn(k); ++i) {
            const std::string icon =
                i % 7 == 6 ? "" : i % 7 == 5 ? "Icons/Missing" : "Icons/Category" + std::to_string(k);
            text += TableRow(Key(k), "item_" + std::to_string(k) + "_" + std::to_string(i), icon).Line() + "\n";
        }
    return text;
}

class CatalogViewTest : public PreviewFixture {
protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        LoadingScreen::ResetFlags();
        store_ = std::make_shared<engine::FakeAddressableStore>();
        for (int k = 0; k < 24; ++k) {
            auto sprite = engine::Sprite::Create(engine::Texture2D::Create(8, 8), engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8);
            store_->Add<engine::Sprite>("Icons/Category" + std::to_string(k), sprite,
                                        {std::string(AsyncAssetLoader::IndexLabel)});
        }
        engine::Addressables::SetStore(store_);

        auto* holder = GameObject::New("Catalogue")->AddComponent<CatalogDatabaseHolder>();
        holder->database = CatalogDatabase::Parse(FixtureTable(), holder->transform());
        holder->loaded = true;
        GameObject* shelf = GameObject::New("Shelf");
        GameObject* container = GameObject::NewWith<engine::RectTransform>("Container");
        container->transform()->SetParent(shelf->transform());
        GameObject* entry = GameObject::NewWith<engine::RectTransform>("Entry");
        entry->transform()->SetParent(shelf->transform());
        auto* button = entry->AddComponent<CatalogEntryButton>();
        button->button = entry->AddComponent<engine::Button>();
        GameObject* icon = GameObject::NewWith<engine::RectTransform>("Icon");
        icon->transform()->SetParent(entry->transform());
        button->iconImage = icon->AddComponent<engine::Image>();
        shelf->SetActive(false);

        GameObject* viewObject = GameObject::NewWith<engine::RectTransform>("View");
        viewObject->SetActive(false);  // started by each test
        view_ = viewObject->AddComponent<CategoryCatalogView>();
        view_->holder = holder;
        view_->scrollRect = viewObject->AddComponent<engine::ScrollRect>();
        view_->containerPrefab = container;
        view_->entryPrefab = entry;
        view_->composer = GameObject::New("Composer")->AddComponent<ItemSlotComposer>();
        for (int k = 0; k < 24; ++k)
            view_->tabButtons.emplace_back(GameObject::New("Tab" + std::to_string(k + 1))->AddComponent<engine::Button>());
        host_ = GameObject::New("Host")->AddComponent<CoroutineHost>();
    }
    void TearDown() override {
        LoadingScreen::ResetFlags();
        PreviewFixture::TearDown();
    }

    int Children(int k) const { return view_->containers[static_cast<size_t>(k)]->transform()->childCount(); }
    int AllChildren() const {
        int n = 0;
        for (int k = 0; k < 24; ++k) n += Children(k);
        return n;
    }
    // Runs the loading phase as the loading screen does, with the bar's values kept.
    void RunInit() {
        auto routine = host_->StartCoroutine(view_->InitRoutine([this](float p) { progress_.push_back(p); }));
        for (int i = 0; i < 60 && routine.isRunning(); ++i) Step(1);
        ASSERT_FALSE(routine.isRunning());
    }

    std::shared_ptr<engine::FakeAddressableStore> store_;
    CategoryCatalogView* view_ = nullptr;
    CoroutineHost* host_ = nullptr;
    std::vector<float> progress_;
};

TEST_F(CatalogViewTest, EntriesBuiltWhileHiddenShowAFewAFrameOnceTheirCategoryShows) {
    RunInit();  // the view is hidden while it loads
    auto shown = [this] {
        int n = 0;
        for (int i = 0; i < Children(0); ++i) n += view_->containers[0]->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 0);
    view_->gameObject()->SetActive(true);
    Step(1);  // the view starts and shows category 0
    EXPECT_EQ(shown(), CategoryCatalogView::RevealEntriesPerFrame);
    Step(1);
    EXPECT_EQ(shown(), ItemsIn(0));
}

TEST_F(CatalogViewTest, LoadingBuildsTheFirstCategoryAndLoadsEachIconOnce) {
    RunInit();
    ASSERT_EQ(view_->containers.size(), 24u);
    EXPECT_EQ(view_->containers[5]->name(), CatalogueNames::RegistryKeys[5]);
    EXPECT_EQ(Children(0), ItemsIn(0));
    EXPECT_EQ(AllChildren(), ItemsIn(0));
    EXPECT_TRUE(view_->builtCategories.count(0));
    // One load per distinct path, whatever the number of items that share it.
    EXPECT_EQ(store_->assetLoads(), 24);
    const auto& first = view_->holder->database->lists[3];
    EXPECT_TRUE(first[0]->icon);
    EXPECT_EQ(first[0]->icon, first[1]->icon);
    EXPECT_FALSE(first[6]->icon);
    EXPECT_FALSE(first[5]->icon);
    // An entry whose icon is missing is bound all the same, with an empty image.
    auto* missing = view_->containers[0]->transform()->GetChild(5)->gameObject()->GetComponent<CatalogEntryButton>();
    EXPECT_EQ(missing->gameObject()->name(), "item_0_5");
    EXPECT_FALSE(missing->iconImage->sprite());
    // Icons (24 paths, plus the items without one) and 70 entries, ending at 1 and never past it.
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.front(), 0.0f);
    EXPECT_EQ(progress_.back(), 1.0f);
    for (size_t i = 1; i < progress_.size(); ++i) EXPECT_LE(progress_[i - 1], progress_[i]);
    EXPECT_LE(*std::max_element(progress_.begin(), progress_.end()), 1.0f);
    // The entries are named after their items and show their icons.
    auto* entry = view_->containers[0]->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(entry->name(), "item_0_0");
    EXPECT_TRUE(entry->GetComponent<CatalogEntryButton>()->iconImage->sprite());
}

TEST_F(CatalogViewTest, TheRestFillsInTheBackgroundSixteenAFrame) {
    RunInit();
    LoadingScreen::IsLoaded = true;
    view_->gameObject()->SetActive(true);
    int before = AllChildren(), frames = 0;
    while (!view_->IsFullyBuilt() && frames < 400) {
        Step(1);
        ++frames;
        const int now = AllChildren();
        EXPECT_LE(now - before, CategoryCatalogView::ShowEntriesPerFrame) << "frame " << frames;
        before = now;
    }
    ASSERT_TRUE(view_->IsFullyBuilt());
    for (int k = 0; k < 24; ++k) EXPECT_EQ(Children(k), ItemsIn(k)) << "category " << k;
    Step(2);
    EXPECT_FALSE(view_->backgroundRoutine.isRunning());
    EXPECT_EQ(store_->assetLoads(), 24) << "no icon loaded twice";
}

TEST_F(CatalogViewTest, AnInterruptedBuildResumesWhereItStopped) {
    RunInit();
    LoadingScreen::IsLoaded = true;
    view_->gameObject()->SetActive(true);
    Step(1);  // Start: category 0 shown (built already), the background build begins
    view_->ShowCategory(20);
    auto building = view_->showRoutine;
    Step(2);
    const int partly = Children(20);
    EXPECT_GT(partly, 0);
    EXPECT_LT(partly, ItemsIn(20));
    view_->ShowCategory(20);  // the tab being built: its build goes on
    EXPECT_EQ(view_->showRoutine.state(), building.state());
    view_->ShowCategory(21);  // another tab stops it
    EXPECT_FALSE(building.isRunning());
    EXPECT_EQ(Children(20), partly);
    EXPECT_TRUE(view_->containers[21]->activeSelf());
    EXPECT_FALSE(view_->containers[20]->activeSelf());
    view_->ShowCategory(20);
    for (int i = 0; i < 10; ++i) Step(1);
    ASSERT_EQ(Children(20), ItemsIn(20));
    for (int i = 0; i < ItemsIn(20); ++i)
        EXPECT_EQ(view_->containers[20]->transform()->GetChild(i)->gameObject()->name(), "item_20_" + std::to_string(i));
    // And the background build gets everything else done.
    for (int i = 0; i < 400 && !view_->IsFullyBuilt(); ++i) Step(1);
    EXPECT_TRUE(view_->IsFullyBuilt());
    EXPECT_EQ(AllChildren(), [] {
        int n = 0;
        for (int k = 0; k < 24; ++k) n += ItemsIn(k);
        return n;
    }());
}

TEST_F(CatalogViewTest, EntryButtonsBindOnceAndClicksReachTheComposer) {
    RunInit();
    auto* entry = view_->containers[0]->transform()->GetChild(1)->gameObject()->GetComponent<CatalogEntryButton>();
    auto other = view_->holder->database->lists[5][0];
    EXPECT_FALSE(entry->Bind(other, view_->composer.get()));
    EXPECT_EQ(entry->item->id, "item_0_1");
    entry->item->part[0] = GameObject::New("ItemPart");
    entry->item->inSlot[2] = true;
    entry->button->onClick().Invoke();
    EXPECT_EQ(view_->composer->slots[2], entry->item);
    EXPECT_FALSE(entry->HasSource());
    EXPECT_EQ(entry->SourceIndex(), -1);
}

} // namespace
} // namespace mireholt
