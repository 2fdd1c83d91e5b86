/*
 * Draws a sprite into the element's rect, or a plain coloured quad when there is no usable sprite.
 * Draw picks the path by type: tiled, sliced with borders, or a single quad that may be fitted to
 * the sprite's aspect and cut by the fill amount. All paths pair a part of the rect with a part of
 * the texture's texels, and pixelsPerUnit converts between the two scales. The setters mark what
 * has to be rebuilt and skip values that are already set.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>

#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"

namespace engine {
namespace {
// Left, bottom, right, top in texels, for sprites that carry a border.
std::array<float, 4> BorderOf(const Sprite& s) {
    const Vector4& b = s.border();
    return {b.x, b.y, b.z, b.w};
}

// Order is bottom left, top left, top right, bottom right, in world space.
std::array<Vector3, 4> Corners(const RectTransform& rt, const Rect& r) {
    return {rt.TransformPoint(Vector3(r.xMin(), r.yMin(), 0)), rt.TransformPoint(Vector3(r.xMin(), r.yMax(), 0)),
            rt.TransformPoint(Vector3(r.xMax(), r.yMax(), 0)), rt.TransformPoint(Vector3(r.xMax(), r.yMin(), 0))};
}
} // namespace

// Gives null unless the sprite exists, its life record still points to an object, and it has a
// texture. Sizes and drawing go through this check, so they treat a destroyed sprite like an
// absent one. The pointer carries no ownership and is meant for use within the call.
const Sprite* Image::LiveSprite() const {
    const auto& s = overrideSprite();
    if (!s || !s->life() || !s->life()->object || !s->texture()) return nullptr;
    return s.get();
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> s) {
    if (s == overrideSprite_) return;
    overrideSprite_ = std::move(s);
    SetAllDirty();
}

void Image::SetType(Type t) {
    if (t == type_) return;
    type_ = t;
    SetAllDirty();
}

// The preferred sizes don't depend on this value, so marking the vertices is enough; the same
// holds for the fill amount.
void Image::SetPreserveAspect(bool v) {
    if (v == preserveAspect_) return;
    preserveAspect_ = v;
    SetVerticesDirty();
}

void Image::SetFillAmount(float a) {
    a = a < 0 ? 0 : (a > 1 ? 1 : a);
    if (a == fillAmount_) return;
    fillAmount_ = a;
    SetVerticesDirty();
}

// Texels per canvas unit. A sprite at 200 on a canvas with reference 100 and multiplier 1 gives 2,
// so 64 texels cover 32 units. Without a sprite or a canvas, 100 stands in for its part.
float Image::pixelsPerUnit() const {
    float spritePpu = 100.0f;
    if (const Sprite* s = LiveSprite()) spritePpu = s->pixelsPerUnit();
    float reference = 100.0f;
    if (Canvas* c = canvas()) reference = c->referencePixelsPerUnit();
    return spritePpu / reference * pixelsPerUnitMultiplier_;
}

bool Image::hasBorder() const {
    const Sprite* s = LiveSprite();
    if (!s) return false;
    auto b = BorderOf(*s);
    return b[0] > 0 || b[1] > 0 || b[2] > 0 || b[3] > 0;
}

float Image::preferredWidth() const {
    const Sprite* s = LiveSprite();
    if (!s) return 0;
    // The middle stretches or repeats, so only the borders need room: 10 and 20 texels at 1 per
    // unit prefer a width of 30, and a sprite without borders prefers 0.
    if (type_ == Type::Sliced || type_ == Type::Tiled) {
        auto b = BorderOf(*s);
        return (b[0] + b[2]) / pixelsPerUnit();
    }
    return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    const Sprite* s = LiveSprite();
    if (!s) return 0;
    if (type_ == Type::Sliced || type_ == Type::Tiled) {
        auto b = BorderOf(*s);
        return (b[1] + b[3]) / pixelsPerUnit();
    }
    return s->rect().height / pixelsPerUnit();
}

void Image::SetNativeSize() {
    const Sprite* s = LiveSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    float ppu = pixelsPerUnit();
    // Bringing the anchors together makes the size delta the full size; with stretched anchors it
    // would be added to the parent's span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(s->rect().width / ppu, s->rect().height / ppu));
    SetAllDirty();
}

// Shrinks the side that is too long for the sprite's ratio and shifts the rect so that its pivot
// point stays put. A square sprite in 200 by 100 with a centred pivot becomes 100 wide and moves
// right by 50. The caller must have checked that there is a RectTransform.
Rect Image::DrawingRect(bool keepAspect) const {
    RectTransform* rt = rectTransform();
    Rect r = rt->rect();
    const Sprite* s = LiveSprite();
    if (keepAspect && s && s->rect().height > 0 && r.height > 0) {
        float spriteRatio = s->rect().width / s->rect().height;
        float rectRatio = r.width / r.height;
        Vector2 pv = rt->pivot();
        if (rectRatio > spriteRatio) {
            float old = r.width;
            r.width = r.height * spriteRatio;
            r.x += (old - r.width) * pv.x;
        } else {
            float old = r.height;
            r.height = r.width / spriteRatio;
            r.y += (old - r.height) * pv.y;
        }
    }
    return r;
}

void Image::Draw(UIDrawContext& ctx, const Color& tint) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = color() * MaterialColor() * tint;
    const Sprite* s = LiveSprite();
    if (!s) {
        ctx.FillQuad(worldCorners(), c);
        return;
    }
    const auto& texture = s->texture();
    Rect texel = s->textureRect();

    if (type_ == Type::Tiled) {
        DrawTiled(ctx, *rt, *s, c);
        return;
    }
    // A sliced sprite without borders falls through to the single quad at the end.
    if (type_ == Type::Sliced && hasBorder()) {
        Rect r = rt->rect();
        auto b = BorderOf(*s);
        float ppu = pixelsPerUnit();
        float l = b[0] / ppu, bo = b[1] / ppu, ri = b[2] / ppu, to = b[3] / ppu;
        // Borders that do not fit shrink in proportion.
        if (l + ri > r.width && l + ri > 0) {
            float k = r.width / (l + ri);
            l *= k;
            ri *= k;
        }
        if (bo + to > r.height && bo + to > 0) {
            float k = r.height / (bo + to);
            bo *= k;
            to *= k;
        }
        float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - ri, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - to, r.yMax()};
        float us[4] = {texel.xMin(), texel.xMin() + b[0], texel.xMax() - b[2], texel.xMax()};
        float vs[4] = {texel.yMin(), texel.yMin() + b[1], texel.yMax() - b[3], texel.yMax()};
        for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi) {
                if (xi == 1 && yi == 1 && !fillCenter_) continue;
                // Skips parts that are empty on screen or in the texture, such as the sides where
                // a border is 0.
                if (xs[xi + 1] <= xs[xi] || ys[yi + 1] <= ys[yi] || us[xi + 1] <= us[xi] || vs[yi + 1] <= vs[yi]) continue;
                Rect part = Rect::MinMaxRect(xs[xi], ys[yi], xs[xi + 1], ys[yi + 1]);
                Rect src = Rect::MinMaxRect(us[xi], vs[yi], us[xi + 1], vs[yi + 1]);
                ctx.DrawQuad(Corners(*rt, part), texture, src, c);
            }
        return;
    }

    Rect r = DrawingRect(preserveAspect_ && (type_ == Type::Simple || type_ == Type::Filled));
    if (type_ == Type::Filled && fillAmount_ < 1.0f) {
        if (fillAmount_ <= 0.0f) return;
        // Rect and texels are cut by the same share, so the sprite is revealed and not squeezed:
        // at 0.25, a width of 200 with 64 texels draws 50 with 16. For origin 1 the far edge is
        // held, and x has to be moved before the width changes because xMax depends on both.
        if (fillMethod_ == FillMethod::Horizontal) {
            float w = r.width * fillAmount_, tw2 = texel.width * fillAmount_;
            if (fillOrigin_ == 1) {
                r.x = r.xMax() - w;
                texel.x = texel.xMax() - tw2;
            }
            r.width = w;
            texel.width = tw2;
        } else if (fillMethod_ == FillMethod::Vertical) {
            float h = r.height * fillAmount_, th2 = texel.height * fillAmount_;
            if (fillOrigin_ == 1) {
                r.y = r.yMax() - h;
                texel.y = texel.yMax() - th2;
            }
            r.height = h;
            texel.height = th2;
        }
    }
    ctx.DrawQuad(Corners(*rt, r), texture, texel, c);
}

// Corners at their size, edges repeated along their side, the middle repeated both ways; every
// tile at the sprite's own size, the last of a row or column cut (with its texels) to fit.
void Image::DrawTiled(UIDrawContext& ctx, const RectTransform& rt, const Sprite& s, const Color& c) const {
    const Rect r = rt.rect();
    const Rect texel = s.textureRect();
    auto b = BorderOf(s);
    const float ppu = pixelsPerUnit();
    // Written as a negation so that NaN is refused along with zero and negatives; the tile sizes
    // are divided by this value.
    if (!(ppu > 0)) return;
    float l = b[0] / ppu, bo = b[1] / ppu, ri = b[2] / ppu, to = b[3] / ppu;
    if (l + ri > r.width && l + ri > 0) {
        const float k = r.width / (l + ri);
        l *= k;
        ri *= k;
    }
    if (bo + to > r.height && bo + to > 0) {
        const float k = r.height / (bo + to);
        bo *= k;
        to *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - ri, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - to, r.yMax()};
    const float us[4] = {texel.xMin(), texel.xMin() + b[0], texel.xMax() - b[2], texel.xMax()};
    const float vs[4] = {texel.yMin(), texel.yMin() + b[1], texel.yMax() - b[3], texel.yMax()};
    // A tile is the part's texels at their size; a huge rect over a tiny tile is capped so a frame
    // never draws more than a few thousand quads.
    constexpr int kMaxTilesPerSide = 256;
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
            if (xi == 1 && yi == 1 && !fillCenter_) continue;
            if (xs[xi + 1] <= xs[xi] || ys[yi + 1] <= ys[yi] || us[xi + 1] <= us[xi] || vs[yi + 1] <= vs[yi]) continue;
            // Outer columns are one tile wide, so the loop runs once there. In the middle, a tile
            // of 2 units across 1024 would exceed the cap, so it grows to 1024 / 256 = 4 and its
            // texels stretch.
            const float tileW = xi == 1 ? std::max((us[2] - us[1]) / ppu, (xs[2] - xs[1]) / kMaxTilesPerSide)
                                        : xs[xi + 1] - xs[xi];
            const float tileH = yi == 1 ? std::max((vs[2] - vs[1]) / ppu, (ys[2] - ys[1]) / kMaxTilesPerSide)
                                        : ys[yi + 1] - ys[yi];
            // The tolerance keeps accumulated float error from adding a sliver of a tile at the
            // end.
            for (float y = ys[yi]; y < ys[yi + 1] - 1e-4f; y += tileH) {
                const float y1 = std::min(y + tileH, ys[yi + 1]);
                // A cut tile takes the matching share of texels: 8 units left of a 32 unit tile
                // use a quarter of them. Tiling starts at the bottom left, so cuts fall at the top
                // and right.
                const float v1 = vs[yi] + (vs[yi + 1] - vs[yi]) * (y1 - y) / tileH;
                for (float x = xs[xi]; x < xs[xi + 1] - 1e-4f; x += tileW) {
                    const float x1 = std::min(x + tileW, xs[xi + 1]);
                    const float u1 = us[xi] + (us[xi + 1] - us[xi]) * (x1 - x) / tileW;
                    ctx.DrawQuad(Corners(rt, Rect::MinMaxRect(x, y, x1, y1)), s.texture(),
                                 Rect::MinMaxRect(us[xi], vs[yi], u1, v1), c);
                }
            }
        }
}

} // namespace engine
