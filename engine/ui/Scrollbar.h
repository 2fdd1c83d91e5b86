#pragma once
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A position from 0 to 1 with a handle `size` long (0 to 1 of the track, its parent). Dragging
// the handle moves it; pressing the track beside the handle pages by the handle's size. With
// `numberOfSteps` above 1 the value snaps to steps. Disabling the component stops the pointer
// and the keys from moving it; it still shows.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using ScrollEvent = Event<float>;

    Scrollbar() = default;
    Scrollbar(const Scrollbar& o);

    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetHandleRect(RectTransform* r);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int n);
    ScrollEvent& onValueChanged() { return onValueChanged_; }
    void SetOnValueChanged(ScrollEvent e) { onValueChanged_ = std::move(e); }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;
    std::string TypeName() const override { return "Scrollbar"; }

private:
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reverseValue() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    void Set(float v, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    bool MayDrag(const PointerEventData& e) const;
    RectTransform* container() const;

    Ref<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    ScrollEvent onValueChanged_;
    Vector2 offset_;
};

} // namespace engine
