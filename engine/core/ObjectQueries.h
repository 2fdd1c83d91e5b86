#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// The first component of type T, in creation order; active objects only unless asked.
// Objects pending destruction are included. Templates are never included.
template <class T>
T* FindAnyObjectByType(FindObjectsInactive inactive = FindObjectsInactive::Exclude) {
    T* found = nullptr;
    World::Get().ForEachGameObject([&](GameObject* g) {
        if (found || g->isTemplate()) return;
        if (inactive == FindObjectsInactive::Exclude && !g->activeInHierarchy()) return;
        for (const auto& c : g->components())
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                return;
            }
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsByType(FindObjectsInactive inactive = FindObjectsInactive::Exclude) {
    std::vector<T*> out;
    World::Get().ForEachGameObject([&](GameObject* g) {
        if (g->isTemplate()) return;
        if (inactive == FindObjectsInactive::Exclude && !g->activeInHierarchy()) return;
        for (const auto& c : g->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
}

// Every loaded object's components of type T, inactive ones and templates included (callers that
// want scene objects only test `gameObject()->scene().IsValid()`).
template <class T>
std::vector<T*> FindObjectsOfTypeAll() {
    std::vector<T*> out;
    World::Get().ForEachGameObject([&](GameObject* g) {
        for (const auto& c : g->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
}

} // namespace engine
