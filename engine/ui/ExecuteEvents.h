#pragma once
#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/FastCast.h"

namespace engine {

// Delivering one event to the handlers of an object. A handler is a component that implements
// the interface and is enabled on an active object. An exception from a handler is logged and
// the delivery goes on with the next handler.
class ExecuteEvents {
public:
    // Calls `f(handler)` on every handler of T on the object; true when there was one.
    template <class T, class F>
    static bool Execute(GameObject* target, F&& f) {
        if (!target) return false;
        std::vector<Ref<Component>> handlers;
        for (const auto& c : target->components())
            if (FastCast<T>(c.get()) && Usable(c.get())) handlers.emplace_back(c.get());
        Ref<GameObject> keep(target);
        for (auto& h : handlers) {
            Component* c = h.get();
            if (!c || !Usable(c)) continue;
            try {
                f(*FastCast<T>(c));
            } catch (const std::exception& e) {
                Debug::LogException(e, c);
            } catch (...) {
                Debug::LogError("unknown exception in an event handler", c);
            }
        }
        return !handlers.empty();
    }

    // The first object from `root` upwards that has a handler of T.
    template <class T>
    static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
            if (CanHandle<T>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Delivers to the first object from `root` upwards that handles T; returns it.
    template <class T, class F>
    static GameObject* ExecuteHierarchy(GameObject* root, F&& f) {
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (Execute<T>(go, f)) return go;
        }
        return nullptr;
    }

    template <class T>
    static bool CanHandle(const GameObject* go) {
        if (!go) return false;
        for (const auto& c : go->components())
            if (FastCast<T>(c.get()) && Usable(c.get())) return true;
        return false;
    }

private:
    static bool Usable(Component* c) {
        if (!c->gameObject()->activeInHierarchy()) return false;
        auto* b = FastCast<Behaviour>(c);
        return !b || b->enabled();
    }
};

} // namespace engine
