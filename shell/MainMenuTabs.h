#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Button;
class TMP_Text;
}

namespace mireholt {

class SavesTabHooks;

// The main menu's tab bar: six tabs, two web links and the quit button, the only way to end the
// program from inside. The home tab has no panel: it shows the menu's home objects. Every other
// tab hides the rest, shows its panel and, half a second later, the panel's delayed content;
// leaving any tab but home plays the transition overlay for a quarter of a second first. A new
// switch supersedes one still waiting: the older one then touches no panel and calls no save
// browser hook, though it still ends the overlay it started. Main thread only.
class MainMenuTabs : public engine::MonoBehaviour {
public:
    enum class Tab { Home = 0, Saves = 1, Tab3 = 2, Tab4 = 3, Tab5 = 4, Tab6 = 5 };

    static constexpr std::string_view FirstLinkAddress = "https://mireholt.example.org/";
    static constexpr std::string_view SecondLinkAddress = "https://community.example.com/mireholt";
    // The tabs' identifiers, in tab order.
    static constexpr std::array<std::string_view, 6> TabIds = {"home", "saves", "value", "tiers", "preview", "links"};
    // Sent by tabs 1, 2, 3 and 6 (and by the save browser when the menu starts).
    static constexpr std::string_view MenuPresenceText = "In the main menu";
    static constexpr std::string_view Tab4PresenceText = "Working out tiers";
    static constexpr std::string_view Tab5PresenceText = "Browsing the item preview";
    // Scaled game seconds.
    static constexpr float OverlaySeconds = 0.25f;
    static constexpr float DelayedContentSeconds = 0.5f;

    engine::Ref<engine::Button> HomeTabButton;
    engine::Ref<engine::Button> SavesTabButton;
    engine::Ref<engine::Button> Tab3Button;
    engine::Ref<engine::Button> Tab4Button;
    engine::Ref<engine::Button> Tab5Button;
    engine::Ref<engine::Button> Tab6Button;
    engine::Ref<engine::Button> FirstLinkButton;
    engine::Ref<engine::Button> SecondLinkButton;
    engine::Ref<engine::Button> QuitButton;
    engine::Ref<engine::GameObject> SavesPanel;
    engine::Ref<engine::GameObject> Tab3Panel;
    engine::Ref<engine::GameObject> Tab4Panel;
    engine::Ref<engine::GameObject> Tab5Panel;
    engine::Ref<engine::GameObject> Tab6Panel;
    // Restarted on a switch that leaves any tab but home.
    engine::Ref<engine::GameObject> TransitionOverlay;
    // The identifier of the tab shown last.
    std::string CurrentTab = std::string(TabIds[0]);
    engine::Ref<engine::GameObject> SavesDelayedContent;
    engine::Ref<engine::GameObject> Tab3DelayedContent;
    engine::Ref<engine::GameObject> Tab4DelayedContent;
    engine::Ref<engine::GameObject> Tab5DelayedContent;
    engine::Ref<engine::GameObject> Tab6DelayedContent;
    // Shown on the home tab only; the scene decides their state at start.
    engine::Ref<engine::GameObject> HomeOnlyObject0;
    engine::Ref<engine::GameObject> HomeOnlyObject1;
    engine::Ref<engine::GameObject> HomeOnlyObject2;
    // Found by MenuObjectNames::HomeGroup at start when not set (an active object only).
    engine::Ref<engine::GameObject> HomeGroup;
    // The component on MenuObjectNames::SaveBrowserRoot that takes the saves-tab hooks; looked
    // up while none. May stay none.
    engine::Ref<engine::Component> SaveBrowser;
    // The objects named by HomeObjectNames that exist.
    std::vector<engine::Ref<engine::GameObject>> HomeObjects;

    // MenuHomeExtra and the six decorations.
    static const std::array<std::string_view, 7>& HomeObjectNames();

    // Wires the buttons, hides the panels, shows the home objects.
    void Start() override;

    // The six tab buttons' handler: switches to that tab.
    void OnTabButton(Tab tab);
    void OnFirstLinkButton();
    void OnSecondLinkButton();
    void OnQuitButton();

    // An active object by name, else any object of a scene with that name (inactive ones too).
    static engine::GameObject* FindSceneObject(std::string_view name);
    void CollectHomeObjects();
    // Collects again first when the list is empty.
    void SetHomeObjectsActive(bool active);
    void SetHomeGroupActive(bool active);
    // The save browser's hooks, looked up while none is known.
    SavesTabHooks* FindSaveBrowser();
    void StopSaveBrowserWork();

    // The switch that is current; older switches see a smaller number.
    int switchGeneration() const { return switchGeneration_; }

private:
    engine::IEnumerator SwitchPanel(engine::Ref<engine::GameObject> panel, engine::Ref<engine::GameObject> delayed,
                                    int generation);
    engine::Button* ButtonOf(Tab tab) const;
    void HideAllPanels();

    int switchGeneration_ = 0;
    // The switch that last restarted the overlay: only it hides the overlay again.
    int overlayGeneration_ = 0;
};

} // namespace mireholt
