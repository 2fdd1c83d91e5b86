/*
 * Polls the pointer each frame instead of waiting for click events: ReadPointer settles on touch
 * or mouse, and Update tests the position against three rectangles. Since it looks at holding and
 * not at the moment of pressing, a drag that starts inside and leaves them closes the popup too.
 */
#include "shell/OutsideClickCloser.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "shell/LegacyInput.h"

namespace mireholt {
namespace {

bool Contains(const engine::Component* c, engine::Vector2 point) {
    const auto* rt = c ? dynamic_cast<const engine::RectTransform*>(c->transform()) : nullptr;
    return rt && engine::RectTransformUtility::RectangleContainsScreenPoint(rt, point, nullptr);
}

} // namespace

OutsideClickCloser::PointerState OutsideClickCloser::ReadPointer(bool mouseHeld, engine::Vector2 mousePosition,
                                                                 engine::Vector2& position) {
    if (LegacyInput::TouchCount() > 0) {
        const LegacyTouch touch = LegacyInput::GetTouch(0);
        // Set before the phase is looked at, so the caller gets a position in every state. Any
        // phase but 3 and 4 counts as held.
        position = touch.Position;
        if (touch.Phase == 3) return PointerState::TouchEnded;
        return touch.Phase == 4 ? PointerState::Up : PointerState::Down;
    }
    position = mousePosition;
    return mouseHeld ? PointerState::Down : PointerState::Up;
}

bool OutsideClickCloser::IsPointerDown(engine::Vector2& position) {
    const engine::Vector3 mouse = LegacyInput::MousePosition();
    return ReadPointer(LegacyInput::GetMouseButton(0), {mouse.x, mouse.y}, position) == PointerState::Down;
}

void OutsideClickCloser::Update() {
    engine::Vector2 point;
    if (!IsPointerDown(point)) return;
    if (!gameObject()->activeInHierarchy()) return;
    if (Contains(this, point) || Contains(FirstButton.get(), point) || Contains(SecondButton.get(), point)) return;
    Popup->SetActive(false);
    // Listeners left here would still be called when the buttons are used again.
    FirstButton->onClick().RemoveAllListeners();
    SecondButton->onClick().RemoveAllListeners();
}

} // namespace mireholt
