/*
 * Stores each transform's pose relative to its parent and works out world values on demand by
 * walking the parent_ chain, so moving a parent needs no rewriting of its children's poses. Pose
 * changes end in MarkChanged, which raises version_ through the whole subtree. The child list may
 * contain null holes left by removals, so code that walks children_ directly must skip them.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Takes over just the local pose; the parent link, the child list and the slot are left out.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

// Goes down to the children because their world pose depends on this one, even though their local
// values did not change.
void Transform::MarkChanged() {
    ++version_;
    OnTransformChanged();
    for (Transform* c : children_)
        if (c) c->MarkChanged();
}

// With 40 entries of which 21 are holes, 42 > 40 closes them, and the new child gets slot 19.
void Transform::AddChild(Transform* child) {
    // Holes are closed before the list doubles with them, so it never grows without bound.
    if (deadChildren_ > 16 && deadChildren_ * 2 > children_.size()) CloseHoles();
    child->slot_ = static_cast<uint32_t>(children_.size());
    children_.push_back(child);
}

void Transform::RemoveChild(Transform* child) {
    size_t at = child->slot_;
    // The stored slot avoids a search; the search is the fallback when it no longer matches, and a
    // child not in the list is ignored.
    if (at >= children_.size() || children_[at] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it == children_.end()) return;
        at = static_cast<size_t>(it - children_.begin());
    }
    // Removing B from [A, null, B] pops B and then the hole, which leaves [A].
    if (at + 1 == children_.size()) {
        children_.pop_back();
        // Holes left at the end go with it.
        while (deadChildren_ && !children_.empty() && !children_.back()) {
            children_.pop_back();
            --deadChildren_;
        }
        return;
    }
    // A hole in the middle leaves the later siblings' slot_ values right without shifting them.
    children_[at] = nullptr;
    ++deadChildren_;
}

// Compacts in place and keeps the order: n never passes the reading position, so no unread entry
// is overwritten.
void Transform::CloseHoles() const {
    uint32_t n = 0;
    for (Transform* c : children_)
        if (c) {
            c->slot_ = n;
            children_[n++] = c;
        }
    children_.resize(n);
    deadChildren_ = 0;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkChanged();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    MarkChanged();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkChanged();
}

// Each level applies scale, then rotation, then translation, from this transform up to the root.
// With scale 2 and position (5, 0, 0) and no parent, (1, 0, 0) becomes (2, 0, 0), then (7, 0, 0).
Vector3 Transform::TransformPoint(Vector3 p) const {
    for (const Transform* t = this; t; t = t->parent_) {
        p = Vector3::Scale(p, t->localScale_);
        if (!t->localRotation_.IsIdentity()) p = t->localRotation_ * p;
        p += t->localPosition_;
    }
    return p;
}

namespace {
// A zero scale cannot be undone; giving 0 keeps infinities and NaN out of the pose.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
Vector3 InverseScale(Vector3 p, Vector3 s) { return {SafeDiv(p.x, s.x), SafeDiv(p.y, s.y), SafeDiv(p.z, s.z)}; }
} // namespace

// Undoes TransformPoint in reverse, so the chain is collected first and then walked from the root
// down, with translation taken off before rotation and scale.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    const Transform* chain[64];
    int n = 0;
    for (const Transform* t = this; t && n < 64; t = t->parent_) chain[n++] = t;
    for (int i = n - 1; i >= 0; --i) {
        const Transform* t = chain[i];
        p -= t->localPosition_;
        if (!t->localRotation_.IsIdentity()) p = Quaternion::Inverse(t->localRotation_) * p;
        p = InverseScale(p, t->localScale_);
    }
    return p;
}

Vector3 Transform::TransformVector(Vector3 v) const {
    for (const Transform* t = this; t; t = t->parent_) v = t->localRotation_ * Vector3::Scale(v, t->localScale_);
    return v;
}

// Starts v at this transform's world origin and converts its end point, so the translations cancel
// out.
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return InverseTransformPoint(TransformPoint(Vector3()) + v);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkChanged();
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    MarkChanged();
}

// Multiplies axis by axis and ignores rotation, so it is only approximate under a rotated,
// unevenly scaled hierarchy.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make every walk up parent_ endless.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Debug::LogError("A transform cannot become a child of itself or of its own child", this);
        return;
    }
    // Read before parent_ changes, since all three are worked out through the old parent chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        parent_->RemoveChild(this);
        parent_->OnChildrenChanged();
    }
    parent_ = parent;
    if (parent_) parent_->AddChild(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * wr : wr;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
        localScale_ = InverseScale(ws, ps);
    }
    World& w = World::Get();
    GameObject* go = gameObject();
    // The subtree follows a new parent into its scene; detaching leaves it in the scene it was in.
    if (parent_ && parent_->gameObject()->scene() != go->scene())
        w.SetSceneRecursive(go, parent_->gameObject()->scene().handle());
    // These notifications wait until the link, pose and scene are settled, so handlers read the
    // new state.
    if (parent_) parent_->OnChildrenChanged();
    OnParentChanged();
    MarkChanged();
    w.OnParentChanged(go);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("Transform child out of bounds");
    return Kids()[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // A root has no parent list to index, so its place is counted among the scene's roots.
    if (!parent_) {
        int i = 0;
        for (GameObject* g : gameObject()->scene().GetRootGameObjects()) {
            if (g->transform() == this) return i;
            ++i;
        }
        return 0;
    }
    parent_->Kids();
    return static_cast<int>(slot_);
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    // The code below uses slot_ as an index and dereferences each entry, so it relies on this call
    // leaving no holes.
    parent_->Kids();
    auto& sib = parent_->children_.own();
    sib.erase(sib.begin() + slot_);
    // Clamped after the erase, so index is the final place: moving A in [A, B, C] to 2 gives [B,
    // C, A], and 3, which SetAsLastSibling would pass, is clamped to the same 2.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    for (size_t i = 0; i < sib.size(); ++i) sib[i]->slot_ = static_cast<uint32_t>(i);
    parent_->OnChildrenChanged();
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    SetSiblingIndex(parent_->childCount());
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // A copy, because each SetParent below takes a child out of children_.
    auto kids = Kids();
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

// Follows the path one direct child at a time and takes the first match in sibling order. An empty
// path gives nullptr, and "a/" finds the same child as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

unsigned long long Transform::poseVersion() const { return version_; }

} // namespace engine
