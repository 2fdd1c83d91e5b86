// The preview's start-up: the bar's values phase by phase, the statics, and the way back to
// the menu when the menu handed nothing over.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "preview/CatalogDatabaseHolder.h"
#include "preview/LoadingScreen.h"
#include "PreviewFixture.h"
#include "shell/SceneHandoff.h"

namespace mireholt {
namespace {

// Loads a small preview scene through the scene manager and watches the loading screen take it to
// the end or turn back to the menu. SetUp registers both scenes and clears the statics; a test
// then sets the start option, loads scene 2, which runs BuildPreview, and steps frames. A listener
// on the slider records the bar's changes in values_, so the phases can be compared as a list. The
// object pointers are null until BuildPreview has run.
class LoadingScreenTest : public PreviewFixture {
protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        // The flags are static and outlive a test, so they are cleared here and again in TearDown.
        LoadingScreen::ResetFlags();
        LoadingScreen::StartTime = 0;
        engine::SceneManager::RegisterScene(0, std::string(LoadingScreen::MainMenuSceneName),
                                            [] { engine::GameObject::New("MenuMarker"); });
        engine::SceneManager::RegisterScene(2, "Preview", [this] { BuildPreview(); });
    }
    void TearDown() override {
        LoadingScreen::ResetFlags();
        PreviewFixture::TearDown();
    }

    void BuildPreview() {
        content_ = engine::GameObject::New("Content");
        // The screen's slider is found by its object name.
        engine::GameObject* screen = engine::GameObject::NewWith<engine::RectTransform>(std::string(LoadingScreen::ScreenObjectName));
        engine::GameObject* bar = engine::GameObject::NewWith<engine::RectTransform>("Bar");
        bar->transform()->SetParent(screen->transform());
        // The bar itself is off, so the search for the slider has to include inactive children.
        bar->SetActive(false);
        // The listener is in place before the loading screen is created, so no change of the bar
        // goes unrecorded.
        bar->AddComponent<engine::Slider>()->onValueChanged().AddListener([this](float v) { values_.push_back(v); });
        auto* holder = engine::GameObject::New("Catalogue")->AddComponent<CatalogDatabaseHolder>();
        holder->tableKey = std::string(CatalogueNames::TableKey);
        holder->gameObject()->SetActive(false);  // inactive holders load too
        loading_ = engine::GameObject::New("Loading")->AddComponent<LoadingScreen>();
        loading_->contentRoot = content_;
        holder_ = holder;
    }

    engine::GameObject* content_ = nullptr;
    LoadingScreen* loading_ = nullptr;
    CatalogDatabaseHolder* holder_ = nullptr;
    std::vector<float> values_;
};

TEST_F(LoadingScreenTest, TheBarRunsThroughEachPhaseAndTheContentShowsAtTheEnd) {
    SceneHandoff::SetPendingStartOption("Catalogue");
    engine::SceneManager::LoadScene(2);
    Step(1);
    EXPECT_TRUE(LoadingScreen::IsLoading);
    EXPECT_FALSE(LoadingScreen::IsLoaded);
    EXPECT_FALSE(content_->activeSelf());
    ASSERT_TRUE(loading_->screenRoot);
    EXPECT_TRUE(loading_->screenRoot->activeSelf());
    Step(30);
    EXPECT_TRUE(LoadingScreen::IsLoaded);
    EXPECT_TRUE(content_->activeSelf());
    EXPECT_FALSE(loading_->screenRoot->activeSelf());
    EXPECT_TRUE(holder_->HasItems());
    // 0 is where the bar starts, so the first change is to the table's end.
    const std::vector<float> expected = {0.2f, 0.35f, 0.98f, 1.0f};
    EXPECT_EQ(values_, expected);
    // The list above is compared exactly, so the second phase has to end on 0.35f itself. In
    // float, 0.35f - 0.2f comes out a hair under 0.15f, so the span is not that literal.
    EXPECT_FLOAT_EQ(0.2f + LoadingScreen::DatabaseSpan, 0.35f);
    EXPECT_NE(LoadingScreen::DatabaseSpan, 0.15f);
}

TEST_F(LoadingScreenTest, PhaseProgressIsClampedBeforeItIsMapped) {
    SceneHandoff::SetPendingStartOption("Search");
    engine::SceneManager::LoadScene(2);
    Step(30);
    auto* slider = loading_->progressBar.get();
    ASSERT_TRUE(slider);
    LoadingScreen* loading = loading_;
    struct Phase {
        std::function<void(float)> set;
        float low, middle, high;
    };
    const std::vector<Phase> phases = {
        {[loading](float p) { loading->SetTableProgress(p); }, 0, 0.1f, 0.2f},
        {[loading](float p) { loading->SetDatabaseProgress(p); }, 0.2f, 0.2f + LoadingScreen::DatabaseSpan * 0.5f, 0.35f},
        {[loading](float p) { loading->SetCatalogViewProgress(p); }, 0.35f, 0.35f + 0.63f * 0.5f, 0.98f}};
    for (const Phase& phase : phases) {
        phase.set(-2);
        EXPECT_FLOAT_EQ(slider->value(), phase.low);
        phase.set(0.5f);
        EXPECT_FLOAT_EQ(slider->value(), phase.middle);
        phase.set(7);
        EXPECT_FLOAT_EQ(slider->value(), phase.high);
    }
}

// The checks read the statics and values_, which belong to no scene, since the menu has taken the
// preview's place by then. The table that is not cached shows that the way back is taken before
// the first phase does its work.
TEST_F(LoadingScreenTest, WithoutAStartOptionTheMenuLoadsAndNothingElseChanges) {
    SceneHandoff::SetPendingStartOption("");
    engine::SceneManager::LoadScene(2);
    Step(3);
    EXPECT_NE(engine::GameObject::Find("MenuMarker"), nullptr);
    EXPECT_FALSE(LoadingScreen::IsLoading);
    EXPECT_FALSE(LoadingScreen::IsLoaded);
    EXPECT_TRUE(values_.empty());
    EXPECT_FALSE(TextTableCache::IsCached(CatalogueNames::TableKey));
}

} // namespace
} // namespace mireholt
