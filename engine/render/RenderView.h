#pragma once
#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// How a camera sees the world while it draws: where world points land in the target (pixels
// from the top left, the way they lie in a target) and what the camera can see, for culling.
struct RenderView {
    Vector3 position;                     // the camera's
    Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    float halfWidth = 1.0f, halfHeight = 1.0f;  // of the view, in world units
    float nearClip = 0.0f, farClip = 1.0f;
    Vector2 center;                       // target pixel of the view's centre
    float pixelsPerUnitX = 1.0f, pixelsPerUnitY = 1.0f;
    int cullingMask = -1;

    Vector2 Project(Vector3 p) const {
        const Vector3 d = p - position;
        return {center.x + Vector3::Dot(d, right) * pixelsPerUnitX, center.y - Vector3::Dot(d, up) * pixelsPerUnitY};
    }
    // True when a world box with this centre and these half sizes may be in view: none of the
    // camera's three axes separates it from the view's box.
    bool MaySee(Vector3 boxCenter, Vector3 extents) const {
        const Vector3 d = boxCenter - position;
        auto reach = [&](Vector3 axis) {
            return std::fabs(axis.x) * extents.x + std::fabs(axis.y) * extents.y + std::fabs(axis.z) * extents.z;
        };
        if (std::fabs(Vector3::Dot(d, right)) - reach(right) > halfWidth) return false;
        if (std::fabs(Vector3::Dot(d, up)) - reach(up) > halfHeight) return false;
        const float dz = Vector3::Dot(d, forward), rz = reach(forward);
        return dz + rz >= nearClip && dz - rz <= farClip;
    }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1) != 0; }
};

} // namespace engine
