#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/SpriteState.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;
class Image;

// The base of the widgets the pointer and keyboard operate. Its state (normal, highlighted,
// pressed, selected, disabled) tints the target graphic: the tint multiplies the graphic's own
// colour and is never written into it. A press selects it unless its navigation mode is None.
// It is interactable when its own flag and every canvas group above allow it.
class Selectable : public UIBehaviour,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Selectable() = default;
    Selectable(const Selectable& o);

    bool interactable() const { return interactable_; }
    // A selectable that stops being interactable while selected is deselected.
    void SetInteractable(bool v);
    // The graphic on the object when none was set by the time the component woke.
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g);
    // The target graphic when it is an image.
    Image* image() const;
    void SetImage(Image* i);
    Transition transition() const { return transition_; }
    void SetTransition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c);
    const SpriteState& spriteState() const { return spriteState_; }
    void SetSpriteState(const SpriteState& s);
    const Navigation& navigation() const { return navigation_; }
    void SetNavigation(const Navigation& n) { navigation_ = n; }

    virtual bool IsInteractable() const;
    bool IsHighlighted() const { return IsActive() && IsInteractable() && isPointerInside_ && !isPointerDown_ && !hasSelection_; }
    bool IsPressed() const { return IsActive() && IsInteractable() && isPointerDown_; }
    SelectionState currentSelectionState() const;
    // Makes it the event system's selected object.
    virtual void Select();

    Selectable* FindSelectable(Vector3 direction) const;
    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;
    // The enabled selectables, in the order they were enabled.
    static std::vector<Selectable*> allSelectablesArray();

    void OnMove(AxisEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override;
    void OnTransformParentChanged() override { OnCanvasGroupChanged(); }
    std::string TypeName() const override { return "Selectable"; }

protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Back to normal at once, forgetting pointer and selection (when disabled).
    virtual void InstantClearState();
    void EvaluateAndTransitionToSelectionState();
    bool isPointerInside() const { return isPointerInside_; }
    bool isPointerDown() const { return isPointerDown_; }
    bool hasSelection() const { return hasSelection_; }
    void Navigate(AxisEventData& eventData, Selectable* target);

private:
    // Set up in the frame it was enabled in, a selectable has not been shown yet: its tint starts
    // at the new state instead of fading in from the one it was created with.
    void OnSetProperty();
    long long enabledFrame_ = -1;
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    Navigation navigation_;
    bool groupsAllowInteraction_ = true;
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
};

} // namespace engine
