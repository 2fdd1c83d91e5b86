/*
 * Turns a sprite and its object's transform into one world-space quad per draw, projected through
 * the view and appended to the caller's list. AppendQuads first rejects a missing sprite or
 * texture, then has Refresh bring the cached corners and culling box up to date, culls, refreshes
 * the tint and emits the quad. Sprite and flip setters clear cacheValid_, while a moved object is
 * noticed through its pose version. The bounds methods work from the sprite and transform directly
 * and leave that cache alone.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

SpriteRenderer::SpriteRenderer() { SetSharedMaterial(Material::defaultSpriteMaterial()); }

// The cached corners and tint are not copied: cacheValid_ starts false and tintKey_ at 0, so the
// copy builds its own on first use.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& o)
    : Renderer(o), sprite_(o.sprite_), color_(o.color_), drawMode_(o.drawMode_), flipX_(o.flipX_), flipY_(o.flipY_) {}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    cacheValid_ = false;
}

void SpriteRenderer::SetFlipX(bool f) {
    flipX_ = f;
    cacheValid_ = false;
}

void SpriteRenderer::SetFlipY(bool f) {
    flipY_ = f;
    cacheValid_ = false;
}

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
    // Warns on leaving Simple, not on a change between Sliced and Tiled, so switching modes back
    // and forth does not repeat it each time.
    if (mode != SpriteDrawMode::Simple && drawMode_ == SpriteDrawMode::Simple)
        Debug::LogWarning("SpriteRenderer: only the simple draw mode is drawn; sliced and tiled sprites draw as simple",
                          this);
    drawMode_ = mode;
}

bool SpriteRenderer::Drawable() const {
    return sprite_ && sprite_->life()->object && sprite_->texture() && sprite_->texture()->life()->object;
}

Bounds SpriteRenderer::localBounds() const {
    if (!Drawable()) return Bounds();
    Bounds b = sprite_->bounds();
    // Mirroring about the pivot moves the centre but keeps the size: a centre at x = 0.5 goes to
    // -0.5 with the same extents.
    if (flipX_) b.center.x = -b.center.x;
    if (flipY_) b.center.y = -b.center.y;
    return b;
}

// The object's affine map as an origin and three axes, so every point costs a few products.
struct SpriteRenderer::Axes {
    Vector3 o, ax, ay, az;
    // Vectors are transformed without the translation, which `o` alone carries. With no transform
    // the map is the identity.
    explicit Axes(const Transform* t)
        : o(t ? t->TransformPoint(Vector3()) : Vector3()),
          ax(t ? t->TransformVector({1, 0, 0}) : Vector3(1, 0, 0)),
          ay(t ? t->TransformVector({0, 1, 0}) : Vector3(0, 1, 0)),
          az(t ? t->TransformVector({0, 0, 1}) : Vector3(0, 0, 1)) {}
    Vector3 World(float x, float y, float z) const { return o + ax * x + ay * y + az * z; }
};

Bounds SpriteRenderer::BoundsIn(const Axes& a) const {
    if (!Drawable()) return Bounds(a.o, Vector3());
    const Bounds local = localBounds();
    const Vector3 mn = local.min(), mx = local.max();
    Vector3 lo = a.World(mn.x, mn.y, mn.z), hi = lo;
    // The bits of i pick min or max per axis: i = 5 (binary 101) takes max x, min y, max z. All
    // eight corners are needed because rotation can make any of them the extreme one.
    for (int i = 1; i < 8; ++i) {
        const Vector3 p = a.World(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

// Writes mutable fields from a const method, so two threads must not gather the same renderer at
// once.
void SpriteRenderer::Refresh() const {
    const Transform* t = transform();
    const auto pose = static_cast<uint32_t>(t ? t->poseVersion() : 0);
    if (cacheValid_ && t == cachedTransform_ && pose == cachedPose_) return;
    cachedTransform_ = t;
    cachedPose_ = pose;
    cacheValid_ = true;

    const Axes a(t);
    auto world = [&](float x, float y, float z) { return a.World(x, y, z); };
    if (!Drawable()) {
        for (Vector3& c : worldCorners_) c = a.o;
        cullExtents_ = Vector3();
        return;
    }
    const Rect& r = sprite_->rect();
    const Vector2 pivot = sprite_->pivot();
    const float ppu = sprite_->pixelsPerUnit();
    const float sx = flipX_ ? -1.0f : 1.0f, sy = flipY_ ? -1.0f : 1.0f;
    // Distances from the pivot in world units. A 64 wide rect with pivot.x 16 at 32 pixels per
    // unit gives left -0.5 and right 1.5; flipped, 0.5 and -1.5. Each corner keeps its index, so
    // the texels mirror with it.
    const float left = -pivot.x / ppu * sx, right = (r.width - pivot.x) / ppu * sx;
    const float bottom = -pivot.y / ppu * sy, top = (r.height - pivot.y) / ppu * sy;
    worldCorners_[0] = world(left, bottom, 0);
    worldCorners_[1] = world(right, bottom, 0);
    worldCorners_[2] = world(right, top, 0);
    worldCorners_[3] = world(left, top, 0);

    // The box's centre is the corners' (both are the sprite's centre), but rounds apart from it
    // by a few units in the last place: the margin keeps culling from dropping what it may see.
    const Bounds b = BoundsIn(a);
    const Vector3 c = b.center, e = b.extents;
    // Rounding error grows with distance from the world origin, so the margin does too: centre
    // 1000 with extent 1 adds about 0.01.
    const Vector3 reach(std::fabs(c.x) + e.x, std::fabs(c.y) + e.y, std::fabs(c.z) + e.z);
    cullExtents_ = e + reach * 1e-5f;
}

Bounds SpriteRenderer::bounds() const { return BoundsIn(Axes(transform())); }

void SpriteRenderer::AppendQuads(const RenderView& view, std::vector<SpriteQuad>& out) const {
    if (!Drawable()) return;
    Refresh();
    if (!view.MaySee((worldCorners_[0] + worldCorners_[2]) * 0.5f, cullExtents_)) return;
    const Material* m = sharedMaterial().get();
    const uint32_t key = m ? m->colorVersion() : 1;
    if (key != tintKey_) {
        tint_ = Color32(m ? color_ * m->color() : color_);
        tintKey_ = key;
    }
    // Source-over with zero alpha leaves the target unchanged. Testing before emplace_back keeps a
    // half-filled quad out of the list.
    if (tint_.a == 0) return;
    SpriteQuad& q = out.emplace_back();
    // The quad holds an address inside the sprite, so the sprite must stay alive until the list
    // has been drawn.
    q.source = &sprite_->texelSource();
    for (int i = 0; i < 4; ++i) q.corners[i] = view.Project(worldCorners_[i]);
    q.tint = tint_;
}

} // namespace engine
