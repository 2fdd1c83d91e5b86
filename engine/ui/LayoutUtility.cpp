/*
 * Resolves one size of an object in a single pass over its components; the size getters run that
 * pass with a different property each. Disabled or inactive behaviours are skipped. Values are
 * read as they stand, so sizes that an element calculates are current only after its calculate
 * passes have run.
 */
#include "engine/ui/LayoutUtility.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/FastCast.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect,
                                       const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue, ILayoutElement** source) {
    if (source) *source = nullptr;
    // Without a rect the result is 0, not defaultValue.
    if (!rect || !rect->gameObject()) return 0.0f;
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (const auto& c : rect->gameObject()->components()) {
        auto* e = FastCast<ILayoutElement>(c.get());
        if (!e) continue;
        if (auto* b = FastCast<Behaviour>(c.get()); b && !b->isActiveAndEnabled()) continue;
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float prop = property(*e);
        // Skipped before maxPriority is raised, so an element without an opinion doesn't shut out
        // those of lower priority.
        if (prop < 0.0f) continue;
        // A higher priority replaces even a larger value, an equal one only a smaller: priorities
        // 0, 1, 1 with values 200, 50, 80 give 200, then 50, then 80.
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
            if (source) *source = e;
        } else if (prop > value) {
            value = prop;
            if (source) *source = e;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    // The two may come from different elements, so a minimum of 80 lifts a preferred 50 to 80.
    if (axis == 0)
        return Mathf::Max(GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f),
                          GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f));
    return Mathf::Max(GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f),
                      GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

} // namespace engine
