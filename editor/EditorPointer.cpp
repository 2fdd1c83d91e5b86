/*
 * Turns touch, mouse and UI raycast state into single answers for the board tools, asking afresh
 * on each call and keeping nothing in between. Touch 0 outranks the mouse both for the position
 * and for being held, so the two answers speak of the same pointer.
 */
#include "editor/EditorPointer.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "shell/LegacyInput.h"

namespace mireholt {
namespace {

constexpr int kPhaseEnded = 3;
constexpr int kPhaseCanceled = 4;

bool IsLive(const LegacyTouch& t) { return t.Phase != kPhaseEnded && t.Phase != kPhaseCanceled; }

} // namespace

// Three touches in phases 1, 3 and 4 give 1 here, while TouchCount still gives 3.
int EditorPointer::CountActiveTouches() {
    int count = 0;
    const int n = LegacyInput::TouchCount();
    for (int i = 0; i < n; ++i)
        if (IsLive(LegacyInput::GetTouch(i))) ++count;
    return count;
}

bool EditorPointer::TryGetPointerPosition(engine::Vector2& screenPosition) {
    // A touch 0 that has just ended still gives its position, so the point where the finger left
    // can be read.
    if (LegacyInput::TouchCount() > 0) {
        screenPosition = LegacyInput::GetTouch(0).Position;
        return true;
    }
    const engine::Vector3 mouse = LegacyInput::MousePosition();
    if (LegacyInput::MousePresent()) {
        screenPosition = {mouse.x, mouse.y};
        return true;
    }
    if (engine::Application::isMobilePlatform()) return false;
    screenPosition = {mouse.x, mouse.y};
    return true;
}

bool EditorPointer::IsPointerHeld() {
    // The mouse is asked only when no touch is reported at all; an ended touch 0 gives false even
    // while a second finger is down.
    if (LegacyInput::TouchCount() <= 0) return LegacyInput::GetMouseButton(0);
    return IsLive(LegacyInput::GetTouch(0));
}

bool EditorPointer::IsScreenPointOverUi(engine::Vector2 screenPosition) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    engine::PointerEventData data(events);
    data.position = screenPosition;
    std::vector<engine::RaycastResult> results;
    events->RaycastAll(data, results);
    return !results.empty();
}

bool EditorPointer::IsPointerOverUi() {
    if (!engine::EventSystem::current()) return false;
    engine::Vector2 p;
    if (!TryGetPointerPosition(p)) return false;
    return IsScreenPointOverUi(p);
}

bool EditorPointer::IsMobilePlatform() {
    const engine::RuntimePlatform p = engine::Application::platform();
    return p == engine::RuntimePlatform::Android || p == engine::RuntimePlatform::IPhonePlayer;
}

} // namespace mireholt
