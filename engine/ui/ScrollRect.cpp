/*
 * Scrolls a content rect within a view rect in response to drags, the wheel, inertia and
 * scrollbars. Input handlers move the content's anchored position, and LateUpdate then applies
 * spring-back or glide, updates the scrollbars and raises the change event. All of them work from
 * cached bounds of view and content in the view's local space, so UpdateBounds must run before
 * those bounds are used and after the content moves. The previous position and bounds are kept to
 * detect changes and to measure drag speed. Positions are meaningful only after a layout pass,
 * which is forced if none has happened since enabling.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

bool SameBounds(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }

// Turns an overshoot into a smaller visible stretch that approaches the view size however far the
// pull goes. For 100 over a view of 200, 100 * 0.55 / 200 = 0.275, and (1 - 1 / 1.275) * 200 is
// about 43.
float RubberDelta(float overStretching, float viewSize) {
    return (1 - (1 / ((Mathf::Abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}

// Eases towards the target like a critically damped spring, carrying its speed between calls in
// `velocity`. deltaTime must be above zero, since the overshoot branch divides by it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A polynomial approximation of exp(-x), which keeps the step stable for long frames.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Passing the target snaps to it, and the speed becomes zero because output then equals
    // originalTo.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

// The content's bounds are at least the view's: where they are smaller they grow about the
// content's pivot.
void AdjustBounds(const Bounds& view, Vector2 pivot, Vector3& size, Vector3& pos) {
    // The shift keeps the pivot's side in place. With a view of 200, content of 120 and pivot 0,
    // the excess is 80 and the centre moves by +40, so the left edge stays where it was.
    Vector3 excess = view.size() - size;
    if (excess.x > 0) {
        pos.x -= excess.x * (pivot.x - 0.5f);
        size.x = view.size().x;
    }
    if (excess.y > 0) {
        pos.y -= excess.y * (pivot.y - 0.5f);
        size.y = view.size().y;
    }
}
} // namespace

// Listener ids, drag state, velocity and cached bounds are left at their defaults: the ids belong
// to the source's subscriptions, and the copy makes its own in OnEnable.
ScrollRect::ScrollRect(const ScrollRect& o)
    : UIBehaviour(o),
      IInitializePotentialDragHandler(o),
      IBeginDragHandler(o),
      IEndDragHandler(o),
      IDragHandler(o),
      IScrollHandler(o),
      ICanvasElement(o),
      content_(o.content_),
      viewport_(o.viewport_),
      horizontal_(o.horizontal_),
      vertical_(o.vertical_),
      movementType_(o.movementType_),
      elasticity_(o.elasticity_),
      inertia_(o.inertia_),
      decelerationRate_(o.decelerationRate_),
      scrollSensitivity_(o.scrollSensitivity_),
      horizontalScrollbar_(o.horizontalScrollbar_),
      verticalScrollbar_(o.verticalScrollbar_),
      horizontalVisibility_(o.horizontalVisibility_),
      verticalVisibility_(o.verticalVisibility_),
      onValueChanged_(o.onValueChanged_) {}

RectTransform* ScrollRect::viewRect() const { return viewport_ ? viewport_.get() : rectTransform(); }

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    // Must run before the reference is replaced, or the old bar would keep calling this object.
    if (Scrollbar* old = horizontalScrollbar_.get()) old->onValueChanged().RemoveListener(horizontalListener_);
    horizontalScrollbar_ = s;
    horizontalListener_ = 0;
    // While disabled, only the reference is stored; OnEnable subscribes later, which avoids a
    // double subscription.
    if (s && isActiveAndEnabled())
        horizontalListener_ = s->onValueChanged().AddListener([this](float v) { SetNormalizedPosition(v, 0); });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    if (Scrollbar* old = verticalScrollbar_.get()) old->onValueChanged().RemoveListener(verticalListener_);
    verticalScrollbar_ = s;
    verticalListener_ = 0;
    if (s && isActiveAndEnabled())
        verticalListener_ = s->onValueChanged().AddListener([this](float v) { SetNormalizedPosition(v, 1); });
}

void ScrollRect::OnEnable() {
    if (Scrollbar* h = horizontalScrollbar_.get())
        horizontalListener_ = h->onValueChanged().AddListener([this](float v) { SetNormalizedPosition(v, 0); });
    if (Scrollbar* v = verticalScrollbar_.get())
        verticalListener_ = v->onValueChanged().AddListener([this](float x) { SetNormalizedPosition(x, 1); });
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
    SetDirty();
}

void ScrollRect::OnDisable() {
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    // The listeners capture `this`, so they are removed here to keep a disabled object from being
    // scrolled by its bars.
    if (Scrollbar* h = horizontalScrollbar_.get()) h->onValueChanged().RemoveListener(horizontalListener_);
    if (Scrollbar* v = verticalScrollbar_.get()) v->onValueChanged().RemoveListener(verticalListener_);
    horizontalListener_ = verticalListener_ = 0;
    dragging_ = scrolling_ = false;
    // Makes the first use after enabling again wait for, or force, a fresh layout pass.
    hasRebuiltLayout_ = false;
    velocity_ = Vector2();
}

void ScrollRect::SetDirty() {
    if (!gameObject() || !IsActive()) return;
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
}

void ScrollRect::Rebuild(CanvasUpdate stage) {
    // Only after layout do the rects have the sizes that the bounds and scrollbars depend on.
    if (stage != CanvasUpdate::PostLayout) return;
    UpdateBounds();
    UpdateScrollbars(Vector2());
    // Taking the snapshot here means that changes caused by layout alone do not raise the change
    // event in LateUpdate.
    UpdatePrevData();
    hasRebuiltLayout_ = true;
}

void ScrollRect::EnsureLayoutHasRebuilt() const {
    // The second test prevents a forced update from starting inside a layout pass that is already
    // running.
    if (!hasRebuiltLayout_ && !CanvasUpdateRegistry::IsRebuildingLayout()) Canvas::ForceUpdateCanvases();
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    if (!view) return;
    Rect vr = view->rect();
    viewBounds_ = Bounds(Vector3(vr.center()), Vector3(vr.size()));
    RectTransform* c = content_.get();
    if (!c) {
        contentBounds_ = Bounds();
        return;
    }
    // Corners go through world space into the view's space, so the content's scale and rotation
    // count; a rotated content gets its enclosing box.
    auto corners = c->GetWorldCorners();
    // Inverted infinities let the first corner set both limits.
    Vector3 mn(INFINITY, INFINITY, INFINITY), mx(-INFINITY, -INFINITY, -INFINITY);
    for (auto& p : corners) {
        Vector3 l = view->InverseTransformPoint(p);
        mn = Vector3::Min(mn, l);
        mx = Vector3::Max(mx, l);
    }
    contentBounds_ = Bounds();
    contentBounds_.SetMinMax(mn, mx);
    Vector3 size = contentBounds_.size(), pos = contentBounds_.center;
    Vector2 pivot = c->pivot();
    AdjustBounds(viewBounds_, pivot, size, pos);
    contentBounds_ = Bounds(pos, size);
}

// Returns the correction that brings the content back to cover the view after moving by `delta`,
// or zero if it already does. With a view of 0..200, content at 10..310 gives -10 and content at
// -150..150 gives +50. Axes that do not scroll stay at zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector3 mn = contentBounds_.min(), mx = contentBounds_.max();
    Vector3 vmin = viewBounds_.min(), vmax = viewBounds_.max();
    if (horizontal_) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = vmax.x - mx.x, minOffset = vmin.x - mn.x;
        // UpdateBounds makes the content at least as large as the view, so both edges cannot show
        // a gap at once. The small tolerance ignores rounding.
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical_) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = vmax.y - mx.y, minOffset = vmin.y - mn.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 ap = c->anchoredPosition();
    // An axis that does not scroll keeps its current position whatever the caller asks for.
    if (!horizontal_) position.x = ap.x;
    if (!vertical_) position.y = ap.y;
    if (!position.Equals(ap)) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Pressing stops a running glide even if no drag follows.
    velocity_ = Vector2();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsActive() || !content_) return;
    UpdateBounds();
    pointerStartLocalCursor_ = Vector2();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), pointerStartLocalCursor_);
    // Together with the cursor's start this anchors the whole drag: OnDrag measures from these
    // two, not from the last event, so rounding and clamping errors do not build up.
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // The velocity is left alone, so LateUpdate can glide on from the drag's speed.
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !IsActive() || !content_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), local)) return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    // This puts the content exactly at its limit. In elastic mode the rubber amount is then
    // subtracted to let part of the overshoot through: pulling 100 past the left edge of a 200
    // view leaves about 43 showing.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActive() || !content_) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    // Wheel up moves the content down, so that what is above comes into view.
    delta.y *= -1;
    // With one scrolling axis the stronger of the two wheel directions drives it, so a sideways
    // wheel also scrolls a vertical list.
    if (vertical_ && !horizontal_) {
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Lasts until the end of the next LateUpdate, where it makes the elastic return three times
    // slower.
    if (e.IsScrolling()) scrolling_ = true;
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Unscaled time keeps scrolling alive while the game's time scale is zero.
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2());
    if (dt > 0.0f) {
        if (!dragging_ && (!offset.Equals(Vector2()) || !velocity_.Equals(Vector2()))) {
            Vector2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float& v = Axis(velocity_, axis);
                // An axis outside its limits springs back before inertia is considered; the other
                // axis can still glide in the same frame.
                if (movementType_ == MovementType::Elastic && Axis(Vector3(offset), axis) != 0) {
                    float speed = v;
                    float smoothTime = scrolling_ ? elasticity_ * 3.0f : elasticity_;
                    float cur = Axis(Vector3(c->anchoredPosition()), axis);
                    Axis(position, axis) = SmoothDamp(cur, cur + Axis(Vector3(offset), axis), speed, smoothTime, dt);
                    // Speeds below one unit per second are dropped so that the motion ends instead
                    // of creeping on.
                    if (Mathf::Abs(speed) < 1) speed = 0;
                    v = speed;
                } else if (inertia_) {
                    // The rate is the share of speed left after one second, so the slowdown does
                    // not depend on frame rate: at rate 0.5 a speed of 100 falls to 50 in one step
                    // of 1 s or two of 0.5 s.
                    v *= std::pow(decelerationRate_, dt);
                    if (Mathf::Abs(v) < 1) v = 0;
                    Axis(position, axis) += v * dt;
                } else {
                    v = 0;
                }
            }
            if (movementType_ == MovementType::Clamped) {
                offset = CalculateOffset(position - c->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            // prevPosition_ still holds the last snapshot here, so this must come before
            // UpdatePrevData. Blending by dt * 10 smooths jerky input: a frame of 0.02 s gives the
            // new speed a weight of 0.2.
            Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
            velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
        }
    }
    if (!SameBounds(viewBounds_, prevViewBounds_) || !SameBounds(contentBounds_, prevContentBounds_) ||
        !c->anchoredPosition().Equals(prevPosition_)) {
        UpdateScrollbars(offset);
        onValueChanged_.Invoke(normalizedPosition());
        UpdatePrevData();
    }
    // Runs each frame, outside the change test, so a bar that was switched on or off elsewhere is
    // put right.
    UpdateScrollbarVisibility();
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content_ ? content_->anchoredPosition() : Vector2();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    if (Scrollbar* h = horizontalScrollbar_.get()) {
        float cs = contentBounds_.size().x;
        // The handle shows the visible share and shrinks while overstretched: a view of 200 over
        // content of 400 gives 0.5, or 0.375 with an offset of 50. Content without size gives a
        // full handle.
        h->SetSize(cs > 0 ? Mathf::Clamp01((viewBounds_.size().x - Mathf::Abs(offset.x)) / cs) : 1.0f);
        h->SetValue(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar_.get()) {
        float cs = contentBounds_.size().y;
        v->SetSize(cs > 0 ? Mathf::Clamp01((viewBounds_.size().y - Mathf::Abs(offset.y)) / cs) : 1.0f);
        v->SetValue(verticalNormalizedPosition());
    }
}

void ScrollRect::UpdateScrollbarVisibility() {
    auto apply = [](Scrollbar* bar, ScrollbarVisibility vis, bool needed) {
        if (!bar || vis == ScrollbarVisibility::Permanent) return;
        if (bar->gameObject()->activeSelf() != needed) bar->gameObject()->SetActive(needed);
    };
    // The slack of 0.01 stops rounding from showing a bar for content that just fits.
    apply(horizontalScrollbar_.get(), horizontalVisibility_, contentBounds_.size().x > viewBounds_.size().x + 0.01f);
    apply(verticalScrollbar_.get(), verticalVisibility_, contentBounds_.size().y > viewBounds_.size().y + 0.01f);
}

float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
    // With nothing hidden the division below would be by zero or a negative number, so the answer
    // is one end or the other.
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min().x > contentBounds_.min().x ? 1.0f : 0.0f;
    // The hidden length before the view's edge over the total hidden length: content from -50 to
    // 350 in a view of 0..200 gives 50 / 200 = 0.25.
    return (viewBounds_.min().x - contentBounds_.min().x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min().y > contentBounds_.min().y ? 1.0f : 0.0f;
    return (viewBounds_.min().y - contentBounds_.min().y) / (cs - vs);
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

// The inverse of the getters: 0.25 with 200 hidden puts the content's lower edge 50 below the
// view's. The value is not clamped, so one outside 0..1 places the content past its limits.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content_.get();
    if (!c) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float hidden = Axis(contentBounds_.size(), axis) - Axis(viewBounds_.size(), axis);
    float contentMin = Axis(viewBounds_.min(), axis) - value * hidden;
    Vector2 ap = c->anchoredPosition();
    float next = Axis(ap, axis) + contentMin - Axis(contentBounds_.min(), axis);
    // Ignoring tiny differences keeps a scrollbar that echoes the current position from nudging
    // the content or stopping its glide.
    if (Mathf::Abs(Axis(ap, axis) - next) > 0.01f) {
        Axis(ap, axis) = next;
        c->SetAnchoredPosition(ap);
        // Otherwise inertia would carry the content away from the position just set.
        Axis(velocity_, axis) = 0;
        UpdateBounds();
    }
}

} // namespace engine
