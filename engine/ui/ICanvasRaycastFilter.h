#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class Camera;

// A component that can veto pointer hits on its object and below (groups, masks).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

} // namespace engine
