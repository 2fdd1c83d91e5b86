#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Anything attached to a game object. The engine sends the messages below; the defaults do
// nothing. Copying (by Instantiate) copies the fields and gives a fresh, unattached identity.
class Component : public Object {
public:
    Component() { kind_ = Kind::Component; }
    Component(const Component& o);
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Components without an enabled switch (transforms) count as always enabled.
    virtual bool isEnabledSelf() const { return true; }

    // Messages.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Text shown by headless dumps and checked by script expectations; none by default.
    virtual const std::string* DisplayText() const { return nullptr; }
    // Short type name for dumps.
    virtual std::string TypeName() const;

private:
    friend class World;
    friend class GameObject;
    // The flags first: they fill the object's last bytes (components come by the thousand).
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool wantsUpdate_ = false;
    bool wantsLateUpdate_ = false;
    GameObject* gameObject_ = nullptr;
    Component* (*cloner_)(const Component&) = nullptr;
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
};

// A component that can be switched off. Disabling sends OnDisable; coroutines keep running.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isEnabledSelf() const override { return enabled_; }
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

private:
    bool enabled_ = true;
};

} // namespace engine
