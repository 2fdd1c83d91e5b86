#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode : uint8_t { Simple = 0, Sliced = 1, Tiled = 2 };

// Draws a sprite at its object's transform: the sprite's rect, `pixelsPerUnit` texels to a world
// unit, with its pivot at the object's origin. Flips mirror it about that origin. The drawn
// colour is the texel times `color` times the material's colour.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& o);

    // None, or a sprite that was destroyed, draws nothing.
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const Color& color() const { return color_; }
    void SetColor(const Color& c) {
        color_ = c;
        tintKey_ = 0;
    }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f);
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f);
    // Only Simple is drawn; the other modes are kept but drawn as Simple (with a warning).
    SpriteDrawMode drawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode);

    Bounds bounds() const override;
    Bounds localBounds() const override;
    void AppendQuads(const RenderView& view, std::vector<SpriteQuad>& out) const override;

private:
    bool Drawable() const;
    struct Axes;
    Bounds BoundsIn(const Axes& axes) const;
    // Brings the cached world corners and culling box up to date with the transform and sprite.
    void Refresh() const;

    // Every board piece has one: ordered to leave no padding (the first in the base's last bytes).
    // Cache, keyed by the transform and (the low bits of) its pose version.
    mutable uint32_t cachedPose_ = 0;
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    mutable const Transform* cachedTransform_ = nullptr;
    mutable Vector3 worldCorners_[4];
    // For culling: the half size of the world box (a hair larger than the bounds' extents, as its
    // centre is taken halfway between two opposite corners).
    mutable Vector3 cullExtents_;
    // The colour drawn, made from `color_` and the material's colour of `tintKey_`'s version
    // (1: no material; 0: to be made again).
    mutable Color32 tint_;
    mutable uint32_t tintKey_ = 0;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    bool flipX_ = false;
    bool flipY_ = false;
    mutable bool cacheValid_ = false;
};

} // namespace engine
