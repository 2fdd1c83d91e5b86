/*
 * Keeps the collider registry in step with a collider's life and settings. Enabling registers it,
 * disabling or destroying it unregisters it, and the setters notify the registry only when a value
 * differs. The box comes from the subclass through ComputeWorldBox.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/ColliderRegistry.h"

namespace engine {

// registrySlot_ stays at -1: with a copied slot, Register would return early and Unregister would
// remove the original's entry.
Collider2D::Collider2D(const Collider2D& o) : Behaviour(o), isTrigger_(o.isTrigger_), offset_(o.offset_) {}

// The world's reset frees components without messages: leaving the registry here keeps it from
// pointing at freed colliders.
Collider2D::~Collider2D() { ColliderRegistry::Get().Unregister(this); }

void Collider2D::SetOffset(Vector2 offset) {
    if (offset.Equals(offset_)) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetIsTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    ColliderRegistry::Get().TriggerChanged(this);
}

Bounds Collider2D::bounds() const {
    // Without an object there is no transform to measure from.
    if (!gameObject()) return Bounds();
    Vector2 mn, mx;
    float z = 0.0f;
    ComputeWorldBox(mn, mx, z);
    Bounds b;
    b.SetMinMax(Vector3(mn.x, mn.y, z), Vector3(mx.x, mx.y, z));
    return b;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!isActiveAndEnabled()) return false;
    Vector2 mn, mx;
    float z = 0.0f;
    ComputeWorldBox(mn, mx, z);
    return point.x >= mn.x && point.x <= mx.x && point.y >= mn.y && point.y <= mx.y;
}

void Collider2D::OnEnable() { ColliderRegistry::Get().Register(this); }
void Collider2D::OnDisable() { ColliderRegistry::Get().Unregister(this); }

void Collider2D::ShapeChanged() { ColliderRegistry::Get().ShapeChanged(this); }

} // namespace engine
