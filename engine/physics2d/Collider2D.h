#pragma once
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"

namespace engine {

// The base of 2D colliders: a shape that moves with its transform and that the point and ray
// queries of Physics2D find. A collider takes part while it is enabled on an object active in the
// hierarchy (it registers in its OnEnable, so it is found in the frame it was created), on its
// object's layer as that is at query time. Queries test the shape's world box, bounds().
class Collider2D : public Behaviour {
public:
    Collider2D() = default;
    // A copy (Instantiate) takes the shape settings; it registers on its own enable.
    Collider2D(const Collider2D& o);
    ~Collider2D() override;

    // The shape's centre relative to the transform, in local units.
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // Triggers are found like any collider unless Physics2D::queriesHitTriggers() is off.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // The world-space axis-aligned box of the shape from the current transform (a rotated shape
    // gives the box around it); centre z is the transform's z, the box has no depth.
    Bounds bounds() const;
    // The point lies in bounds(), edges included. False while not active and enabled.
    bool OverlapPoint(Vector2 point) const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    // The shape's world box from the current transform, as its min and max corners and its z.
    virtual void ComputeWorldBox(Vector2& min, Vector2& max, float& z) const = 0;
    // Subclasses call this after changing their shape, so that queries measure it again.
    void ShapeChanged();

private:
    friend class ColliderRegistry;
    bool isTrigger_ = false;  // first: it fits beside the enabled switch
    int registrySlot_ = -1;
    Vector2 offset_;
};

} // namespace engine
