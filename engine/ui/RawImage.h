#pragma once
#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture2D;

// Draws a part of a texture (uvRect, 0..1 from its bottom left) over the rect.
class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> t);
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { uvRect_ = r; }
    // Sizes the rect to the texture's part, anchors collapsed onto anchorMin.
    void SetNativeSize() override;

    void Draw(UIDrawContext& ctx, const Color& tint) override;
    std::string TypeName() const override { return "RawImage"; }

private:
    std::shared_ptr<Texture2D> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace engine
