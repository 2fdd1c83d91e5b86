#pragma once
#include <functional>

namespace engine {

class ILayoutElement;
class RectTransform;

// The layout sizes of an object, combined from its layout elements (images, texts, layout
// groups, LayoutElement): the highest-priority element with an opinion wins, the largest value
// among equals. Axis 0 is horizontal, 1 vertical.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    // At least the minimum size.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }

    // The winning value of one property, `defaultValue` when no enabled element has an opinion;
    // `source` receives the element it came from (or nullptr).
    static float GetLayoutProperty(const RectTransform* rect, const std::function<float(const ILayoutElement&)>& property,
                                   float defaultValue, ILayoutElement** source = nullptr);
};

} // namespace engine
