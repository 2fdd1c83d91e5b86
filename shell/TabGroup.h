#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Button;
}

namespace mireholt {

// Shows one page of a set and keeps the tab buttons in step: the current page's button is the
// one that cannot be clicked. Missing pages and buttons in the lists are skipped and indices
// outside the pages are ignored. A real change of page fires PageChanged (the editor marks the
// open layout as changed).
// Main thread only.
class TabGroup : public engine::MonoBehaviour {
public:
    // A button belongs to a page when it is named after the page followed by this suffix
    // (else by equal position in the list).
    static constexpr std::string_view TabButtonSuffix = "TabButton";

    // One page per tab, shown or hidden through its object's active flag.
    std::vector<engine::Ref<engine::Transform>> Pages;
    // The page shown.
    int CurrentIndex = 0;
    std::vector<engine::Ref<engine::Button>> Buttons;
    // Called after each real change of page; may be empty.
    std::function<void()> PageChanged;

    // Shows that page (and hides the previous one); only refreshes the buttons for an index
    // outside the pages; a change of page fires PageChanged.
    void SelectTab(int index);
    // For the tab buttons' click wiring: the clicked button becomes the non-interactable one.
    void OnTabButtonClicked(engine::Button* button);
    // Every present button is interactable except `clicked` (or, with none, the current page's
    // button; with no such button, the one at the current position).
    void RefreshButtons(engine::Button* clicked);
    // The current page's button by name, else by position; none when the page is missing.
    engine::Button* FindButtonForCurrentTab() const;

private:
    engine::Transform* PageAt(int index) const;
};

} // namespace mireholt
