#pragma once
#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A transform with a rectangle: placed by anchors on its parent's rect, an anchored position
// (from the anchor reference point to the pivot) and a size delta. Setters take effect at once:
// the local position, the rect and the rects of children are brought up to date before they
// return. Setting the local or world position directly moves the anchored position with it.
// A parent without a rect counts as a zero-size rect at its origin.
class RectTransform : public Transform {
public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform& o);

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    // Keeps the anchored position: the rect moves around the new pivot.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // The lower-left corner relative to the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    // The upper-right corner relative to the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Sets anchors, pivot and offsets in one go (fewer updates than one setter at a time).
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);

    // In local space: the pivot is the origin.
    Rect rect() const { return rect_; }
    // Lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // Where the local origin and the local x and y unit vectors go in the world (one walk up the
    // hierarchy for all three).
    void GetWorldFrame(Vector3& origin, Vector3& xAxis, Vector3& yAxis) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Makes the rect this size along the axis, keeping the anchors (changes the size delta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rect to one edge of the parent, `inset` from it and `size` long along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Recomputes the local position and rect from the parent's rect now.
    void ForceUpdateRectTransforms() { Sync(); }

    // The parent's rect in the parent's local space (zero-size at its origin without one).
    Rect parentRect() const;

protected:
    void OnTransformChanged() override;
    void OnParentChanged() override;
    void OnChildrenChanged() override;

private:
    Vector2 AnchorReference(const Rect& parent) const;
    // Brings the local position and the rect in line with the fields; tells the object's
    // components and the children when the rect changed.
    void Sync();
    void NotifyDimensionsChanged();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    // The local position this rect last put into the transform; anything else came from outside.
    Vector2 syncedPosition_;
    bool syncing_ = false;
};

} // namespace engine
