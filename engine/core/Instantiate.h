#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Deep-copies a hierarchy. Handles inside it are re-pointed at the copies; persistent listeners
// are copied and runtime ones are not. An active copy has woken and enabled before this returns.
// With a parent and instantiateInWorldSpace false, the copy keeps the original's local pose.
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                               bool instantiateInWorldSpace = false) {
    return World::Get().Instantiate(original, parent, instantiateInWorldSpace, 0);
}

// Placed before it wakes, so that Awake sees the final pose.
inline GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    const World::Pose pose{position, rotation};
    return World::Get().Instantiate(original, parent, false, 0, &pose);
}

// Copies the component's whole game object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool instantiateInWorldSpace = false) {
    if (!original) throw MissingReferenceException("The object you want to instantiate is null");
    World::Get().Instantiate(original->gameObject(), parent, instantiateInWorldSpace, 0);
    return static_cast<T*>(World::Get().MappedCopy(original));
}

template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    if (!original) throw MissingReferenceException("The object you want to instantiate is null");
    Instantiate(original->gameObject(), position, rotation, parent);
    return static_cast<T*>(World::Get().MappedCopy(original));
}

} // namespace engine
