/*
 * Shows and hides one popup through its object's active state. Three button listeners wired at
 * start call the same methods that the per-frame check uses. That check handles the N key first,
 * then compares a held pointer with the areas that count as inside, and a press elsewhere closes
 * the popup and is withheld from the place tool.
 */
#include "editor_ui/PopupListPanel.h"

#include "editor/EditorNames.h"
#include "editor/EditorPointer.h"
#include "editor/PlacementController.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "shell/LegacyInput.h"

namespace mireholt {
namespace {

// A missing component, or one without a rectangle, contains no point, so an unset button simply
// adds no inside area.
bool Contains(engine::Component* c, engine::Vector2 at) {
    auto* rt = c ? c->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    return rt && engine::RectTransformUtility::RectangleContainsScreenPoint(rt, at, engine::Camera::main());
}

template <class F>
void Listen(const engine::Ref<engine::Button>& button, PopupListPanel* panel, F handler) {
    if (!button) return;
    // The listener holds a reference and tests it at click time, so it never calls through a panel
    // that is gone.
    const engine::Ref<PopupListPanel> self(panel);
    button->onClick().AddListener([self, handler] {
        if (self) (self.get()->*handler)();
    });
}

} // namespace

void PopupListPanel::Start() {
    OpenButton = GetComponent<engine::Button>();
    Listen(OpenButton, this, &PopupListPanel::Open);
    Listen(ClearButton, this, &PopupListPanel::Clear);
    Listen(CloseButton, this, &PopupListPanel::Close);
}

void PopupListPanel::Open() {
    if (Panel) Panel->SetActive(true);
}

void PopupListPanel::Close() {
    if (Panel) Panel->SetActive(false);
}

// The rows go first: once the popup is hidden none of them would count as active.
void PopupListPanel::Clear() {
    if (ListContainer) {
        engine::Transform* container = ListContainer->transform();
        for (auto* t : ListContainer->gameObject()->GetComponentsInChildren<engine::Transform>())
            if (t != container) engine::Object::Destroy(t->gameObject());
    }
    Close();
}

void PopupListPanel::Update() {
    if (!(InputField && InputField->isFocused()) && LegacyInput::GetKeyDown(engine::KeyCode::N)) Open();
    if (!EditorPointer::IsPointerHeld()) return;
    engine::Vector2 at;
    if (!EditorPointer::TryGetPointerPosition(at)) return;
    // A press while the popup is hidden stops here and stays available to the place tool.
    if (!Panel || !Panel->activeSelf()) return;
    // The two buttons count as inside even where they lie beyond the window, so a press on them
    // leaves the popup open for their own click handlers.
    if (Contains(Window.get() ? Window->transform() : nullptr, at) || Contains(ClearButton.get(), at) ||
        Contains(CloseButton.get(), at))
        return;
    Close();
    // The press that closed the list is the list's: the place tool does not paint with it.
    if (engine::GameObject* tool = engine::GameObject::Find(EditorNames::PlacementControllerObjectName))
        if (auto* placement = tool->GetComponent<PlacementController>()) placement->IgnorePrimaryUntilRelease();
}

} // namespace mireholt
