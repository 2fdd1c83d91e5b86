#pragma once

namespace mireholt {

// What the main menu's tab bar tells the save browser: the saves tab's content has appeared, or
// another tab was chosen. The save browser's component implements it and sits on the object
// named MenuObjectNames::SaveBrowserRoot; the tab bar finds it there by this type.
class SavesTabHooks {
public:
    virtual ~SavesTabHooks() = default;
    virtual void OnSavesTabShown() = 0;
    virtual void OnSavesTabHidden() = 0;
};

} // namespace mireholt
