/*
 * Clicks through the main menu's tab bar and samples, at chosen game times, which panel, delayed
 * content and overlay are active, along with the presence text, the clickable buttons and the save
 * browser's hooks. The fixture builds every object the menu refers to, runs a first frame so the
 * menu settles on Home, and leaves the tests to click and step frames. One parameterized test
 * covers single switches from a table, while separate tests cover switches that overtake each
 * other, quitting, the links and a missing save browser. Hook calls gather in a list owned by the
 * fixture, so tests clear it just before the switch they measure.
 */
#include "shell/MainMenuTabs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "support/fakes/FakeStoreService.h"
#include "engine/platform/StoreService.h"
#include "engine/ui/Button.h"
#include "shell/MenuObjectNames.h"
#include "shell/SavesTabHooks.h"
#include "shell/SteamSession.h"

namespace mireholt {
namespace {

using Tab = MainMenuTabs::Tab;

// Stands in for the save browser: records each hook with what the saves panel showed then.
class FakeSaveBrowser : public engine::MonoBehaviour, public SavesTabHooks {
public:
    // Both this pointer and savesPanel are used unchecked by the hooks, so they must be set before
    // the first tab switch.
    std::vector<std::string>* calls = nullptr;
    engine::Ref<engine::GameObject> savesPanel;
    void OnSavesTabShown() override { calls->push_back("shown"); }
    void OnSavesTabHidden() override {
        // The panel's state shows the order of events: "on" means the hook ran before the panel
        // was switched off, "off" that the panel was not showing at all.
        calls->push_back(std::string("hidden, saves panel ") + (savesPanel->activeSelf() ? "on" : "off"));
    }
};

// The menu as scene data would make it, with the store session on so the presence shows, and a
// clock that runs game time at half speed.
class MainMenuTabsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        SteamSession::Reset();
        store_ = std::make_shared<engine::FakeStoreService>();
        // The fake store is in place before the session is created, so the presence texts land in
        // store_, where the tests read them.
        engine::StoreService::Set(store_);
        SteamSession::SetEnabledForTests(true);
        SteamSession::EnsureInstance();
        // Half speed separates the two clocks: a delay of 0.5 seconds counted in real time would
        // end after only 0.25 game seconds and show up in the wrong sample.
        engine::Time::SetTimeScale(0.5f);

        tabs_ = engine::GameObject::New("MainMenu")->AddComponent<MainMenuTabs>();
        for (auto field : {&MainMenuTabs::HomeTabButton, &MainMenuTabs::SavesTabButton, &MainMenuTabs::Tab3Button,
                            &MainMenuTabs::Tab4Button, &MainMenuTabs::Tab5Button, &MainMenuTabs::Tab6Button,
                            &MainMenuTabs::FirstLinkButton, &MainMenuTabs::SecondLinkButton, &MainMenuTabs::QuitButton})
            tabs_->*field = engine::GameObject::New("Button")->AddComponent<engine::Button>();
        const char* panels[] = {"SavesPanel", "Tab3Panel", "Tab4Panel", "Tab5Panel", "Tab6Panel"};
        auto panelFields = {&MainMenuTabs::SavesPanel, &MainMenuTabs::Tab3Panel, &MainMenuTabs::Tab4Panel,
                            &MainMenuTabs::Tab5Panel, &MainMenuTabs::Tab6Panel};
        auto delayedFields = {&MainMenuTabs::SavesDelayedContent, &MainMenuTabs::Tab3DelayedContent,
                              &MainMenuTabs::Tab4DelayedContent, &MainMenuTabs::Tab5DelayedContent,
                              &MainMenuTabs::Tab6DelayedContent};
        // This iterator advances in step with panelFields, and i with the names, so the three
        // lists must keep the same tab order.
        auto d = delayedFields.begin();
        int i = 0;
        for (auto field : panelFields) {
            engine::GameObject* panel = engine::GameObject::New(panels[i++]);
            engine::GameObject* delayed = engine::GameObject::New(panel->name() + "Content");
            // The content has to be the panel's first child, because the timeline test reads it
            // with GetChild(0).
            delayed->transform()->SetParent(panel->transform(), false);
            tabs_->*field = panel;
            tabs_->*(*d++) = delayed;
        }
        tabs_->TransitionOverlay = engine::GameObject::New("TransitionOverlay");
        tabs_->TransitionOverlay->SetActive(false);
        tabs_->HomeOnlyObject0 = engine::GameObject::New("Title");
        tabs_->HomeOnlyObject1 = engine::GameObject::New("Feed");
        tabs_->HomeOnlyObject2 = engine::GameObject::New("Version");
        engine::GameObject::New(std::string(MenuObjectNames::HomeGroup));
        for (std::string_view name : MainMenuTabs::HomeObjectNames()) engine::GameObject::New(std::string(name));
        // One decoration starts inactive, so Home is complete only if the menu switches it on.
        // Later lookups must also find it while it is inactive, since their result is used
        // unchecked.
        Object(MenuObjectNames::Decorations[2])->SetActive(false);

        engine::GameObject* root = engine::GameObject::New(std::string(MenuObjectNames::SaveBrowserRoot));
        // The browser sits below the delayed content, not directly below the panel, so the content
        // remains the panel's first child and the browser becomes active in the hierarchy only
        // together with it.
        root->transform()->SetParent(tabs_->SavesDelayedContent->transform(), false);
        browser_ = root->AddComponent<FakeSaveBrowser>();
        browser_->calls = &calls_;
        browser_->savesPanel = tabs_->SavesPanel;
        Step();
    }
    void TearDown() override {
        // The objects go first, while the session, the store and calls_ still exist for whatever
        // they do as they are destroyed.
        engine::World::Get().Reset();
        SteamSession::SetEnabledForTests(false);
        SteamSession::Reset();
        engine::StoreService::Set(nullptr);
        ShellFixture::TearDown();
    }

    static engine::GameObject* Object(std::string_view name) { return MainMenuTabs::FindSceneObject(name); }
    // Home has no panel of its own and gives null, so callers either test the result or pass one
    // of the other tabs.
    engine::GameObject* Panel(Tab tab) const {
        switch (tab) {
        case Tab::Saves: return tabs_->SavesPanel.get();
        case Tab::Tab3: return tabs_->Tab3Panel.get();
        case Tab::Tab4: return tabs_->Tab4Panel.get();
        case Tab::Tab5: return tabs_->Tab5Panel.get();
        case Tab::Tab6: return tabs_->Tab6Panel.get();
        default: return nullptr;
        }
    }
    engine::Button* ButtonOf(Tab tab) const {
        // The tab's numeric value is the index, so this array must follow the order of the enum.
        engine::Button* b[] = {tabs_->HomeTabButton.get(), tabs_->SavesTabButton.get(), tabs_->Tab3Button.get(),
                               tabs_->Tab4Button.get(),    tabs_->Tab5Button.get(),     tabs_->Tab6Button.get()};
        return b[static_cast<int>(tab)];
    }
    void Click(Tab tab) { ButtonOf(tab)->onClick().Invoke(); }
    // Runs frames until `seconds` of game time have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (engine::Time::timeAsDouble() < from + seconds) Step();
    }
    bool HomeShown() const {
        bool all = Object(MenuObjectNames::HomeGroup)->activeSelf() && tabs_->HomeOnlyObject0->activeSelf();
        for (std::string_view name : MainMenuTabs::HomeObjectNames()) all = all && Object(name)->activeSelf();
        return all;
    }
    std::vector<Tab> PanelsShown() const {
        std::vector<Tab> out;
        // Tests activeSelf in tab order; an empty result means Home, or the gap between two tabs.
        for (Tab t : {Tab::Saves, Tab::Tab3, Tab::Tab4, Tab::Tab5, Tab::Tab6})
            if (Panel(t)->activeSelf()) out.push_back(t);
        return out;
    }

    MainMenuTabs* tabs_ = nullptr;
    FakeSaveBrowser* browser_ = nullptr;
    std::vector<std::string> calls_;
    std::shared_ptr<engine::FakeStoreService> store_;
};

TEST_F(MainMenuTabsTest, StartsOnHomeWithEveryHomeObjectShownAnInactiveOneIncluded) {
    EXPECT_FALSE(tabs_->HomeTabButton->interactable());
    EXPECT_TRUE(tabs_->SavesTabButton->interactable());
    EXPECT_TRUE(PanelsShown().empty());
    EXPECT_TRUE(HomeShown());
    EXPECT_EQ(tabs_->HomeObjects.size(), 7u);
    EXPECT_EQ(tabs_->CurrentTab, MainMenuTabs::TabIds[0]);
    // Settling on Home at the start must not count as leaving the saves tab.
    EXPECT_TRUE(calls_.empty());
}

// One switch, sampled at fixed game times after the click: the overlay, the new tab's panel and
// its delayed content; and the save browser's calls at the end.
struct SwitchCase {
    const char* name;
    Tab from;
    Tab to;
    std::vector<bool> overlay;  // at 0, 0.1, 0.4, 0.6 and 0.9 game seconds
    // This list and the next stay empty for a switch to Home, which has no panel to sample.
    std::vector<bool> panel;
    std::vector<bool> delayed;
    std::string presence;
    std::vector<std::string> browserCalls;
};

class MainMenuTabsTimeline : public MainMenuTabsTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(MainMenuTabsTimeline, PanelsOverlayAndHooksAppearOnTime) {
    const SwitchCase& c = GetParam();
    // Home is the starting state and needs no click. Another starting tab gets two game seconds to
    // finish its own switch, so its overlay and delayed steps do not leak into the samples.
    if (c.from != Tab::Home) {
        Click(c.from);
        RunUntil(engine::Time::timeAsDouble(), 2.0);
    }
    calls_.clear();
    // Turned off by hand, so the check at the end passes only if the switch turns it back on.
    tabs_->QuitButton->SetInteractable(false);
    const double t0 = engine::Time::timeAsDouble();
    Click(c.to);
    std::vector<bool> overlay, panel, delayed;
    // Each time is measured from t0 and not from the previous sample, so overshooting frames do
    // not add up.
    for (double at : {0.0, 0.1, 0.4, 0.6, 0.9}) {
        RunUntil(t0, at);
        overlay.push_back(tabs_->TransitionOverlay->activeSelf());
        if (engine::GameObject* p = Panel(c.to)) {
            panel.push_back(p->activeSelf());
            // activeInHierarchy counts the content as shown only when its panel is on as well.
            delayed.push_back(p->transform()->GetChild(0)->gameObject()->activeInHierarchy());
        }
        // Going Home shows the home objects and drops the panels at once, even while the overlay
        // is still on. Going to a tab hides the home objects at once.
        if (c.to == Tab::Home) {
            EXPECT_TRUE(HomeShown()) << "at " << at;
            EXPECT_TRUE(PanelsShown().empty()) << "at " << at;
        } else {
            EXPECT_FALSE(Object(MenuObjectNames::HomeGroup)->activeSelf());
            EXPECT_FALSE(Object(MenuObjectNames::Decorations[2])->activeSelf());
            EXPECT_FALSE(tabs_->HomeOnlyObject2->activeSelf());
            // Before the new panel appears there may be the old one or none, but two together
            // would be wrong.
            EXPECT_LE(PanelsShown().size(), 1u);
        }
    }
    EXPECT_EQ(overlay, c.overlay);
    EXPECT_EQ(panel, c.panel);
    EXPECT_EQ(delayed, c.delayed);
    EXPECT_EQ(store_->richPresence["status"], c.presence);
    EXPECT_EQ(calls_, c.browserCalls);
    EXPECT_FALSE(ButtonOf(c.to)->interactable());
    EXPECT_TRUE(tabs_->QuitButton->interactable()) << "quit is made clickable on every switch";
    for (Tab other : {Tab::Home, Tab::Saves, Tab::Tab3, Tab::Tab4, Tab::Tab5, Tab::Tab6}) {
        EXPECT_EQ(ButtonOf(other)->interactable(), other != c.to);
    }
}

const std::vector<bool> kNever(5, false);
// On at 0 and 0.1 and off again by 0.4, which is the overlay's course whenever the tab being left
// is not Home.
const std::vector<bool> kFirstQuarter{true, true, false, false, false};

// Leaving Home uses no overlay: the panel is on at 0 and its content appears between 0.4 and 0.6.
// Between two other tabs everything comes later: the panel appears between 0.1 and 0.4 and its
// content between 0.6 and 0.9.
INSTANTIATE_TEST_SUITE_P(
    Table, MainMenuTabsTimeline,
    testing::Values(
        SwitchCase{"HomeToTab4", Tab::Home, Tab::Tab4, kNever, {true, true, true, true, true},
                   {false, false, false, true, true}, std::string(MainMenuTabs::Tab4PresenceText), {}},
        SwitchCase{"Tab4ToHome", Tab::Tab4, Tab::Home, kFirstQuarter, {}, {},
                   std::string(MainMenuTabs::MenuPresenceText), {}},
        SwitchCase{"Tab3ToSaves", Tab::Tab3, Tab::Saves, kFirstQuarter, {false, false, true, true, true},
                   {false, false, false, false, true}, std::string(MainMenuTabs::MenuPresenceText), {"shown"}},
        SwitchCase{"SavesToTab3", Tab::Saves, Tab::Tab3, kFirstQuarter, {false, false, true, true, true},
                   {false, false, false, false, true}, std::string(MainMenuTabs::MenuPresenceText),
                   {"hidden, saves panel on"}},
        SwitchCase{"Tab5ToTab6", Tab::Tab5, Tab::Tab6, kFirstQuarter, {false, false, true, true, true},
                   {false, false, false, false, true}, std::string(MainMenuTabs::MenuPresenceText), {}}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(MainMenuTabsTest, TheTab5PresenceHasItsOwnText) {
    Click(Tab::Tab5);
    // No frame runs between the click and this check, so the presence has to change within the
    // click itself.
    EXPECT_EQ(store_->richPresence["status"], MainMenuTabs::Tab5PresenceText);
    Click(Tab::Tab3);
    EXPECT_EQ(store_->richPresence["status"], MainMenuTabs::MenuPresenceText);
}

TEST_F(MainMenuTabsTest, ARapidSecondSwitchLeavesNoStalePanelAndNoStaleHook) {
    Click(Tab::Saves);  // the tab bar meets the save browser once its tab has shown
    RunUntil(engine::Time::timeAsDouble(), 2.0);
    Click(Tab::Tab3);
    RunUntil(engine::Time::timeAsDouble(), 2.0);
    // Drops the hooks of the two switches that only prepared the starting state.
    calls_.clear();
    const double t0 = engine::Time::timeAsDouble();
    Click(Tab::Saves);
    RunUntil(t0, 0.1);
    // At 0.1 the saves panel has not appeared yet, so the first switch still has its panel,
    // content and shown hook ahead of it when this click overtakes it.
    Click(Tab::Tab4);
    RunUntil(t0, 0.3);
    // At 0.3 the second switch is only 0.2 game seconds old. Its overlay must still be on,
    // although the first switch's own time for ending the overlay may have come.
    EXPECT_TRUE(tabs_->TransitionOverlay->activeSelf()) << "the second switch's overlay is not cut short";
    // Three game seconds outlast every delayed step of both switches, so anything stale would have
    // shown by now.
    RunUntil(t0, 3.0);
    EXPECT_EQ(PanelsShown(), std::vector<Tab>{Tab::Tab4});
    EXPECT_TRUE(tabs_->Tab4DelayedContent->activeSelf());
    EXPECT_FALSE(tabs_->TransitionOverlay->activeSelf());
    // Leaving the saves tab calls the hidden hook even though its panel never came on.
    EXPECT_EQ(calls_, std::vector<std::string>{"hidden, saves panel off"}) << "no shown hook for the stale switch";
    EXPECT_FALSE(tabs_->SavesDelayedContent->activeInHierarchy());
}

TEST_F(MainMenuTabsTest, AStaleSwitchStillEndsTheOverlayItStarted) {
    Click(Tab::Tab3);
    RunUntil(engine::Time::timeAsDouble(), 2.0);
    const double t0 = engine::Time::timeAsDouble();
    Click(Tab::Home);
    // Both clicks fall in the same frame, so the switch to Home is overtaken right after starting
    // the overlay. If it gave up all its remaining steps, nothing would turn the overlay off
    // again.
    Click(Tab::Tab6);  // leaves home: starts no overlay of its own
    RunUntil(t0, 0.4);
    EXPECT_FALSE(tabs_->TransitionOverlay->activeSelf());
    RunUntil(t0, 1.0);
    EXPECT_EQ(PanelsShown(), std::vector<Tab>{Tab::Tab6});
}

TEST_F(MainMenuTabsTest, QuitEndsTheProgramAndTheLinksOpenTheirAddresses) {
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    tabs_->FirstLinkButton->onClick().Invoke();
    tabs_->SecondLinkButton->onClick().Invoke();
    // The opener holds a reference to the local list, so it is removed before the test ends.
    engine::Application::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{std::string(MainMenuTabs::FirstLinkAddress),
                                                std::string(MainMenuTabs::SecondLinkAddress)}));
    tabs_->QuitButton->onClick().Invoke();
    // Quitting only records a request and an exit code, so the test can go on and read both.
    EXPECT_TRUE(engine::Application::isQuitRequested());
    EXPECT_EQ(engine::Application::exitCode(), 0);
}

TEST_F(MainMenuTabsTest, WithoutASaveBrowserTheSavesTabStillOpens) {
    engine::Object::DestroyImmediate(browser_->gameObject());
    // With the object destroyed and the field cleared, the menu has no browser left to use. From
    // here on browser_ dangles and must not be touched.
    tabs_->SaveBrowser = nullptr;
    Click(Tab::Saves);
    // From Home the content is due by 0.6, so one game second is enough.
    RunUntil(engine::Time::timeAsDouble(), 1.0);
    EXPECT_TRUE(tabs_->SavesDelayedContent->activeSelf());
    EXPECT_TRUE(calls_.empty());
}

} // namespace
} // namespace mireholt
