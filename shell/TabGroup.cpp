/*
 * Switches between pages through their objects' active flags, then works out which button is
 * blocked. SelectTab stores the new index before it refreshes the buttons, because the button
 * lookup starts from CurrentIndex. The click handler only updates the buttons and leaves the page
 * alone.
 */
#include "shell/TabGroup.h"

#include <string>

#include "engine/ui/Button.h"

namespace mireholt {

engine::Transform* TabGroup::PageAt(int index) const {
    if (index < 0 || index >= static_cast<int>(Pages.size())) return nullptr;
    return Pages[static_cast<size_t>(index)].get();
}

void TabGroup::SelectTab(int index) {
    if (index < 0 || index >= static_cast<int>(Pages.size())) {
        RefreshButtons(nullptr);
        return;
    }
    // Selecting the current page again still activates it, which shows a page that began hidden,
    // but fires no PageChanged.
    if (index == CurrentIndex) {
        if (engine::Transform* page = PageAt(index)) page->gameObject()->SetActive(true);
        RefreshButtons(nullptr);
        return;
    }
    if (engine::Transform* page = PageAt(index)) page->gameObject()->SetActive(true);
    if (engine::Transform* previous = PageAt(CurrentIndex)) previous->gameObject()->SetActive(false);
    CurrentIndex = index;
    RefreshButtons(nullptr);
    if (PageChanged) PageChanged();
}

void TabGroup::OnTabButtonClicked(engine::Button* button) { RefreshButtons(button); }

void TabGroup::RefreshButtons(engine::Button* clicked) {
    if (Buttons.empty()) return;
    engine::Button* current = clicked ? clicked : FindButtonForCurrentTab();
    for (size_t i = 0; i < Buttons.size(); ++i) {
        engine::Button* b = Buttons[i].get();
        if (!b) continue;
        b->SetInteractable(current ? b != current : static_cast<int>(i) != CurrentIndex);
    }
}

engine::Button* TabGroup::FindButtonForCurrentTab() const {
    engine::Transform* page = PageAt(CurrentIndex);
    if (!page) return nullptr;
    // For CurrentIndex 1 and a page object named Audio, the wanted button is AudioTabButton; if
    // none has that name, Buttons[1] is taken.
    const std::string wanted = page->gameObject()->name() + std::string(TabButtonSuffix);
    for (const auto& ref : Buttons)
        if (engine::Button* b = ref.get(); b && b->gameObject()->name() == wanted) return b;
    if (CurrentIndex < static_cast<int>(Buttons.size())) return Buttons[static_cast<size_t>(CurrentIndex)].get();
    return nullptr;
}

} // namespace mireholt
