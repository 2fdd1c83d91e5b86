/*
 * Draws a textured or plain quad over the rect, converting the 0..1 part held in uvRect_ to texels
 * at draw time.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture2D> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    SetAllDirty();
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    // With both anchors together the parent adds no size, so the size delta is the size: 256
    // texels at uv width 0.5 give 128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(static_cast<float>(texture_->width()) * uvRect_.width,
                             static_cast<float>(texture_->height()) * uvRect_.height));
}

void RawImage::Draw(UIDrawContext& ctx, const Color& tint) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = color() * MaterialColor() * tint;
    // With no live texture the quad is still filled, in the combined colour.
    if (!texture_ || !texture_->life() || !texture_->life()->object) {
        ctx.FillQuad(worldCorners(), c);
        return;
    }
    float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    Rect texel(uvRect_.x * tw, uvRect_.y * th, uvRect_.width * tw, uvRect_.height * th);
    ctx.DrawQuad(worldCorners(), texture_, texel, c);
}

} // namespace engine
