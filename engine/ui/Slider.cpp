/*
 * Keeps a number inside a range and mirrors it into the anchors of a fill and a handle. Pointer
 * and arrow input both end in SetValue and from there in Set, which clamps, stores, redraws and
 * then notifies. UpdateVisuals only reads the value, so the setters can call it freely. A press
 * stores offset_ and later drags subtract it, so OnPointerDown has to come before OnDrag.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/AxisEventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/FastCast.h"

namespace engine {
namespace {
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
RectTransform* ParentRect(RectTransform* r) { return r ? FastCast<RectTransform>(r->parent()) : nullptr; }
Image* FillImage(RectTransform* r) { return r ? r->gameObject()->GetComponent<Image>() : nullptr; }
} // namespace

// The copy starts with a zero offset_, which matters only between a press and its drags.
Slider::Slider(const Slider& o)
    : Selectable(o),
      IDragHandler(o),
      IInitializePotentialDragHandler(o),
      fillRect_(o.fillRect_),
      handleRect_(o.handleRect_),
      direction_(o.direction_),
      minValue_(o.minValue_),
      maxValue_(o.maxValue_),
      wholeNumbers_(o.wholeNumbers_),
      value_(o.value_),
      onValueChanged_(o.onValueChanged_) {}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}
void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::SetMinValue(float v) {
    minValue_ = v;
    // Set returns early when the value still fits the new range, yet its place in that range has
    // moved, so the visuals are updated again below: 5 sits at 0.5 in 0..10 but at 0.75 in
    // -10..10.
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, minValue_, maxValue_);
    if (wholeNumbers_) c = Mathf::Round(c);
    return c;
}

float Slider::value() const { return wholeNumbers_ ? Mathf::Round(value_) : value_; }

float Slider::normalizedValue() const {
    // A range of no width has no positions in it, so the slider then shows as if at its minimum.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, v)); }

void Slider::Set(float input, bool sendCallback) {
    float next = ClampValue(input);
    // Compared after clamping: asking for 12 while already at a maximum of 10 changes nothing and
    // notifies nobody.
    if (value_ == next) return;
    value_ = next;
    UpdateVisuals();
    // Comes last, so a listener sees the new value and visuals, and one that sets the same value
    // again ends at the check above instead of looping.
    if (sendCallback) onValueChanged_.Invoke(next);
}

void Slider::UpdateVisuals() {
    int a = axis();
    float n = normalizedValue();
    if (RectTransform* fill = fillRect_.get(); fill && ParentRect(fill)) {
        Vector2 aMin(0, 0), aMax(1, 1);
        Image* img = FillImage(fill);
        // A filled image cuts itself, so its rect keeps the full parent and only the amount
        // changes.
        if (img && img->type() == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else if (reverseValue()) {
            // Reversed, the fill grows from the far end: n = 0.25 spans 0.75 to 1.
            Axis(aMin, a) = 1 - n;
        } else {
            Axis(aMax, a) = n;
        }
        fill->SetAnchorMin(aMin);
        fill->SetAnchorMax(aMax);
    }
    if (RectTransform* handle = handleRect_.get(); handle && ParentRect(handle)) {
        Vector2 aMin(0, 0), aMax(1, 1);
        // Both anchors meet at one point along the axis and span the parent across it.
        Axis(aMin, a) = Axis(aMax, a) = reverseValue() ? 1 - n : n;
        handle->SetAnchorMin(aMin);
        handle->SetAnchorMax(aMax);
    }
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The handle's parent is the track that pointer positions are measured on; the fill's parent
    // stands in when there is no handle.
    RectTransform* clickRect = ParentRect(handleRect_.get());
    if (!clickRect) clickRect = ParentRect(fillRect_.get());
    int a = axis();
    // A track with no length would make the division below meaningless.
    if (!clickRect || Axis(clickRect->rect().size(), a) <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, e.position, e.pressEventCamera(), local)) return;
    // Makes the point relative to the rect's corner instead of its pivot, so it runs from 0 to the
    // track's size.
    local -= clickRect->rect().position();
    // On a 200 wide track, a pointer at 110 with a grab offset of 10 gives 0.5. Beyond the ends
    // the result stays at 0 or 1.
    float v = Mathf::Clamp01(Axis(local - offset_, a) / Axis(clickRect->rect().size(), a));
    SetNormalizedValue(reverseValue() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    offset_ = Vector2();
    RectTransform* handle = handleRect_.get();
    Vector2 pressAt = e.pointerPressRaycast.screenPosition;
    if (ParentRect(handle) && RectTransformUtility::RectangleContainsScreenPoint(handle, pressAt, e.pressEventCamera())) {
        // Pressing the handle only records where it was grabbed, so the value does not jump; a
        // press elsewhere moves the value at once with a zero offset.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, pressAt, e.pressEventCamera(), local)) offset_ = local;
    } else {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked on each drag event, so a slider disabled in mid-drag stops following the pointer.
    if (!MayDrag(e)) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnMove(AxisEventData& e) {
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    // A tenth of the range: 0..50 moves by 5.
    float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f;
    bool horizontal = axis() == 0;
    // Reversed directions flip the sign, so the left arrow raises a RightToLeft slider.
    auto stepBy = [&](float sign) { SetValue(value() + (reverseValue() ? -sign : sign) * step); };
    switch (e.moveDir) {
    case MoveDirection::Left:
        // The arrow changes the value only along the slider's axis and with no neighbour on that
        // side; otherwise it moves the selection.
        if (horizontal && FindSelectableOnLeft() == nullptr) stepBy(-1);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::Right:
        if (horizontal && FindSelectableOnRight() == nullptr) stepBy(1);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::Up:
        if (!horizontal && FindSelectableOnUp() == nullptr) stepBy(1);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::Down:
        if (!horizontal && FindSelectableOnDown() == nullptr) stepBy(-1);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::None: break;
    }
}

// Along its own axis the arrows change the value unless navigation was set explicitly.
Selectable* Slider::FindSelectableOnLeft() const {
    if (navigation().mode == Navigation::Mode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight() const {
    if (navigation().mode == Navigation::Mode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* Slider::FindSelectableOnUp() const {
    if (navigation().mode == Navigation::Mode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown() const {
    if (navigation().mode == Navigation::Mode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnDown();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range silently. UpdateVisuals follows because Set skips it when
    // nothing changed.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::OnRectTransformDimensionsChange() {
    if (IsActive()) UpdateVisuals();
}

} // namespace engine
