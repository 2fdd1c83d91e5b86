/*
 * Hides the popup in three ways: the close button, Escape, or a pointer held outside. The pointer
 * rule comes from OutsideClickCloser::ReadPointer, but the close button's listeners stay on, as
 * Start adds its own only once.
 */
#include "shell/PopupDismisser.h"

#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "shell/OutsideClickCloser.h"

namespace mireholt {
namespace {

bool Contains(const engine::Component* c, engine::Vector2 point) {
    const auto* rt = c ? dynamic_cast<const engine::RectTransform*>(c->transform()) : nullptr;
    return rt && engine::RectTransformUtility::RectangleContainsScreenPoint(rt, point, nullptr);
}

} // namespace

void PopupDismisser::Start() {
    // The listener holds a reference it can test, not a bare this, so a click after the component
    // is gone does nothing.
    engine::Ref<PopupDismisser> self(this);
    CloseButton->onClick().AddListener([self] {
        if (self) self->Close();
    });
}

void PopupDismisser::Update() {
    // Escape works wherever the pointer is, and the pointer is still read in the same frame.
    if (const engine::Keyboard* keyboard = engine::Keyboard::current())
        if (keyboard->IsPressed(engine::KeyCode::Escape)) Popup->SetActive(false);

    const engine::Mouse* mouse = engine::Mouse::current();
    engine::Vector2 point;
    // Without a mouse this passes "not held", and touches still count.
    const auto state = OutsideClickCloser::ReadPointer(mouse && mouse->leftButton().isPressed(),
                                                       mouse ? mouse->position() : engine::Vector2(), point);
    if (state != OutsideClickCloser::PointerState::Down) return;
    if (!gameObject()->activeInHierarchy() || Contains(this, point) || Contains(CloseButton.get(), point)) return;
    Popup->SetActive(false);
}

void PopupDismisser::Close() { Popup->SetActive(false); }

} // namespace mireholt
