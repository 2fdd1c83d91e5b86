/*
 * Passes the row's rect and full text to the panel on pointer entry and asks it to hide on exit
 * and on disable, so hiding does not depend on an exit event.
 */
#include "shell/CommunityFeedRowHover.h"

#include "engine/ui/RectTransform.h"
#include "shell/CommunityFeedPanel.h"

namespace mireholt {

void CommunityFeedRowHover::OnPointerEnter(engine::PointerEventData&) {
    if (Panel) Panel->ShowTooltip(dynamic_cast<engine::RectTransform*>(transform()), FullText);
}

void CommunityFeedRowHover::OnPointerExit(engine::PointerEventData&) {
    if (Panel) Panel->HideTooltip(dynamic_cast<engine::RectTransform*>(transform()));
}

void CommunityFeedRowHover::OnDisable() {
    if (Panel) Panel->HideTooltip(dynamic_cast<engine::RectTransform*>(transform()));
}

} // namespace mireholt
