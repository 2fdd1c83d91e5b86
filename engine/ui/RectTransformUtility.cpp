/*
 * Maps screen points onto the planes of rects and tests them against the rects' edges. The tests
 * build on one another: containment needs a local point, which needs a world point, which comes
 * from meeting a ray with the plane. The ray is the registered projector's where a camera applies,
 * and otherwise runs straight along z.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransformUtility::Projector& RectTransformUtility::projector() {
    // Created on first use, with both functions empty until SetProjector fills them; callers test
    // for that.
    static Projector p;
    return p;
}

bool RectTransformUtility::UsesCamera(const RectTransform* rect, const Camera* cam) {
    if (!cam || !projector().screenToRay) return false;
    // The nearest enabled canvas decides; disabled ones are passed over. With none found, the
    // camera is used.
    for (const Transform* t = rect; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled())
            return !c->isScreenSpace();
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 sp, const Camera* cam,
                                                              Vector3& world) {
    world = Vector3();
    if (!rect) return false;
    // Running along z keeps x and y, so the hit has the screen point's own coordinates.
    Ray ray{Vector3(sp.x, sp.y, -1.0f), Vector3(0, 0, 1)};
    if (UsesCamera(rect, cam)) ray = projector().screenToRay(*cam, sp);
    // Intersect the ray with the rect's plane.
    Vector3 origin = rect->position();
    Vector3 normal = rect->rotation() * Vector3(0, 0, -1);
    float denom = Vector3::Dot(ray.direction, normal);
    // A ray parallel to the plane never meets it, and dividing would blow up.
    if (std::fabs(denom) < 1e-6f) return false;
    // A negative t is accepted, so a rect lying behind the ray's start is still hit.
    float t = Vector3::Dot(origin - ray.origin, normal) / denom;
    world = ray.origin + ray.direction * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 sp, const Camera* cam,
                                                              Vector2& local) {
    local = Vector2();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, sp, cam, world)) return false;
    local = Vector2(rect->InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 sp, const Camera* cam) {
    return RectangleContainsScreenPoint(rect, sp, cam, 0, 0, 0, 0);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 sp, const Camera* cam,
                                                        float padLeft, float padBottom, float padRight, float padTop) {
    Vector2 local;
    if (!rect || !ScreenPointToLocalPointInRectangle(rect, sp, cam, local)) return false;
    Rect r = rect->rect();
    // Padding is in the rect's local units, so it scales with the object.
    return local.x >= r.xMin() - padLeft && local.x <= r.xMax() + padRight && local.y >= r.yMin() - padBottom &&
           local.y <= r.yMax() + padTop;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
    if (cam && projector().worldToScreen) return projector().worldToScreen(*cam, world);
    return {world.x, world.y};
}

} // namespace engine
