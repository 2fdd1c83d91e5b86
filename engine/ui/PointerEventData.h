#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/BaseEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Camera;

// One pointer (a mouse button or a finger) as the event system tracks it across frames.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    explicit PointerEventData(EventSystem* eventSystem = nullptr) : BaseEventData(eventSystem) {}

    // The object the pointer is over (for enter and exit), and all objects it is inside.
    GameObject* pointerEnter() const { return pointerEnter_.get(); }
    // The object that took the press (down handler or click handler).
    GameObject* pointerPress() const { return pointerPress_.get(); }
    // The object hit at the press, whether or not it handles it.
    GameObject* rawPointerPress() const { return rawPointerPress_.get(); }
    // The click handler found at the press.
    GameObject* pointerClick() const { return pointerClick_.get(); }
    GameObject* lastPress() const { return lastPress_.get(); }
    // The drag handler found at the press.
    GameObject* pointerDrag() const { return pointerDrag_.get(); }
    std::vector<GameObject*> hovered() const;

    void SetPointerEnter(GameObject* g) { pointerEnter_ = g; }
    void SetPointerPress(GameObject* g);
    void SetRawPointerPress(GameObject* g) { rawPointerPress_ = g; }
    void SetPointerClick(GameObject* g) { pointerClick_ = g; }
    void SetPointerDrag(GameObject* g) { pointerDrag_ = g; }

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    // Wheel movement this frame (up positive), in the event system's units per notch.
    Vector2 scrollDelta;
    float clickTime = 0.0f;
    int clickCount = 0;
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

    // The camera of the press's raycaster (none for screen-space canvases).
    const Camera* pressEventCamera() const { return nullptr; }
    const Camera* enterEventCamera() const { return nullptr; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }

private:
    friend class EventSystem;
    Ref<GameObject> pointerEnter_, pointerPress_, rawPointerPress_, pointerClick_, lastPress_, pointerDrag_;
    std::vector<Ref<GameObject>> hovered_;
};

} // namespace engine
