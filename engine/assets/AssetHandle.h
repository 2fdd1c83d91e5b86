#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

// How a loaded asset is held: shared assets (sprites, textures, text) by a shared pointer that
// keeps them alive, prefab templates (owned by the engine like every game object) by a weak
// handle. Both test false for none.
template <class T>
struct AssetHandleOf {
    using type = std::shared_ptr<T>;
};
template <>
struct AssetHandleOf<GameObject> {
    using type = Ref<GameObject>;
};
template <class T>
using AssetHandle = typename AssetHandleOf<T>::type;

} // namespace engine
