#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class BaseRaycaster;

// One object under the pointer. Results are sorted topmost first.
struct RaycastResult {
    Ref<GameObject> gameObject;
    BaseRaycaster* module = nullptr;
    float distance = 0.0f;
    float index = 0.0f;
    int depth = 0;  // draw order: higher is on top
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int displayIndex = 0;

    bool isValid() const { return static_cast<bool>(gameObject) && module != nullptr; }
    void Clear() { *this = RaycastResult(); }
};

} // namespace engine
