/*
 * Turns pointer drags, track presses and move keys into one stored position and shows it through
 * the handle's anchors inside its parent. The input handlers work out a new position and hand it
 * to Set, which clamps it, then moves the handle and tells listeners if the stepped value changed.
 * The raw position stays in value_, while value() gives it rounded to the steps. OnBeginDrag must
 * store the grab offset before OnDrag uses it.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/AxisEventData.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/FastCast.h"

namespace engine {
namespace {
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
} // namespace

Scrollbar::Scrollbar(const Scrollbar& o)
    : Selectable(o),
      IBeginDragHandler(o),
      IDragHandler(o),
      IInitializePotentialDragHandler(o),
      handleRect_(o.handleRect_),
      direction_(o.direction_),
      value_(o.value_),
      size_(o.size_),
      numberOfSteps_(o.numberOfSteps_),
      onValueChanged_(o.onValueChanged_) {}

// Null when there is no handle, so a caller that gets a track back can use handleRect_ without
// testing it.
RectTransform* Scrollbar::container() const {
    return handleRect_ ? FastCast<RectTransform>(handleRect_->parent()) : nullptr;
}

void Scrollbar::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}
void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Scrollbar::SetSize(float s) {
    s = Mathf::Clamp01(s);
    if (s == size_) return;
    size_ = s;
    UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int n) {
    n = Mathf::Clamp(n, 0, 11);
    if (n == numberOfSteps_) return;
    numberOfSteps_ = n;
    Set(value_, true);
    UpdateVisuals();
}

float Scrollbar::value() const {
    float v = value_;
    // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. Counts of 0 and 1 skip this, which also
    // avoids a division by zero.
    if (numberOfSteps_ > 1) v = Mathf::Round(v * static_cast<float>(numberOfSteps_ - 1)) / static_cast<float>(numberOfSteps_ - 1);
    return v;
}

void Scrollbar::Set(float input, bool sendCallback) {
    float before = value();
    value_ = Mathf::Clamp01(input);
    // Stepped values are compared: with 5 steps, going from 0.3 to 0.35 stays at 0.25, so nothing
    // is redrawn or sent, though value_ keeps 0.35.
    if (before == value()) return;
    UpdateVisuals();
    if (sendCallback) onValueChanged_.Invoke(value());
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.get();
    if (!handle || !container()) return;
    int a = axis();
    Vector2 aMin(0, 0), aMax(1, 1);
    // The handle's length is taken off its travel to keep it within the track. Value 0.25 with
    // size 0.2 gives anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float movement = Mathf::Clamp01(value()) * (1 - size_);
    if (reverseValue()) {
        Axis(aMin, a) = 1 - movement - size_;
        Axis(aMax, a) = 1 - movement;
    } else {
        Axis(aMin, a) = movement;
        Axis(aMax, a) = movement + size_;
    }
    handle->SetAnchorMin(aMin);
    handle->SetAnchorMax(aMax);
}

bool Scrollbar::MayDrag(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    if (!MayDrag(e) || !container()) return;
    offset_ = Vector2();
    // Measured where the press landed, not where the pointer is now, so the grabbed point stays
    // under the pointer. After a press off the handle the offset stays zero and the handle centres
    // on the pointer.
    Vector2 pressAt = e.pointerPressRaycast.screenPosition;
    if (RectTransformUtility::RectangleContainsScreenPoint(handleRect_.get(), pressAt, nullptr)) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handleRect_.get(), pressAt, nullptr, local))
            offset_ = local - handleRect_->rect().center();
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!MayDrag(e) || !container()) return;
    UpdateDrag(e);
}

void Scrollbar::UpdateDrag(const PointerEventData& e) {
    RectTransform* c = container();
    RectTransform* handle = handleRect_.get();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(c, e.position, nullptr, local)) return;
    Vector2 handleCentre = local - offset_ - c->rect().position();
    // Goes from the handle's centre to the start of its anchored span, leaving out what sizeDelta
    // adds. On a track 200 long with size 0.2 and no sizeDelta, a centre at 60 gives a corner at
    // 40; divided by the 160 of travel that is 0.25, or 0.75 reversed.
    Vector2 handleCorner = handleCentre - (handle->rect().size() - handle->sizeDelta()) * 0.5f;
    int a = axis();
    float parentSize = Axis(c->rect().size(), a);
    float remaining = parentSize * (1 - size_);
    // A handle as long as the track has no travel to divide by.
    if (remaining <= 0) return;
    float v = Axis(handleCorner, a) / remaining;
    Set(Mathf::Clamp01(reverseValue() ? 1 - v : v), true);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    // A press on the track beside the handle moves one handle's length towards it.
    RectTransform* handle = handleRect_.get();
    if (!handle || !container()) return;
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, e.position, nullptr)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, e.position, nullptr, local)) return;
    float along = Axis(local, axis());
    // A handle of size 0 would page by nothing, so it moves by a tenth instead.
    float step = size_ > 0 ? size_ : 0.1f;
    bool towardsEnd = along >= 0;
    if (reverseValue()) towardsEnd = !towardsEnd;
    Set(Mathf::Clamp01(value() + (towardsEnd ? step : -step)), true);
}

void Scrollbar::OnMove(AxisEventData& e) {
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    float step = numberOfSteps_ > 1 ? 1.0f / static_cast<float>(numberOfSteps_ - 1) : 0.1f;
    bool horizontal = axis() == 0;
    float sign = 0;
    if (horizontal && e.moveDir == MoveDirection::Left) sign = -1;
    else if (horizontal && e.moveDir == MoveDirection::Right) sign = 1;
    else if (!horizontal && e.moveDir == MoveDirection::Up) sign = 1;
    else if (!horizontal && e.moveDir == MoveDirection::Down) sign = -1;
    // Moves across the bar's axis, and all moves unless navigation is Automatic, go on to select a
    // neighbour instead of changing the value.
    if (sign == 0 || navigation().mode != Navigation::Mode::Automatic) {
        Selectable::OnMove(e);
        return;
    }
    // The sign flips on a reversed bar so the handle still moves the way the key points: Right on
    // a RightToLeft bar lowers the value.
    Set(Mathf::Clamp01(value() + (reverseValue() ? -sign : sign) * step), true);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
    // Set returns before redrawing when the value is unchanged, so the handle is placed
    // separately.
    UpdateVisuals();
}

void Scrollbar::OnRectTransformDimensionsChange() {
    if (IsActive()) UpdateVisuals();
}

} // namespace engine
