#pragma once
#include <array>
#include <string_view>

namespace mireholt {

// Names of main-menu objects that components look up by name: the tab bar, the save browser's
// start-up and the scene builder share them, so each is spelled once here.
struct MenuObjectNames {
    static constexpr std::string_view HomeGroup = "MenuHomeGroup";
    static constexpr std::string_view HomeExtra = "MenuHomeExtra";
    // The six decorations, in the order the tab bar and the save browser use them.
    static constexpr std::array<std::string_view, 6> Decorations = {"MenuDecoration1", "MenuDecoration2",
                                                                     "MenuDecoration3", "MenuDecoration4",
                                                                     "MenuDecoration5", "MenuDecoration6"};
    static constexpr std::string_view SaveBrowserRoot = "SaveBrowserRoot";
    static constexpr std::string_view FeedPanel = "CommunityFeedPanel";
    static constexpr std::string_view PrivacyToggle = "PrivacyToggle";
    static constexpr std::string_view PrivacyLabel = "PrivacyLabel";
    static constexpr std::string_view FullscreenToggle = "FullscreenToggle";
    static constexpr std::string_view FullscreenLabel = "FullscreenLabel";
    static constexpr std::string_view VersionLabel = "VersionLabel";
    static constexpr std::string_view LoadingRoot = "LoadingRoot";
};

} // namespace mireholt
