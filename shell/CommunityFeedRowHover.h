#pragma once
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/EventHandlers.h"

namespace mireholt {

class CommunityFeedPanel;

// Sits on a feed row: while the pointer is over the row, the panel shows the row's whole text
// under it, since the row itself cuts long messages.
class CommunityFeedRowHover : public engine::MonoBehaviour,
                              public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler {
public:
    engine::Ref<CommunityFeedPanel> Panel;
    std::string FullText;

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnDisable() override;
    std::string TypeName() const override { return "CommunityFeedRowHover"; }
};

} // namespace mireholt
