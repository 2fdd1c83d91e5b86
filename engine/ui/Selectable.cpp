/*
 * Tracks pointer, press and selection flags, reduces them to one state and shows that state on the
 * target graphic. Event handlers change a flag and then re-evaluate; property setters redraw
 * through OnSetProperty. Enabled selectables sit in one shared registry, which directional
 * navigation searches for the best neighbour before asking the event system to select it. OnEnable
 * has to refresh the group permission and selection flags before it draws the first state.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/AxisEventData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/FastCast.h"

namespace engine {
namespace {
std::vector<Ref<Selectable>>& Registry() {
    static std::vector<Ref<Selectable>> r;
    return r;
}

// Dividing by the larger component stretches the direction to the edge of a square, which is then
// scaled to the rect. For a 100 by 40 rect centred on zero, (0.6, 0.3) becomes (1, 0.5) and lands
// at (50, 10). A zero direction gives the centre.
Vector2 PointOnRectEdge(const Rect& rect, Vector2 dir) {
    float m = Mathf::Max(Mathf::Abs(dir.x), Mathf::Abs(dir.y));
    if (m > 0) dir = dir / m;
    return rect.center() + Vector2::Scale(rect.size(), dir * 0.5f);
}
} // namespace

Selectable::Selectable(const Selectable& o)
    : UIBehaviour(o),
      interactable_(o.interactable_),
      targetGraphic_(o.targetGraphic_),
      transition_(o.transition_),
      colors_(o.colors_),
      spriteState_(o.spriteState_),
      navigation_(o.navigation_) {}

std::vector<Selectable*> Selectable::allSelectablesArray() {
    auto& reg = Registry();
    // References can become empty while registered, so they are dropped before raw pointers are
    // handed out. The result is a separate list, unaffected by later changes to the registry.
    std::erase_if(reg, [](const Ref<Selectable>& s) { return !s; });
    std::vector<Selectable*> out;
    for (auto& s : reg) out.push_back(s.get());
    return out;
}

void Selectable::SetInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    // The flag is already false here, so a deselect event arriving now changes no visuals; the
    // disabled look comes from OnSetProperty below.
    if (!v)
        if (EventSystem* es = EventSystem::current(); es && gameObject() && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    OnSetProperty();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    if (g == targetGraphic_.get()) return;
    targetGraphic_ = g;
    OnSetProperty();
}

Image* Selectable::image() const { return FastCast<Image>(targetGraphic_.get()); }
void Selectable::SetImage(Image* i) { SetTargetGraphic(i); }

void Selectable::SetTransition(Transition t) {
    if (t == transition_) return;
    transition_ = t;
    OnSetProperty();
}

void Selectable::OnSetProperty() {
    DoStateTransition(currentSelectionState(), Time::frameCount() == enabledFrame_);
}

void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    OnSetProperty();
}

void Selectable::SetSpriteState(const SpriteState& s) {
    spriteState_ = s;
    OnSetProperty();
}

bool Selectable::IsInteractable() const { return groupsAllowInteraction_ && interactable_; }

// The order of the tests is the priority. A left press that also selects shows Pressed, and after
// release it shows Selected, even with the pointer still over it.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    Color tint;
    std::shared_ptr<Sprite> sprite;
    // Normal leaves the sprite null, which clears the override set by an earlier state.
    switch (state) {
    case SelectionState::Normal: tint = colors_.normalColor; break;
    case SelectionState::Highlighted: tint = colors_.highlightedColor; sprite = spriteState_.highlightedSprite; break;
    case SelectionState::Pressed: tint = colors_.pressedColor; sprite = spriteState_.pressedSprite; break;
    case SelectionState::Selected: tint = colors_.selectedColor; sprite = spriteState_.selectedSprite; break;
    case SelectionState::Disabled: tint = colors_.disabledColor; sprite = spriteState_.disabledSprite; break;
    }
    switch (transition_) {
    case Transition::ColorTint:
        if (Graphic* g = targetGraphic_.get())
            g->CrossFadeColor(tint * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
        break;
    case Transition::SpriteSwap:
        if (Image* i = image()) i->SetOverrideSprite(sprite);
        break;
    default:
        break;
    }
}

// Works on the graphic directly because DoStateTransition does nothing once the object is inactive
// in the hierarchy. White is the neutral value for a multiplied tint.
void Selectable::InstantClearState() {
    isPointerInside_ = isPointerDown_ = hasSelection_ = false;
    switch (transition_) {
    case Transition::ColorTint:
        if (Graphic* g = targetGraphic_.get()) g->CrossFadeColor(Color::white(), 0.0f, true, true);
        break;
    case Transition::SpriteSwap:
        if (Image* i = image()) i->SetOverrideSprite(nullptr);
        break;
    default:
        break;
    }
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    // While interaction is blocked the handlers still update their flags but the disabled look
    // stays. When it is allowed again, OnSetProperty draws from the current flags.
    if (!IsActive() || !IsInteractable()) return;
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Does nothing during a selection change already under way, so a handler calling this cannot
    // start a nested one.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

Selectable* Selectable::FindSelectable(Vector3 dir) const {
    dir = dir.normalized();
    RectTransform* rt = rectTransform();
    // The direction is in world space but the rect is local, so it is rotated back to find the
    // edge point, which then returns to world space as the start of the search.
    Vector3 localDir = Quaternion::Inverse(transform()->rotation()) * dir;
    Vector3 pos = transform()->TransformPoint(rt ? Vector3(PointOnRectEdge(rt->rect(), Vector2(localDir))) : Vector3());
    float best = -std::numeric_limits<float>::infinity();
    Selectable* pick = nullptr;
    for (Selectable* s : allSelectablesArray()) {
        if (s == this || !s->IsInteractable() || s->navigation().mode == Navigation::Mode::None || !s->IsActive()) continue;
        auto* srt = s->rectTransform();
        Vector3 center = srt ? Vector3(srt->rect().center()) : Vector3();
        Vector3 v = s->transform()->TransformPoint(center) - pos;
        float dot = Vector3::Dot(dir, v);
        // Skips candidates behind or exactly sideways. It also rules out a zero distance, which
        // would divide by zero below.
        if (dot <= 0) continue;
        // This is the cosine of the angle divided by the distance, favouring near and well-aligned
        // targets. One 150 straight ahead scores 150 / 22500 = 0.0067 and beats one 60 ahead and
        // 80 aside, at 60 / 10000 = 0.006, though that one is nearer. On a tie the one enabled
        // first wins.
        float score = dot / v.sqrMagnitude();
        if (score > best) {
            best = score;
            pick = s;
        }
    }
    return pick;
}

Selectable* Selectable::FindSelectableOnLeft() const {
    // Explicit is tested before the mode bits, and its link is returned even if null, with no
    // search as fallback. Otherwise bit 1 permits left and right, and bit 2 up and down. The
    // direction turns with the widget, so left means its own left.
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnLeft.get();
    if ((static_cast<int>(navigation_.mode) & 1) != 0) return FindSelectable(transform()->rotation() * Vector3(-1, 0, 0));
    return nullptr;
}
Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnRight.get();
    if ((static_cast<int>(navigation_.mode) & 1) != 0) return FindSelectable(transform()->rotation() * Vector3(1, 0, 0));
    return nullptr;
}
Selectable* Selectable::FindSelectableOnUp() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnUp.get();
    if ((static_cast<int>(navigation_.mode) & 2) != 0) return FindSelectable(transform()->rotation() * Vector3(0, 1, 0));
    return nullptr;
}
Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnDown.get();
    if ((static_cast<int>(navigation_.mode) & 2) != 0) return FindSelectable(transform()->rotation() * Vector3(0, -1, 0));
    return nullptr;
}

void Selectable::Navigate(AxisEventData& e, Selectable* target) {
    // An explicit link may point to an inactive selectable; the selection then stays where it is.
    if (target && target->IsActive()) {
        if (EventSystem* es = e.eventSystem()) es->SetSelectedGameObject(target->gameObject(), e);
    }
}

void Selectable::OnMove(AxisEventData& e) {
    switch (e.moveDir) {
    case MoveDirection::Right: Navigate(e, FindSelectableOnRight()); break;
    case MoveDirection::Up: Navigate(e, FindSelectableOnUp()); break;
    case MoveDirection::Left: Navigate(e, FindSelectableOnLeft()); break;
    case MoveDirection::Down: Navigate(e, FindSelectableOnDown()); break;
    case MoveDirection::None: break;
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable() && navigation_.mode != Navigation::Mode::None)
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), e);
    // Set even when interaction is blocked, so a widget that becomes interactable during the press
    // shows as pressed.
    isPointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    isPointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

// The pressed flag is kept, so dragging off a held widget leaves it Pressed until the left button
// is released.
void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    auto& reg = Registry();
    // Removing an earlier entry first prevents duplicates and puts this one last, which keeps the
    // registry in enabling order.
    std::erase_if(reg, [this](const Ref<Selectable>& s) { return !s || s.get() == this; });
    reg.emplace_back(this);
    groupsAllowInteraction_ = CanvasGroup::AllowsInteraction(gameObject());
    // OnDisable clears the flag but leaves the event system's selection alone, so an object still
    // selected there gets its flag back here.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) hasSelection_ = true;
    isPointerDown_ = false;
    // Recorded so that property changes later in this frame also apply without a fade.
    enabledFrame_ = Time::frameCount();
    DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Selectable>& s) { return !s || s.get() == this; });
    InstantClearState();
}

void Selectable::OnCanvasGroupChanged() {
    if (!gameObject()) return;
    // Asks for the combined answer of the groups, so a change in one group that leaves it the same
    // triggers no redraw. Reparenting comes through here too.
    bool allowed = CanvasGroup::AllowsInteraction(gameObject());
    if (allowed == groupsAllowInteraction_) return;
    groupsAllowInteraction_ = allowed;
    OnSetProperty();
}

} // namespace engine
