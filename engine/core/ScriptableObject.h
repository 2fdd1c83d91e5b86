#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

// A plain engine-owned asset with a name; it lives until destroyed (or the world is reset).
class ScriptableObject : public NamedObject {
public:
    template <class T, class... Args>
    static T* CreateInstance(Args&&... args) {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = p.get();
        World::Get().AdoptAsset(std::move(p));
        return raw;
    }
};

} // namespace engine
