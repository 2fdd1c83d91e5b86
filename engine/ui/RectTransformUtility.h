#pragma once
#include <functional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen points (pixels, origin at the bottom left) and rect transforms.
// The world space of a screen-space canvas is screen pixels, so for rects under one the camera
// argument changes nothing. For other rects (world-space canvases, plain objects) the camera maps
// between screen and world through the projector that the renderer registers; with no camera,
// or no projector, world x and y are taken as screen pixels.
class RectTransformUtility {
public:
    // A ray through a screen point into the world, as a camera sees it.
    struct Ray {
        Vector3 origin;
        Vector3 direction;
    };
    struct Projector {
        std::function<Vector2(const Camera&, Vector3 world)> worldToScreen;
        std::function<Ray(const Camera&, Vector2 screen)> screenToRay;
    };
    // The renderer calls this once it can project through cameras.
    static void SetProjector(Projector p) { projector() = std::move(p); }

    // Inside the rect (edges included), through the camera.
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam = nullptr);
    // The same test with the rect grown by `padding` (left, bottom, right, top; negative shrinks).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                             float padLeft, float padBottom, float padRight, float padTop);
    // False when the point's ray misses the rect's plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector3& worldPoint);
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);

private:
    static Projector& projector();
    static bool UsesCamera(const RectTransform* rect, const Camera* cam);
};

} // namespace engine
