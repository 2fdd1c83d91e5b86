/*
 * Turns left clicks and submits into onClick_ through Press, which drops them while the button is
 * inactive or not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Coroutine.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
    // Listeners run by Press may have disabled the button, so its state is tested again.
    if (!IsActive() || !IsInteractable()) return;
    DoStateTransition(SelectionState::Pressed, false);
    // Shows the press for one fade, then the state it is really in.
    float fade = colors().fadeDuration;
    // Values go in as parameters because the coroutine frame copies those, whereas captures would
    // die with the temporary lambda.
    StartCoroutine([](Button* self, float seconds) -> IEnumerator {
        Ref<Button> keep(self);
        co_yield WaitForSecondsRealtime{seconds};
        if (keep) keep->DoStateTransition(keep->currentSelectionState(), false);
    }(this, fade));
}

} // namespace engine
