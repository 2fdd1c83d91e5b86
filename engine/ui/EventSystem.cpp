/*
 * Turns the keyboard, touch and mouse state of a frame into handler calls on game objects. Process
 * is the entry and serves the selected object first, then touches, then the mouse. Each pointer
 * has a PointerEventData in pointers_ that carries its press, drag and hover state across frames;
 * a raycast refreshes what lies below it, and the press, move and drag steps compare that with the
 * stored state. Handlers may change the selection or destroy objects, so both are looked up again
 * after calls where it matters.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/ui/AxisEventData.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/TMP_InputField.h"

namespace engine {
namespace {
// Keys of the mouse buttons in pointers_, which also holds touches under their touchId, so the two
// ranges must not meet.
constexpr int kMouseLeft = -1, kMouseRight = -2, kMouseMiddle = -3;
constexpr float kDoubleClickTime = 0.3f;

// The enabled systems in the order they were enabled; the first active one is the current one.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> s;
    return s;
}

// Finds the nearest shared ancestor, counting an object as its own: if a is the parent of b, the
// result is a. Null when either is missing or they belong to separate trees.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t1 = a->transform(); t1; t1 = t1->parent())
        for (Transform* t2 = b->transform(); t2; t2 = t2->parent())
            if (t1 == t2) return t1->gameObject();
    return nullptr;
}
} // namespace

// Copies the settings alone. Selection and pointer state start afresh, as the pointer records are
// owned by the system they were created for.
EventSystem::EventSystem(const EventSystem& o)
    : UIBehaviour(o),
      firstSelected_(o.firstSelected_),
      pixelDragThreshold_(o.pixelDragThreshold_),
      sendNavigationEvents_(o.sendNavigationEvents_),
      scrollDeltaPerTick_(o.scrollDeltaPerTick_) {}

EventSystem* EventSystem::current() {
    auto& s = Systems();
    std::erase_if(s, [](const Ref<EventSystem>& e) { return !e; });
    for (auto& e : s)
        if (e->isActiveAndEnabled()) return e.get();
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& s = Systems();
    // Removing itself first leaves a single entry when enabled twice.
    std::erase_if(s, [this](const Ref<EventSystem>& e) { return !e || e.get() == this; });
    s.emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(Systems(), [this](const Ref<EventSystem>& e) { return !e || e.get() == this; });
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    BaseEventData data(this);
    SetSelectedGameObject(go, data);
}

// Selecting the object that is already selected sends nothing. Otherwise selected_ changes between
// the two calls, so OnDeselect runs with the old object still selected and OnSelect with the new
// one. While they run, selecting_ turns away a nested selection, which would mix up that order.
void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData& data) {
    if (selecting_) {
        Debug::LogError("Attempting to select " + (go ? go->name() : std::string("nothing")) + " while already selecting an object.", this);
        return;
    }
    selecting_ = true;
    if (go == selected_.get()) {
        selecting_ = false;
        return;
    }
    ExecuteEvents::Execute<IDeselectHandler>(selected_.get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    selected_ = go;
    ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    PointerEventData probe = eventData;
    for (BaseRaycaster* r : BaseRaycaster::GetRaycasters()) r->Raycast(probe, results);
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        // Greater depth wins before distance is looked at: depth 5 at distance 10 comes ahead of
        // depth 3 at distance 1. The index settles what is still equal.
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.index < b.index;
    });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second->pointerEnter() != nullptr;
}

// Creates the record at first use. A touch's record is erased at its release, while those of the
// mouse stay. The map owns records by pointer, so a reference held by a caller outlives the adding
// of other pointers.
PointerEventData& EventSystem::PointerData(int id) {
    auto& slot = pointers_[id];
    if (!slot) {
        slot = std::make_unique<PointerEventData>(this);
        slot->pointerId = id;
    }
    return *slot;
}

void EventSystem::Raycast(PointerEventData& data) {
    std::vector<RaycastResult> hits;
    RaycastAll(data, hits);
    // Without a hit, an empty result replaces the last one, so the pointer counts as over nothing.
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
}

void EventSystem::Process() {
    if (!isActiveAndEnabled()) return;
    if (!firstSelectDone_) {
        // Set even if nothing gets selected, so this is tried just once. A selection made earlier
        // by other code is kept.
        firstSelectDone_ = true;
        if (firstSelected_ && !selected_) SetSelectedGameObject(firstSelected_.get());
    }
    BaseEventData update(this);
    if (GameObject* sel = selected_.get())
        ExecuteEvents::Execute<IUpdateSelectedHandler>(sel, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(update); });
    // An update handler that uses the event keeps the same keys from navigating as well.
    if (!update.used()) ProcessNavigation();
    ProcessTouches();
    ProcessMouse();
}

void EventSystem::ProcessNavigation() {
    const Keyboard* kb = Keyboard::current();
    GameObject* sel = selected_.get();
    if (!kb || !sendNavigationEvents_ || !sel) return;
    // A focused input field keeps the arrows, Enter and Escape to itself.
    if (auto* field = sel->GetComponent<TMP_InputField>(); field && field->isFocused()) return;
    AxisEventData move(this);
    // One direction at most is sent in a frame; with Left and Up pressed together, Left wins by
    // the order of the tests.
    if (kb->WasPressedThisFrame(KeyCode::LeftArrow)) move.moveDir = MoveDirection::Left, move.moveVector = {-1, 0};
    else if (kb->WasPressedThisFrame(KeyCode::RightArrow)) move.moveDir = MoveDirection::Right, move.moveVector = {1, 0};
    else if (kb->WasPressedThisFrame(KeyCode::UpArrow)) move.moveDir = MoveDirection::Up, move.moveVector = {0, 1};
    else if (kb->WasPressedThisFrame(KeyCode::DownArrow)) move.moveDir = MoveDirection::Down, move.moveVector = {0, -1};
    if (move.moveDir != MoveDirection::None) {
        ExecuteEvents::Execute<IMoveHandler>(sel, [&](IMoveHandler& h) { h.OnMove(move); });
        if (move.used()) return;
    }
    // The move may have changed the selection, so submit and cancel go to whatever is selected
    // now.
    sel = selected_.get();
    if (!sel) return;
    BaseEventData data(this);
    if (kb->WasPressedThisFrame(KeyCode::Return) || kb->WasPressedThisFrame(KeyCode::KeypadEnter))
        ExecuteEvents::Execute<ISubmitHandler>(sel, [&](ISubmitHandler& h) { h.OnSubmit(data); });
    if (!data.used() && kb->WasPressedThisFrame(KeyCode::Escape))
        ExecuteEvents::Execute<ICancelHandler>(sel, [&](ICancelHandler& h) { h.OnCancel(data); });
}

void EventSystem::ProcessTouches() {
    const Touchscreen* ts = Touchscreen::current();
    if (!ts) return;
    for (const Touch& touch : ts->touches()) {
        PointerEventData& data = PointerData(touch.touchId());
        data.Reset();
        bool pressed = touch.press().wasPressedThisFrame();
        // A tap that starts and ends within one frame sets both flags, and both blocks below run
        // for it, press first.
        bool released = touch.press().wasReleasedThisFrame() && !touch.press().isPressed();
        // Must come before the position is overwritten, as it still holds the previous one. A new
        // touch has no previous position and gets zero.
        data.delta = pressed ? Vector2() : touch.position() - data.position;
        data.position = touch.position();
        data.scrollDelta = Vector2();
        data.button = PointerEventData::InputButton::Left;
        Raycast(data);
        GameObject* over = data.pointerCurrentRaycast.gameObject.get();
        if (pressed) {
            HandlePointerExitAndEnter(data, over);
            ProcessPress(data, true, false);
        }
        if (released) {
            // Pointer up is sent before the exit. Erasing comes last because it destroys what
            // `data` refers to, which is also why the move and drag steps are skipped.
            ProcessPress(data, false, true);
            HandlePointerExitAndEnter(data, nullptr);
            pointers_.erase(touch.touchId());
            continue;
        }
        ProcessMove(data);
        ProcessDrag(data);
    }
}

void EventSystem::ProcessMouse() {
    const Mouse* m = Mouse::current();
    if (!m) return;
    PointerEventData& left = PointerData(kMouseLeft);
    left.Reset();
    Vector2 pos = m->position();
    left.delta = pos - left.position;
    left.position = pos;
    left.scrollDelta = m->scroll() * scrollDeltaPerTick_;
    left.button = PointerEventData::InputButton::Left;
    Raycast(left);

    const ButtonControl* buttons[3] = {&m->leftButton(), &m->rightButton(), &m->middleButton()};
    const int ids[3] = {kMouseLeft, kMouseRight, kMouseMiddle};
    const PointerEventData::InputButton kinds[3] = {PointerEventData::InputButton::Left, PointerEventData::InputButton::Right,
                                                    PointerEventData::InputButton::Middle};
    for (int i = 0; i < 3; ++i) {
        PointerEventData& data = PointerData(ids[i]);
        // The other buttons reuse the position and hit of the left one, so a single raycast serves
        // all three.
        if (i > 0) {
            data.Reset();
            data.position = left.position;
            data.delta = left.delta;
            data.scrollDelta = Vector2();
            data.pointerCurrentRaycast = left.pointerCurrentRaycast;
            data.button = kinds[i];
        }
        const ButtonControl& b = *buttons[i];
        bool p = b.wasPressedThisFrame(), r = b.wasReleasedThisFrame();
        if (p && r && b.isPressed()) {
            // Released and pressed again within the frame: the release came first.
            ProcessPress(data, false, true);
            ProcessPress(data, true, false);
        } else {
            ProcessPress(data, p, r);
        }
        // Done for one button only, or a single mouse movement would send its enters and exits
        // three times.
        if (i == 0) ProcessMove(data);
        ProcessDrag(data);
    }
    if (left.IsScrolling()) {
        GameObject* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast.gameObject.get());
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(handler, [&](IScrollHandler& h) { h.OnScroll(left); });
    }
}

// Clears the selection when the select handler found for the pressed object is not the selected
// one. It selects nothing new itself; that is left to the handlers of the press.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectHandler != selected_.get()) SetSelectedGameObject(nullptr, data);
}

// Handles the press before the release, so one call can complete a whole click. The press records
// which objects take the press, click and drag; the release checks against these records and then
// clears them for the next press.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2();
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Comes before pointer down, so that a selection made in OnPointerDown is not cleared
        // again.
        DeselectIfSelectionChanged(over.get(), data);
        GameObject* newPressed =
            ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
        // Without a down handler the click handler takes the press, so repeated clicks on it are
        // still counted.
        if (!newPressed) newPressed = newClick;
        float time = Time::unscaledTime();
        // The gap runs from press to press: presses on one object at 1.0, 1.2 and 1.4 seconds
        // count 1, 2 and 3, and one at 2.0 starts again at 1.
        if (newPressed && newPressed == data.lastPress()) {
            float diff = time - data.clickTime;
            data.clickCount = diff < kDoubleClickTime ? data.clickCount + 1 : 1;
        } else {
            data.clickCount = 1;
        }
        data.SetPointerPress(newPressed);
        data.SetRawPointerPress(over.get());
        data.SetPointerClick(newClick);
        data.clickTime = time;
        data.SetPointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(over.get()));
        if (GameObject* drag = data.pointerDrag())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
        GameObject* click = data.pointerClick();
        // A click needs the same handler below the release as at the press. It also goes before a
        // drop: an object that took both press and drag is clicked when released over itself, and
        // no drop is sent.
        if (click && click == clickHandler && data.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        } else if (data.pointerDrag() && data.dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over.get(), [&](IDropHandler& h) { h.OnDrop(data); });
        }
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.SetRawPointerPress(nullptr);
        data.SetPointerClick(nullptr);
        // The end of the drag follows the drop, and the drag state is cleared after both, so
        // either handler can still read which object was dragged.
        if (data.pointerDrag() && data.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        data.dragging = false;
        data.SetPointerDrag(nullptr);
        // What ignored the pointer while another object held the press hears about it now.
        if (over.get() != data.pointerEnter()) {
            HandlePointerExitAndEnter(data, nullptr);
            HandlePointerExitAndEnter(data, over.get());
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag()) return;
    if (!data.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold_);
        // Compares squares to avoid a root. With a threshold of 10, a move of 6 by 8 gives 36 + 64
        // = 100 and just starts the drag. OnBeginDrag and the first OnDrag are then sent in the
        // same call.
        if (!data.useDragThreshold || (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
        }
    }
    if (data.dragging) {
        // A drag taken by another object cancels the press.
        if (data.pointerPress() != data.pointerDrag()) {
            ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.SetPointerPress(nullptr);
            data.SetRawPointerPress(nullptr);
        }
        ExecuteEvents::Execute<IDragHandler>(data.pointerDrag(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Moves the hover from one object to another. Exits go up the old chain and enters up the new one,
// both stopping below the shared ancestor: going from B, a child of A, to its sibling C, B gets an
// exit, C an enter and A nothing.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    if (!newEnter || !data.pointerEnter()) {
        // With no old or no new object there is no shared ancestor to stop at, so everything
        // recorded as hovered gets an exit. The loop runs over a copy, as a handler could cause
        // the list itself to change.
        auto hovered = data.hovered_;
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.hovered_.clear();
        if (!newEnter) {
            data.SetPointerEnter(nullptr);
            return;
        }
    }
    if (data.pointerEnter() == newEnter && newEnter) return;
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter(), newEnter);
    if (GameObject* old = data.pointerEnter()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (commonRoot && commonRoot->transform() == t) break;
            GameObject* g = t->gameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
            std::erase_if(data.hovered_, [g](const Ref<GameObject>& h) { return h.get() == g || !h; });
        }
    }
    data.SetPointerEnter(newEnter);
    // Shows whether an enter handler has destroyed the new object, in which case the walk up its
    // parents ends.
    Ref<GameObject> keep(newEnter);
    for (Transform* t = newEnter->transform(); t && t->gameObject() != commonRoot; t = t->parent()) {
        GameObject* g = t->gameObject();
        ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered_.emplace_back(g);
        if (!keep) break;
    }
}

} // namespace engine
