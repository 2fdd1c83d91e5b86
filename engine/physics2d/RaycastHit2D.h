#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Transform;

// What a ray query hit. The pointers are valid when returned; do not keep them across frames
// (hold an engine::Ref for that).
struct RaycastHit2D {
    Collider2D* collider = nullptr;  // none when nothing was hit
    Vector2 point;                   // where the ray met the collider's edge (the origin when it started inside)
    Vector2 normal;                  // the edge's outward normal; minus the ray direction when it started inside
    float distance = 0.0f;           // from the origin along the ray
    Transform* transform = nullptr;  // the collider's transform

    explicit operator bool() const { return collider != nullptr; }
};

} // namespace engine
