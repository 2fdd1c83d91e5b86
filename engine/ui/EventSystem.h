#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class BaseEventData;

// Turns the frame's mouse, touch and keyboard states into UI events, in the UI event phase
// (after input, before any Update): enter and exit, down, up and click (a release over the object
// that took the press), drags past a threshold, the wheel, and Enter, Escape and the arrows for
// the selected object, which also receives an update every frame. Keeps the selected object.
// The first enabled event system is the current one; without one nothing is delivered.
class EventSystem : public UIBehaviour {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& o);

    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    GameObject* firstSelectedGameObject() const { return firstSelected_.get(); }
    void SetFirstSelectedGameObject(GameObject* go) { firstSelected_ = go; }
    // Deselects the old object, then selects the new one (sending deselect and select). Selecting
    // from inside a select or deselect handler is refused with an error.
    void SetSelectedGameObject(GameObject* go);
    void SetSelectedGameObject(GameObject* go, BaseEventData& eventData);
    bool alreadySelecting() const { return selecting_; }

    // Pixels a press must move before it becomes a drag.
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int v) { pixelDragThreshold_ = v; }
    // Arrow keys, Enter and Escape reach the selected object.
    bool sendNavigationEvents() const { return sendNavigationEvents_; }
    void SetSendNavigationEvents(bool v) { sendNavigationEvents_ = v; }
    // UI units of scroll per notch of the wheel.
    float scrollDeltaPerTick() const { return scrollDeltaPerTick_; }
    void SetScrollDeltaPerTick(float v) { scrollDeltaPerTick_ = v; }

    // Everything under the pointer's position, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    // Whether the pointer (the mouse's by default, else a finger's id) was over a UI object when
    // this frame's events were dispatched.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // The frame's dispatch (the UI runtime calls it).
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "EventSystem"; }

private:
    PointerEventData& PointerData(int id);
    void ProcessMouse();
    void ProcessTouches();
    void ProcessNavigation();
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
    void Raycast(PointerEventData& data);

    Ref<GameObject> selected_;
    Ref<GameObject> firstSelected_;
    bool selecting_ = false;
    int pixelDragThreshold_ = 10;
    bool sendNavigationEvents_ = true;
    float scrollDeltaPerTick_ = 6.0f;
    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    bool firstSelectDone_ = false;
};

} // namespace engine
