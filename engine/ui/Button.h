#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Clicks when the left button is released over the same button it was pressed on (or on Enter
// while selected); a button that is not interactable, or inactive, does not click.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    using ButtonClickedEvent = Event<>;

    Button() = default;
    Button(const Button&) = default;

    ButtonClickedEvent& onClick() { return onClick_; }
    // Replacing the event drops its persistent and runtime listeners alike.
    void SetOnClick(ButtonClickedEvent e) { onClick_ = std::move(e); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    std::string TypeName() const override { return "Button"; }

private:
    void Press();
    ButtonClickedEvent onClick_;
};

} // namespace engine
