/*
 * Holds plain layout numbers that LayoutUtility reads through ILayoutElement alongside those of
 * the object's other components. Nothing is computed here, so both calculate passes are empty. The
 * setters go through Set, which stores a changed value and queues a rebuild; enabling, disabling
 * and reparenting queue one too.
 */
#pragma once
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Overrides the layout sizes of its object (priority 1 beats texts, images and groups); a value
// of -1 leaves that size to the others. `ignoreLayout` takes the object out of its parent's group.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { Set(ignoreLayout_, v); }
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float v) { Set(minWidth_, v); }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int v) { Set(layoutPriority_, v); }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    void OnEnable() override { SetDirty(); }
    // Forced, so that the rebuild is queued even when IsActive already reports false; the sizes
    // then come from the remaining elements.
    void OnDisable() override { SetDirty(true); }
    void OnTransformParentChanged() override { SetDirty(); }
    std::string TypeName() const override { return "LayoutElement"; }

private:
    template <class T>
    void Set(T& field, T v) {
        // An equal value returns early, so assigning the same size every frame queues no rebuild.
        if (field == v) return;
        field = v;
        SetDirty();
    }
    void SetDirty(bool evenIfInactive = false);

    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    // Above the 0 of Image and LayoutGroup, so a smaller value wins too: a preferred width of 50
    // here beats an image's 200.
    int layoutPriority_ = 1;
};

} // namespace engine
