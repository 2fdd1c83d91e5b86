#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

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
    void SetColor(const Color& c) { color_ = c; }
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
    // Brings the cached world corners and bounds up to date with the transform and sprite.
    void Refresh() const;

    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;

    // Cache, keyed by the transform and its pose version.
    mutable const Transform* cachedTransform_ = nullptr;
    mutable unsigned long long cachedPose_ = 0;
    mutable bool cacheValid_ = false;
    mutable Vector3 worldCorners_[4];
    mutable Bounds worldBounds_;
    mutable Color tintSource_{-1, -1, -1, -1};
    mutable Color32 tint_;
};

} // namespace engine
