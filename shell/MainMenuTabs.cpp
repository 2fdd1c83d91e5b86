/*
 * Switches the main menu between its tabs. OnTabButton changes presence, buttons and home objects
 * at once and leaves showing the new panel to the coroutine SwitchPanel, which may have to wait
 * for the overlay and then for the delayed content. Clicks during those waits are settled by
 * switchGeneration_: each switch takes a new number, and a coroutine that wakes with an older one
 * shows nothing more. The save browser is looked up in the scene and told when its tab is shown or
 * another one opens.
 */
#include "shell/MainMenuTabs.h"

#include "engine/core/Application.h"
#include "engine/core/ObjectQueries.h"
#include "engine/ui/Button.h"
#include "shell/DiscordPresence.h"
#include "shell/MenuObjectNames.h"
#include "shell/SavesTabHooks.h"
#include "shell/SteamSession.h"
#include "shell/LinkAddresses.h"
#include "shell/LinkNotice.h"

namespace mireholt {
namespace {

// Holds pointers to members, not objects, so one static table serves any instance and reads its
// fields as they are at the switch. A null pointer means the tab has no such object.
struct TabRow {
    engine::Ref<engine::GameObject> MainMenuTabs::*panel;
    engine::Ref<engine::GameObject> MainMenuTabs::*delayed;
    std::string_view presence;
};

// Per tab: its panel, its delayed content and its presence text (home has neither panel).
const TabRow& RowOf(MainMenuTabs::Tab tab) {
    static const TabRow rows[] = {
        {nullptr, nullptr, MainMenuTabs::MenuPresenceText},
        {&MainMenuTabs::SavesPanel, &MainMenuTabs::SavesDelayedContent, MainMenuTabs::MenuPresenceText},
        {&MainMenuTabs::Tab3Panel, &MainMenuTabs::Tab3DelayedContent, MainMenuTabs::MenuPresenceText},
        {&MainMenuTabs::Tab4Panel, &MainMenuTabs::Tab4DelayedContent, MainMenuTabs::Tab4PresenceText},
        {&MainMenuTabs::Tab5Panel, &MainMenuTabs::Tab5DelayedContent, MainMenuTabs::Tab5PresenceText},
        {&MainMenuTabs::Tab6Panel, &MainMenuTabs::Tab6DelayedContent, MainMenuTabs::MenuPresenceText},
    };
    // The tab's number is the index here, in ButtonOf and in TabIds, so all three must keep the
    // order of the Tab enum.
    return rows[static_cast<int>(tab)];
}

constexpr MainMenuTabs::Tab kTabs[] = {MainMenuTabs::Tab::Home, MainMenuTabs::Tab::Saves, MainMenuTabs::Tab::Tab3,
                                       MainMenuTabs::Tab::Tab4, MainMenuTabs::Tab::Tab5, MainMenuTabs::Tab::Tab6};

void SetPresence(std::string_view text) {
    SteamSession::SetRichPresence(text, std::nullopt);
    DiscordPresence::SetPresence(text, std::nullopt);
}

} // namespace

const std::array<std::string_view, 7>& MainMenuTabs::HomeObjectNames() {
    static const std::array<std::string_view, 7> names = {
        MenuObjectNames::HomeExtra,      MenuObjectNames::Decorations[0], MenuObjectNames::Decorations[1],
        MenuObjectNames::Decorations[2], MenuObjectNames::Decorations[3], MenuObjectNames::Decorations[4],
        MenuObjectNames::Decorations[5]};
    return names;
}

engine::Button* MainMenuTabs::ButtonOf(Tab tab) const {
    const engine::Ref<engine::Button>* buttons[] = {&HomeTabButton, &SavesTabButton, &Tab3Button,
                                                    &Tab4Button,    &Tab5Button,     &Tab6Button};
    return buttons[static_cast<int>(tab)]->get();
}

void MainMenuTabs::Start() {
    engine::Ref<MainMenuTabs> self(this);
    // The tab is captured by value, giving each listener its own.
    for (Tab tab : kTabs)
        ButtonOf(tab)->onClick().AddListener([self, tab] {
            if (self) self->OnTabButton(tab);
        });
    FirstLinkButton->onClick().AddListener([self] {
        if (self) self->OnFirstLinkButton();
    });
    SecondLinkButton->onClick().AddListener([self] {
        if (self) self->OnSecondLinkButton();
    });
    QuitButton->onClick().AddListener([self] {
        if (self) self->OnQuitButton();
    });
    // Sets up the home state directly instead of through OnTabButton, so starting sends no
    // presence text and plays no overlay.
    HideAllPanels();
    HomeTabButton->SetInteractable(false);
    if (!HomeGroup) HomeGroup = engine::GameObject::Find(MenuObjectNames::HomeGroup);
    CollectHomeObjects();
    FindSaveBrowser();
    SetHomeGroupActive(true);
    SetHomeObjectsActive(true);
}

void MainMenuTabs::HideAllPanels() {
    for (auto* panel : {&SavesPanel, &Tab3Panel, &Tab4Panel, &Tab5Panel, &Tab6Panel}) (*panel)->SetActive(false);
}

// A switch, in order: presence; the buttons (this tab's off, the other tabs and quit on); the
// save browser's background work stopped unless the saves tab opens; every other panel hidden;
// the timed panel switch started (its first step runs now); the tab remembered; the home objects
// shown or hidden.
void MainMenuTabs::OnTabButton(Tab tab) {
    const TabRow& row = RowOf(tab);
    SetPresence(row.presence);
    // The open tab's button is off, so it cannot be clicked again while its tab is current.
    for (Tab other : kTabs) ButtonOf(other)->SetInteractable(other != tab);
    QuitButton->SetInteractable(true);
    // Runs on every switch to another tab, not just on leaving saves. The browser can therefore
    // get OnSavesTabHidden several times, or without OnSavesTabShown before it.
    if (tab != Tab::Saves) StopSaveBrowserWork();
    engine::Ref<engine::GameObject> panel = row.panel ? this->*row.panel : nullptr;
    engine::Ref<engine::GameObject> delayed = row.delayed ? this->*row.delayed : nullptr;
    // For home the panel is null and all five are hidden. Otherwise the target is left as it is
    // until SwitchPanel reaches it.
    for (auto* p : {&SavesPanel, &Tab3Panel, &Tab4Panel, &Tab5Panel, &Tab6Panel})
        if (!panel || p->get() != panel.get()) (*p)->SetActive(false);
    // Numbered before the coroutine starts, because its first step may already compare the number.
    const int generation = ++switchGeneration_;
    StartCoroutine(SwitchPanel(panel, delayed, generation));
    // Must follow StartCoroutine, whose first step chooses the overlay by the old value. Leaving
    // home skips the overlay, so the new panel appears within this call.
    CurrentTab = std::string(TabIds[static_cast<int>(tab)]);
    const bool home = tab == Tab::Home;
    for (auto* o : {&HomeOnlyObject0, &HomeOnlyObject1, &HomeOnlyObject2}) (*o)->SetActive(home);
    SetHomeGroupActive(home);
    SetHomeObjectsActive(home);
}

engine::IEnumerator MainMenuTabs::SwitchPanel(engine::Ref<engine::GameObject> panel,
                                              engine::Ref<engine::GameObject> delayed, int generation) {
    // CurrentTab still names the tab being left.
    if (CurrentTab != TabIds[0]) {
        // The overlay has its own number because a switch that leaves home does not raise it. If
        // switch 6 goes to home and switch 7 leaves home before the wait ends, coroutine 6 is
        // outdated but still owns the overlay and must hide it. Had switch 7 raised the overlay
        // again, coroutine 6 would leave it alone.
        overlayGeneration_ = generation;
        // Off and on again, so an overlay still up from an earlier switch is activated afresh.
        TransitionOverlay->SetActive(false);
        TransitionOverlay->SetActive(true);
        co_yield engine::WaitForSeconds{OverlaySeconds};
        if (overlayGeneration_ == generation) TransitionOverlay->SetActive(false);
    }
    // A newer switch has taken over, or the tab is home, which has no panel to show.
    if (generation != switchGeneration_ || !panel) co_return;
    HideAllPanels();
    panel->SetActive(true);
    if (!delayed) co_return;
    delayed->SetActive(false);
    co_yield engine::WaitForSeconds{DelayedContentSeconds};
    // Another tab may have been clicked during this second wait; the content then stays hidden and
    // the save browser is not told it was shown.
    if (generation != switchGeneration_) co_return;
    delayed->SetActive(true);
    // The saves tab is recognised by its delayed content, and the browser hears of it only once
    // that content is active.
    if (delayed.get() == SavesDelayedContent.get())
        if (SavesTabHooks* browser = FindSaveBrowser()) browser->OnSavesTabShown();
}

void MainMenuTabs::OnFirstLinkButton() {
    LinkNotice::Open(LinkAddresses::Resolve(LinkAddresses::Website, FirstLinkAddress));
}
void MainMenuTabs::OnSecondLinkButton() {
    LinkNotice::Open(LinkAddresses::Resolve(LinkAddresses::Community, SecondLinkAddress));
}
void MainMenuTabs::OnQuitButton() { engine::Application::Quit(); }

engine::GameObject* MainMenuTabs::FindSceneObject(std::string_view name) {
    if (engine::GameObject* active = engine::GameObject::Find(name)) return active;
    // The fallback searches all loaded transforms. The scene test passes over objects of the same
    // name that belong to no valid scene.
    for (engine::Transform* t : engine::FindObjectsOfTypeAll<engine::Transform>()) {
        engine::GameObject* go = t->gameObject();
        if (go->name() == name && go->scene().IsValid()) return go;
    }
    return nullptr;
}

void MainMenuTabs::CollectHomeObjects() {
    HomeObjects.clear();
    // Names without an object are left out, so the list can be shorter than the names.
    for (std::string_view name : HomeObjectNames())
        if (engine::GameObject* go = FindSceneObject(name)) HomeObjects.emplace_back(go);
}

void MainMenuTabs::SetHomeObjectsActive(bool active) {
    // Searches again only while the list is empty; a partly filled list is kept.
    if (HomeObjects.empty()) CollectHomeObjects();
    for (const auto& o : HomeObjects)
        if (o) o->SetActive(active);
}

void MainMenuTabs::SetHomeGroupActive(bool active) {
    if (HomeGroup) HomeGroup->SetActive(active);
}

SavesTabHooks* MainMenuTabs::FindSaveBrowser() {
    // The component found is kept for later calls and searched for again if the reference becomes
    // empty.
    if (!SaveBrowser) {
        engine::GameObject* root = engine::GameObject::Find(MenuObjectNames::SaveBrowserRoot);
        if (!root) return nullptr;
        for (const auto& c : root->components())
            if (dynamic_cast<SavesTabHooks*>(c.get())) {
                SaveBrowser = c.get();
                break;
            }
    }
    // SaveBrowser is not typed as SavesTabHooks, so the cast is repeated here. It gives nullptr
    // when nothing was found or the component lacks that interface.
    return dynamic_cast<SavesTabHooks*>(SaveBrowser.get());
}

void MainMenuTabs::StopSaveBrowserWork() {
    if (SavesTabHooks* browser = FindSaveBrowser()) browser->OnSavesTabHidden();
}

} // namespace mireholt
