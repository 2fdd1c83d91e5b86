#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

enum class FindObjectsInactive { Exclude, Include };

// A named object in a scene, carrying a transform and components. Created with New (in the active
// scene) or NewTemplate (in no scene: a prefab's template that receives no messages).
class GameObject : public NamedObject {
public:
    static GameObject* New(std::string name = "New Game Object");
    // Starts with a RectTransform in place of the plain transform (UI objects).
    template <class TTransform>
    static GameObject* NewWith(std::string name);
    static GameObject* NewTemplate(std::string name);

    Transform* transform() const { return transform_; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return *tag_; }
    void SetTag(std::string tag);
    bool CompareTag(const std::string& tag) const { return *tag_ == tag; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    Scene scene() const { return Scene(sceneHandle_); }
    // A template (prefab) lives in no scene.
    bool isTemplate() const { return sceneHandle_ == 0; }

    // On an object active in the hierarchy, returns after the component's Awake and OnEnable.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Depth-first pre-order, self first, siblings in order; active objects only unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    using ComponentList = std::vector<std::unique_ptr<Component>, BlockPoolAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

    // The first object active in the hierarchy with this name ("a/b" walks a path from a root).
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

private:
    friend class World;
    friend class Component;
    friend class Transform;
    GameObject() { kind_ = Kind::GameObject; }
    Component* AttachComponent(std::unique_ptr<Component> c, bool wantsUpdate, bool wantsLateUpdate,
                               Component* (*cloner)(const Component&));
    void ReplaceTransform(std::unique_ptr<Transform> t, Component* (*cloner)(const Component&));
    template <class T, class F> void WalkChildren(bool includeInactive, F&& f) const;

    // The small fields first: they fill the object's last bytes.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int layer_ = 0;
    ComponentList components_;
    Transform* transform_ = nullptr;
    // Tags are few and objects many: each distinct tag is kept once, for the life of the process.
    const std::string* tag_ = &UntaggedTag();
    static const std::string& UntaggedTag();
    int sceneHandle_ = 0;
    uint32_t registryIndex_ = 0;
};

namespace detail {
template <class T>
Component* CloneAs(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return new T(static_cast<const T&>(c));
    } else {
        return nullptr;
    }
}
// True when T (or a base between T and Component) overrides the message.
template <class T>
constexpr bool OverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
constexpr bool OverridesLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
} // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    if constexpr (std::is_base_of_v<Transform, T>) {
        auto t = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = t.get();
        ReplaceTransform(std::move(t), &detail::CloneAs<T>);
        return raw;
    } else {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        return static_cast<T*>(AttachComponent(std::move(c), detail::OverridesUpdate<T>,
                                               detail::OverridesLateUpdate<T>, &detail::CloneAs<T>));
    }
}

template <class TTransform>
GameObject* GameObject::NewWith(std::string name) {
    GameObject* go = New(std::move(name));
    go->AddComponent<TTransform>();
    return go;
}

template <class T>
T* GameObject::GetComponent() const {
    // The transform comes first on every object; for a type that is neither a transform nor a
    // base of one, the failed cast on it is skipped (the commonest lookups are of such types).
    constexpr bool kTransformNeverMatches = !std::is_base_of_v<T, Transform> && !std::is_base_of_v<Transform, T>;
    auto it = components_.begin();
    if constexpr (kTransformNeverMatches)
        if (it != components_.end() && it->get() == transform_) ++it;
    for (; it != components_.end(); ++it)
        if (auto* t = dynamic_cast<T*>(it->get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T, class F>
void GameObject::WalkChildren(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
    if (!includeInactive && isTemplate() && !activeSelf_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            if (!f(t)) return;
    for (Transform* child : transform_->children())
        child->gameObject()->template WalkChildren<T>(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    WalkChildren<T>(includeInactive, [&](T* t) {
        if (!found) found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    WalkChildren<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy_) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return gameObject_->GetComponentInChildren<T>(i); }
template <class T> T* Component::GetComponentInParent(bool i) const { return gameObject_->GetComponentInParent<T>(i); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool i) const {
    return gameObject_->GetComponentsInChildren<T>(i);
}

} // namespace engine
