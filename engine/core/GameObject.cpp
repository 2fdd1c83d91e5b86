/*
 * Creates game objects through the World, keeps their tag, layer and active flag, and looks after
 * the component list they own. Attaching a component or switching the active flag first updates
 * the object's own fields and then tells the World. The transform sits in components_[0] and is
 * also held in transform_, so both must change together.
 */
#include "engine/core/GameObject.h"

#include <mutex>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::New(std::string name) { return World::Get().CreateGameObject(std::move(name), false); }
GameObject* GameObject::NewTemplate(std::string name) {
    return World::Get().CreateGameObject(std::move(name), true);
}

const std::string& GameObject::UntaggedTag() {
    static const std::string* untagged = new std::string("Untagged");
    return *untagged;
}

void GameObject::SetTag(std::string tag) {
    if (tag == *tag_) return;
    // This string lives outside the set below, so going back to it takes no lock.
    if (tag == UntaggedTag()) {
        tag_ = &UntaggedTag();
        return;
    }
    // Never freed: objects may outlive the statics. Nodes keep their address as the set grows.
    static auto* mutex = new std::mutex();
    static auto* tags = new std::unordered_set<std::string>();
    std::lock_guard lock(*mutex);
    // Inserting a known tag returns the node already there, so objects with equal tags share one
    // string.
    tag_ = &*tags->insert(std::move(tag)).first;
}

GameObject::~GameObject() {
    // Components go before the object, the transform last: their destructors may look at it.
    while (components_.size() > 1) components_.pop_back();
    // Only the transform at index 0 can be left here. The loop is needed because clear() promises
    // no order of destruction.
    components_.clear();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A layer must be between 0 and 31", this);
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    activeSelf_ = value;
    World::Get().OnActiveChanged(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, bool wantsUpdate, bool wantsLateUpdate,
                                       Component* (*cloner)(const Component&)) {
    // Taken before the move below, which leaves c empty.
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->cloner_ = cloner;
    raw->wantsUpdate_ = wantsUpdate;
    raw->wantsLateUpdate_ = wantsLateUpdate;
    components_.push_back(std::move(c));
    // Comes last, so the World receives a component that is already owned and has its object,
    // cloner and update flags set.
    World::Get().OnComponentAttached(raw);
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t, Component* (*cloner)(const Component&)) {
    Transform* old = transform_;
    Transform* raw = t.get();
    raw->gameObject_ = this;
    raw->localPosition_ = old->localPosition_;
    raw->localRotation_ = old->localRotation_;
    raw->localScale_ = old->localScale_;
    raw->parent_ = old->parent_;
    old->Kids();
    raw->children_ = std::move(old->children_);
    // The children must point to the new transform before the old one is destroyed below.
    for (Transform* c : raw->children_) c->parent_ = raw;
    if (raw->parent_) {
        raw->parent_->Kids();
        // Takes over the old place among the siblings, so their order stays the same. The index is
        // used unchecked, after Kids() has run on the parent.
        raw->slot_ = old->slot_;
        raw->parent_->children_[raw->slot_] = raw;
    }
    raw->cloner_ = cloner;
    transform_ = raw;
    // This destroys the old transform; everything needed from it must have been taken by now.
    components_[0] = std::move(t);
    raw->MarkChanged();
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    World& w = World::Get();
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        // Objects pending destruction are still live and found, as the engine does.
        w.ForEachGameObject([&](GameObject* g) {
            if (!found && g->activeInHierarchy_ && g->name() == nameOrPath) found = g;
        });
        return found;
    }
    std::string_view path = nameOrPath;
    // A slash was found, so the path is not empty and front() is valid. "/A/B/C" becomes first "A"
    // and rest "B/C"; "A/" leaves rest empty and means the root A itself.
    if (path.front() == '/') path.remove_prefix(1);
    slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    w.ForEachGameObject([&](GameObject* g) {
        // The first match is kept while the walk runs on. A root that lacks the rest of the path
        // does not end the search, as another root may share its name.
        if (found || g->transform_->parent() || !g->activeInHierarchy_ || g->name() != first) return;
        if (rest.empty()) {
            found = g;
            return;
        }
        if (Transform* t = g->transform_->Find(rest))
            if (t->gameObject()->activeInHierarchy_) found = t->gameObject();
    });
    return found;
}

} // namespace engine
