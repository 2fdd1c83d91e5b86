#include "engine/physics2d/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    if (size.Equals(size_)) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::ComputeWorldBox(Vector2& min, Vector2& max, float& z) const {
    const Transform* t = transform();
    Vector3 centre = t->TransformPoint(Vector3(offset().x, offset().y, 0.0f));
    // The half edges in world space span the (possibly turned) rectangle; their summed
    // magnitudes per axis give the box around it.
    Vector3 a = t->TransformVector(Vector3(size_.x * 0.5f, 0.0f, 0.0f));
    Vector3 b = t->TransformVector(Vector3(0.0f, size_.y * 0.5f, 0.0f));
    float ex = std::fabs(a.x) + std::fabs(b.x);
    float ey = std::fabs(a.y) + std::fabs(b.y);
    min = Vector2(centre.x - ex, centre.y - ey);
    max = Vector2(centre.x + ex, centre.y + ey);
    z = centre.z;
}

} // namespace engine
