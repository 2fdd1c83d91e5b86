#pragma once
#include <string>

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A rectangle of size() centred on offset(), in the transform's local units: world position,
// rotation and scale (a negative scale mirrors it) apply. The default is one unit square, which
// covers one board cell.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& o) = default;

    Vector2 size() const { return size_; }
    // Negative components count by their magnitude.
    void SetSize(Vector2 size);

    std::string TypeName() const override { return "BoxCollider2D"; }

protected:
    void ComputeWorldBox(Vector2& min, Vector2& max, float& z) const override;

private:
    Vector2 size_ = Vector2(1.0f, 1.0f);
};

} // namespace engine
