/*
 * Builds the bar's button, then the backdrop with its window, list, row template and foot buttons,
 * and hands them to two components on the button. The components come after the objects they point
 * to, and the backdrop is hidden last.
 */
#include "scenes/PopupListUi.h"

#include <string>

#include "editor/PlacementController.h"
#include "editor_ui/PopupListPanel.h"
#include "editor_ui/RecentItemsFeed.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/MenuWidgets.h"

namespace mireholt {

using engine::Color;
using engine::RectTransform;
using W = MenuWidgets;

void PopupListUi::Build(const Context& cx) {
    RectTransform* open = W::Rect("RecentButton", cx.bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {cx.buttonX, 0}, {72, 24});
    W::Button(open, "Recent", W::ButtonStyle::Plain, 13);

    RectTransform* backdrop = W::Fill("RecentPanel", cx.canvas);
    // Fully transparent, yet it takes the pointer, so clicks outside the window don't reach the
    // editor beneath.
    W::Paint(backdrop, Color(0, 0, 0, 0), true);
    RectTransform* window = W::Rect("RecentWindow", backdrop, {0, 0}, {0, 0}, {0, 0}, {cx.buttonX, 40}, {240, 380});
    // The window takes its own clicks, which would otherwise fall through to the backdrop.
    W::Frame(window)->SetRaycastTarget(true);
    W::Label(W::Rect("RecentTitle", window, {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-24, 24}), "Recent items (N)", 15, W::Text,
             engine::TextAlignmentOptions::Left);
    // The list is 380 - 84 = 296 tall and starts 38 down, so it ends 46 above the window's foot,
    // clear of the buttons, which reach up to 36.
    RectTransform* list = W::Rect("RecentList", window, {0, 0}, {1, 1}, {0.5f, 1}, {0, -38}, {-16, -84});
    auto* layout = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    // Rows keep their own height of 24; with the spacing of 2, eleven of them take 284 of the 296
    // units.
    layout->SetChildForceExpandHeight(false);
    layout->SetChildControlHeight(false);
    layout->SetSpacing(2);

    RectTransform* row = W::Rect("RecentRowTemplate", list, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 24});
    W::Button(row, "", W::ButtonStyle::Plain, 13);
    // An inactive child takes no space in the layout group.
    row->gameObject()->SetActive(false);

    auto* panel = open->gameObject()->AddComponent<PopupListPanel>();
    panel->ListContainer = list;
    panel->InputField = cx.inputField;
    panel->ClearButton = W::Button(W::Rect("RecentClearButton", window, {0, 0}, {0, 0}, {0, 0}, {8, 8}, {108, 28}), "Clear",
                                   W::ButtonStyle::Plain, 13);
    panel->CloseButton = W::Button(W::Rect("RecentCloseButton", window, {1, 0}, {1, 0}, {1, 0}, {-8, 8}, {108, 28}), "Close",
                                   W::ButtonStyle::Plain, 13);
    panel->Panel = backdrop->gameObject();
    panel->Window = window->gameObject();

    // On the button, which stays active while the list is closed.
    auto* feed = open->gameObject()->AddComponent<RecentItemsFeed>();
    feed->Placement = cx.placement;
    feed->Container = list;
    feed->RowTemplate = row->gameObject();
    backdrop->gameObject()->SetActive(false);
}

} // namespace mireholt
