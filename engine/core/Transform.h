#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale relative to the parent, and the hierarchy itself.
class Transform : public Component {
public:
    Transform() = default;
    // Copies the local pose only; the copy has no parent and no children.
    Transform(const Transform& o);

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }
    void Translate(Vector3 d) { SetPosition(position() + d); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size() - deadChildren_); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return Kids(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();
    // A direct child by name, or a path "a/b/c" of names; inactive children included.
    Transform* Find(std::string_view nameOrPath) const;

    // Bumped on every change of this transform or an ancestor's; renderers cache on it.
    unsigned long long poseVersion() const;

protected:
    // Called after this transform's own pose or parent changed (RectTransform marks layout dirty).
    virtual void OnTransformChanged() {}
    virtual void OnParentChanged() {}
    virtual void OnChildrenChanged() {}

private:
    friend class GameObject;
    friend class World;
    void MarkChanged();
    // Children leave their list as a hole that is closed the next time the list is read, so that
    // taking thousands of pieces off one parent costs one pass, not one shift each.
    void AddChild(Transform* child);
    void RemoveChild(Transform* child);
    const std::vector<Transform*>& Kids() const {
        if (deadChildren_) CloseHoles();
        return children_.list();
    }
    void CloseHoles() const;

    // Most transforms have no children (a board's pieces): the list is one pointer until it has.
    class ChildList {
    public:
        using List = std::vector<Transform*>;
        const List& list() const { return list_ ? *list_ : None(); }
        List& own() {
            if (!list_) list_ = std::make_unique<List>();
            return *list_;
        }
        size_t size() const { return list_ ? list_->size() : 0; }
        bool empty() const { return size() == 0; }
        List::const_iterator begin() const { return list().begin(); }
        List::const_iterator end() const { return list().end(); }
        // Only at i < size().
        Transform*& operator[](size_t i) { return (*list_)[i]; }
        Transform* back() const { return list_->back(); }
        void push_back(Transform* t) { own().push_back(t); }
        void pop_back() { list_->pop_back(); }
        void resize(size_t n) {
            if (list_) list_->resize(n);
        }

    private:
        static const List& None() {
            static const List none;
            return none;
        }
        std::unique_ptr<List> list_;
    };

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3(1, 1, 1);
    Transform* parent_ = nullptr;
    mutable ChildList children_;
    mutable uint32_t deadChildren_ = 0;
    // Where this transform sits in its parent's list (holes included).
    mutable uint32_t slot_ = 0;
    unsigned long long version_ = 0;
};

} // namespace engine
