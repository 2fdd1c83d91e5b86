#pragma once
#include "engine/core/Event.h"
#include "engine/math/Bounds.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ICanvasElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Scrolls a content rect inside a viewport (its own rect when none is set) by dragging and by
// the wheel. Content smaller than the view does not scroll. Elastic movement lets the content
// be pulled past its edges and springs it back; clamped movement stops it at the edges;
// unrestricted lets it go anywhere. With inertia the content keeps moving after a drag and slows
// down. Scroll bars follow the position and move it.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IEndDragHandler,
                   public IDragHandler,
                   public IScrollHandler,
                   public ICanvasElement {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };
    using ScrollRectEvent = Event<Vector2>;

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* c) { content_ = c; }
    RectTransform* viewport() const { return viewport_.get(); }
    void SetViewport(RectTransform* v) { viewport_ = v; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    // Seconds the spring takes back (elastic movement).
    float elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    // Share of the speed kept after one second.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }
    // Units moved per unit of wheel scroll.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }
    Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.get(); }
    void SetHorizontalScrollbar(Scrollbar* s);
    Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
    void SetVerticalScrollbar(Scrollbar* s);
    ScrollbarVisibility horizontalScrollbarVisibility() const { return horizontalVisibility_; }
    void SetHorizontalScrollbarVisibility(ScrollbarVisibility v) { horizontalVisibility_ = v; }
    ScrollbarVisibility verticalScrollbarVisibility() const { return verticalVisibility_; }
    void SetVerticalScrollbarVisibility(ScrollbarVisibility v) { verticalVisibility_ = v; }
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    ScrollRectEvent& onValueChanged() { return onValueChanged_; }
    void SetOnValueChanged(ScrollRectEvent e) { onValueChanged_ = std::move(e); }

    // 0 shows the left (bottom) end, 1 the right (top) end.
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void StopMovement() { velocity_ = Vector2(); }
    // The rect the content is seen through.
    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void Rebuild(CanvasUpdate stage) override;

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    std::string TypeName() const override { return "ScrollRect"; }

private:
    void SetNormalizedPosition(float value, int axis);
    void SetContentAnchoredPosition(Vector2 position);
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void EnsureLayoutHasRebuilt() const;
    void UpdateScrollbars(Vector2 offset);
    void UpdateScrollbarVisibility();
    void UpdatePrevData();
    void SetDirty();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    ScrollbarVisibility horizontalVisibility_ = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalVisibility_ = ScrollbarVisibility::Permanent;
    ScrollRectEvent onValueChanged_;

    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    mutable Bounds viewBounds_;
    mutable Bounds contentBounds_;
    Vector2 prevPosition_;
    Bounds prevContentBounds_;
    Bounds prevViewBounds_;
    bool hasRebuiltLayout_ = false;
    ListenerId horizontalListener_ = 0;
    ListenerId verticalListener_ = 0;
};

} // namespace engine
