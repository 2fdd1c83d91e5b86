#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/SpriteQuad.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A rectangle of a texture placed in the world: `pixelsPerUnit` texels make one world unit and
// the pivot is the sprite's origin. A sprite keeps its texture alive.
class Sprite : public NamedObject {
    struct Token {
        explicit Token() = default;
    };

public:
    // `rect` is in texels from the texture's bottom left; `pivot` is normalised to the rect (0.5, 0.5
    // is its centre). No texture, a rect outside the texture, or a non-positive pixelsPerUnit is
    // logged as an error and gives none.
    // `border` is the nine-slice border in texels (left, bottom, right, top): sliced and tiled
    // images keep those edges at their size and stretch or repeat the rest. A border that is
    // negative or wider than the rect is logged and dropped.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f, Vector4 border = {});

    Sprite(Token, std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit,
           Vector4 border);
    Sprite(const Sprite&) = delete;

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return source_.texels; }
    // Where the sprite's texels lie in its texture; the whole rect, as sprites are never packed.
    const Rect& textureRect() const { return source_.texels; }
    // The texture and texture rect, for the quads that draw the sprite.
    const TexelSource& texelSource() const { return source_; }
    // In texels from the rect's bottom left.
    Vector2 pivot() const { return {pivot_.x * source_.texels.width, pivot_.y * source_.texels.height}; }
    // As given to Create.
    Vector2 normalizedPivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const Vector4& border() const { return border_; }
    // In the sprite's local space (world units, origin at the pivot). Flat sprites report a slab
    // 0.2 deep, so depth tests at z = 0 have a margin.
    Bounds bounds() const;

private:
    std::shared_ptr<Texture2D> texture_;
    TexelSource source_;  // of texture_ and the rect
    Vector2 pivot_;
    float pixelsPerUnit_;
    Vector4 border_;
};

} // namespace engine
