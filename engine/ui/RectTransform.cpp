/*
 * Turns anchors, pivot, anchored position and size delta into a local rect and a local position.
 * Setters write fields and then call Sync, which reads the parent's stored rect, updates this one
 * and, if the rect changed, tells the components and syncs the child rects, so changes flow from
 * parent to child. Moves made straight on the transform come back through OnTransformChanged,
 * which works out the anchored position from them. syncedPosition_ and syncing_ tell such moves
 * from Sync's own writes.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIStructure.h"
#include "engine/ui/FastCast.h"

namespace engine {

RectTransform::RectTransform(const RectTransform& o)
    : Transform(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      anchoredPosition_(o.anchoredPosition_),
      sizeDelta_(o.sizeDelta_),
      rect_(o.rect_),
      syncedPosition_(o.syncedPosition_) {}

RectTransform* UIBehaviour::AsRect(Transform* t) { return FastCast<RectTransform>(t); }

Rect RectTransform::parentRect() const {
    // This is the stored rect, not a fresh computation, so a parent must have its rect_ updated
    // before its children sync.
    if (auto* p = FastCast<const RectTransform>(parent())) return p->rect_;
    return Rect();
}

// The point that anchoredPosition_ is measured from, in the parent's space: the pivot's share of
// the way between the two anchors. For a parent rect with x -100 and width 200, anchors 0 and 1
// and pivot 0.5 give -100 + 200 * 0.5 = 0.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    return {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

void RectTransform::Sync() {
    if (!gameObject()) return;
    Rect pr = parentRect();
    // The anchors' span takes its share of the parent and the size delta is added: a parent width
    // of 200, span 1 and delta -20 give 180.
    Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    Rect next(-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y);
    bool rectChanged = !(next == rect_);
    rect_ = next;
    Vector2 pos = AnchorReference(pr) + anchoredPosition_;
    // Recorded even when the transform needs no write, since later callbacks compare against it to
    // detect outside moves.
    syncedPosition_ = pos;
    Vector3 lp = localPosition();
    if (lp.x != pos.x || lp.y != pos.y) {
        // While this is set OnTransformChanged returns at once, so the write is not taken for an
        // outside move and does not re-enter Sync.
        syncing_ = true;
        SetLocalPosition({pos.x, pos.y, lp.z});
        syncing_ = false;
    }
    // Children depend only on this rect, so a pure move stops here and the subtree is not walked.
    if (rectChanged) NotifyDimensionsChanged();
}

void RectTransform::NotifyDimensionsChanged() {
    // The listeners mark things dirty; they neither add components nor re-parent, so the lists
    // are walked in place (by index, should one do so all the same).
    const auto& comps = gameObject()->components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (auto* b = FastCast<UIBehaviour>(comps[i].get())) b->OnRectTransformDimensionsChange();
    // Runs after rect_ is stored, so each child reads the new size. A child without a rect ends
    // the walk on its branch.
    const auto& kids = children();
    for (size_t i = 0; i < kids.size(); ++i)
        if (auto* r = FastCast<RectTransform>(kids[i])) r->Sync();
}

void RectTransform::OnTransformChanged() {
    if (syncing_ || !gameObject()) return;
    Vector3 lp = localPosition();
    // Solves Sync's position formula backwards, so the Sync below lands on the position just set
    // instead of undoing it.
    if (lp.x != syncedPosition_.x || lp.y != syncedPosition_.y)
        anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference(parentRect());
    Sync();
}

void RectTransform::OnParentChanged() {
    // What the canvases walk changes only if the object was in an active hierarchy or lands in
    // one: entries made by the hundred into a hidden list leave the walks of the shown UI alone.
    // (When this runs the object's active state is still the one from before the move.)
    const Transform* p = parent();
    if (!gameObject() || gameObject()->activeInHierarchy() || !p || p->gameObject()->activeInHierarchy())
        UIStructure::Changed();
    if (!gameObject()) return;
    Vector3 lp = localPosition();
    // A changed local position means the world position was kept; otherwise the local values are.
    if (lp.x != syncedPosition_.x || lp.y != syncedPosition_.y)
        anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference(parentRect());
    // Needed even when the position matched, because the new parent's rect may give another size
    // or reference point.
    Sync();
    // Listeners are collected first, so one that adds a component cannot disturb the loop over the
    // component list.
    std::vector<UIBehaviour*> listeners;
    for (const auto& c : gameObject()->components())
        if (auto* b = FastCast<UIBehaviour>(c.get())) listeners.push_back(b);
    for (UIBehaviour* b : listeners) b->OnTransformParentChanged();
}

void RectTransform::OnChildrenChanged() {
    // The walks never enter an inactive hierarchy.
    if (!gameObject() || gameObject()->activeInHierarchy()) UIStructure::Changed();
    if (!gameObject()) return;
    std::vector<UIBehaviour*> listeners;
    for (const auto& c : gameObject()->components())
        if (auto* b = FastCast<UIBehaviour>(c.get())) listeners.push_back(b);
    for (UIBehaviour* b : listeners) b->OnTransformChildrenChanged();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    Sync();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    Sync();
}
void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    Sync();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Sync();
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    anchoredPosition_ = {v.x, v.y};
    Vector3 lp = localPosition();
    // Sync keeps whatever z the transform has, so z is written here, guarded so that the old x and
    // y are not read back as a move.
    if (lp.z != v.z) {
        syncing_ = true;
        SetLocalPosition({lp.x, lp.y, v.z});
        syncing_ = false;
    }
    Sync();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    Sync();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. With size delta 100, pivot
// 0.5 and anchored position 0, going from -50 to -30 gives an offset of 20, size 80 and position
// 10; offsetMax stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Sync();
}

// The mirror case: size grows by the offset, and the position moves by the pivot's share so that
// offsetMin stays.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Sync();
}

void RectTransform::SetLayout(Vector2 aMin, Vector2 aMax, Vector2 pv, Vector2 pos, Vector2 size) {
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    pivot_ = pv;
    anchoredPosition_ = pos;
    sizeDelta_ = size;
    Sync();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    float x0 = rect_.x, y0 = rect_.y, x1 = rect_.x + rect_.width, y1 = rect_.y + rect_.height;
    return {Vector3(x0, y0, 0), Vector3(x0, y1, 0), Vector3(x1, y1, 0), Vector3(x1, y0, 0)};
}

void RectTransform::GetWorldFrame(Vector3& o, Vector3& x, Vector3& y) const {
    o = Vector3();
    x = Vector3(1, 0, 0);
    y = Vector3(0, 1, 0);
    for (const Transform* t = this; t; t = t->parent()) {
        Vector3 s = t->localScale();
        Quaternion q = t->localRotation();
        // Each level applies scale, then rotation, then translation. The axes are directions, so
        // only the origin takes the translation.
        o = Vector3::Scale(o, s);
        x = Vector3::Scale(x, s);
        y = Vector3::Scale(y, s);
        if (!q.IsIdentity()) {
            o = q * o;
            x = q * x;
            y = q * y;
        }
        o += t->localPosition();
    }
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Vector3 o, x, y;
    GetWorldFrame(o, x, y);
    float x0 = rect_.x, y0 = rect_.y, x1 = rect_.x + rect_.width, y1 = rect_.y + rect_.height;
    return {o + x * x0 + y * y0, o + x * x0 + y * y1, o + x * x1 + y * y1, o + x * x1 + y * y0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i) corners[i] = c[static_cast<size_t>(i)];
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Rect pr = parentRect();
    float parentSize = i == 0 ? pr.width : pr.height;
    float span = i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
    // Inverts the size formula in Sync: a wanted size of 150 in a parent of 200 with span 1 needs
    // a delta of -50.
    if (i == 0) sizeDelta_.x = size - parentSize * span;
    else sizeDelta_.y = size - parentSize * span;
    Sync();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float a = end ? 1.0f : 0.0f;
    if (vertical) {
        anchorMin_.y = anchorMax_.y = a;
        sizeDelta_.y = size;
        // The pivot is placed so that the near edge lies `inset` inside the parent. For the top
        // edge, inset 10, size 50 and pivot 0.5 give -10 - 25 = -35, which puts the rect's top at
        // -10.
        anchoredPosition_.y = end ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
    } else {
        anchorMin_.x = anchorMax_.x = a;
        sizeDelta_.x = size;
        anchoredPosition_.x = end ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
    }
    Sync();
}

} // namespace engine
