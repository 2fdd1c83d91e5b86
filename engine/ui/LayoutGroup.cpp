/*
 * Gathers the children to lay out, stores the totals that derived classes compute, and turns
 * distances from the top left into anchored positions. In a rebuild CalculateLayoutInputHorizontal
 * has to come first, since it refills the list that rectChildren hands to derived classes; the
 * SetChild methods write the rects once the sizes are known.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/FastCast.h"

namespace engine {

// Copies only the settings: the child pointers and totals belong to the source's hierarchy, and
// the copy's own rebuild fills them.
LayoutGroup::LayoutGroup(const LayoutGroup& o)
    : UIBehaviour(o), padding_(o.padding_), childAlignment_(o.childAlignment_) {}

void LayoutGroup::SetPadding(RectOffset p) { SetProperty(padding_, p); }
void LayoutGroup::SetChildAlignment(TextAnchor a) { SetProperty(childAlignment_, a); }

void LayoutGroup::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

// Marks directly, since SetDirty returns early once IsActive is false.
void LayoutGroup::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

void LayoutGroup::OnRectTransformDimensionsChange() {
    if (isRootLayoutGroup()) SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    RectTransform* self = rectTransform();
    if (!self) return;
    for (Transform* t : self->children()) {
        auto* rect = FastCast<RectTransform>(t);
        if (!rect || !rect->gameObject()->activeInHierarchy()) continue;
        // With several ignorers on a child, one that returns false is enough to keep it in the
        // layout.
        bool hasIgnorer = false, laidOut = false;
        for (const auto& c : rect->gameObject()->components())
            if (auto* ig = FastCast<ILayoutIgnorer>(c.get())) {
                hasIgnorer = true;
                if (!ig->ignoreLayout()) laidOut = true;
            }
        if (!hasIgnorer || laidOut) rectChildren_.push_back(rect);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMinSize_[axis] = totalMin;
    totalPreferredSize_[axis] = totalPreferred;
    totalFlexibleSize_[axis] = totalFlexible;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float requiredSpace =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    Rect r = rectTransform()->rect();
    float available = axis == 0 ? r.width : r.height;
    // Negative when the content is too large, which then overflows by alignment: available 100,
    // required 120 and left padding 10 start it at 10 for left, 0 for centre and -10 for right.
    float surplus = available - requiredSpace;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Reads the anchor as an index into three rows of three: 5 is column 2, row 1, so 1
    // horizontally and 0.5 vertically.
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    SetChildAlongAxisWithScale(rect, axis, pos, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    SetChildAlongAxisWithScale(rect, axis, pos, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor) {
    if (!rect) return;
    Vector2 sd = rect->sizeDelta();
    Vector2 ap = rect->anchoredPosition();
    Vector2 pv = rect->pivot();
    // Y grows upward from the top anchor, so the distance down is negated: pos 10, height 40,
    // pivot y 0.5 and scale 1 put the pivot at -30.
    if (axis == 0) ap.x = pos + sd.x * pv.x * scaleFactor;
    else ap.y = -pos - sd.y * (1.0f - pv.y) * scaleFactor;
    rect->SetLayout(Vector2::up(), Vector2::up(), pv, ap, sd);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor) {
    if (!rect) return;
    Vector2 sd = rect->sizeDelta();
    Vector2 ap = rect->anchoredPosition();
    Vector2 pv = rect->pivot();
    if (axis == 0) {
        sd.x = size;
        ap.x = pos + size * pv.x * scaleFactor;
    } else {
        sd.y = size;
        ap.y = -pos - size * (1.0f - pv.y) * scaleFactor;
    }
    // Both anchors share one point, so sizeDelta is the child's size itself, whatever the
    // parent's.
    rect->SetLayout(Vector2::up(), Vector2::up(), pv, ap, sd);
}

bool LayoutGroup::isRootLayoutGroup() const {
    Transform* p = transform()->parent();
    if (!p) return true;
    for (const auto& c : p->gameObject()->components())
        if (FastCast<ILayoutGroup>(c.get())) return false;
    return true;
}

void LayoutGroup::SetDirty() {
    if (!gameObject() || !IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

} // namespace engine
