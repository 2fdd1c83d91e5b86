#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform;

// The base of the UI components: the messages a rect transform, a canvas group and the canvas
// hierarchy send to the components of their object. The defaults do nothing.
class UIBehaviour : public MonoBehaviour {
public:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour& o) : MonoBehaviour(o) {}

    // Enabled and on an object active in the hierarchy.
    virtual bool IsActive() const { return isActiveAndEnabled(); }
    // The object's RectTransform, or nullptr when it has a plain transform.
    RectTransform* rectTransform() const {
        // Remembered, since the UI asks for it many times a frame; a replaced transform is seen.
        Transform* t = transform();
        if (t != rectOf_) {
            rectOf_ = t;
            rect_ = AsRect(t);
        }
        return rect_;
    }

    // The rect of this object changed size (or pivot).
    virtual void OnRectTransformDimensionsChange() {}
    // This object was moved under another parent.
    virtual void OnTransformParentChanged() {}
    // A child was added, removed or moved among its siblings.
    virtual void OnTransformChildrenChanged() {}
    // A CanvasGroup on this object or above changed what it allows.
    virtual void OnCanvasGroupChanged() {}
    // A canvas above this object appeared, went away or changed mode.
    virtual void OnCanvasHierarchyChanged() {}

private:
    static RectTransform* AsRect(Transform* t);
    mutable Transform* rectOf_ = nullptr;
    mutable RectTransform* rect_ = nullptr;
};

} // namespace engine
