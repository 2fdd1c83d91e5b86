#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace mireholt {

// The keep-the-first-instance rule of the shell's persistent services, for their Awake.
class SingleInstance {
public:
    // Keeps `self` as `instance` when the service is enabled and no other live instance exists:
    // its object then survives scene loads and the call returns true. Otherwise `self`'s object
    // is destroyed (a disabled service also forgets `self` as its instance) and it returns false.
    template <class T>
    static bool KeepFirst(engine::Ref<T>& instance, T* self, bool enabled) {
        if (!enabled) {
            if (instance.get() == self) instance = nullptr;
            engine::Object::Destroy(self->gameObject());
            return false;
        }
        if (instance && instance.get() != self) {
            engine::Object::Destroy(self->gameObject());
            return false;
        }
        instance = self;
        engine::Object::DontDestroyOnLoad(self->gameObject());
        return true;
    }
};

} // namespace mireholt
