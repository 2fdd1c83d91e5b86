/*
 * Validates the input for a sprite, builds it, and works out its local box from texels, pivot and
 * scale. Create returns nullptr for a bad texture, rect or scale, while a bad border only costs
 * the sprite its border.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <sstream>

#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    if (!texture) {
        Debug::LogError("Sprite.Create: no texture");
        return nullptr;
    }
    // NaN would slip through the range tests below, as its ordered comparisons are all false.
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                        std::isfinite(rect.height);
    if (!finite || rect.x < 0.0f || rect.y < 0.0f || rect.width <= 0.0f || rect.height <= 0.0f ||
        rect.x + rect.width > static_cast<float>(texture->width()) ||
        rect.y + rect.height > static_cast<float>(texture->height())) {
        std::ostringstream msg;
        msg << "Sprite.Create: rect " << rect << " is not inside the texture of " << texture->width() << " x "
            << texture->height();
        Debug::LogError(msg.str(), texture.get());
        return nullptr;
    }
    // The negated test catches NaN along with zero and negative values.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        Debug::LogError("Sprite.Create: pixels per unit must be positive", texture.get());
        return nullptr;
    }
    // In a rect 64 wide, left 40 and right 24 just fit; 40 and 30 make 70, and the whole border is
    // dropped.
    const bool borderFits = border.x >= 0 && border.y >= 0 && border.z >= 0 && border.w >= 0 &&
                            border.x + border.z <= rect.width && border.y + border.w <= rect.height;
    if (!borderFits) {
        Debug::LogError("Sprite.Create: the border does not fit the rect; the sprite has none", texture.get());
        border = {};
    }
    return std::make_shared<Sprite>(Token{}, std::move(texture), rect, pivot, pixelsPerUnit, border);
}

// source_ stores the address of the texture_ member, so a sprite must stay where it was built; the
// deleted copy constructor sees to that.
Sprite::Sprite(Token, std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit,
               Vector4 border)
    : texture_(std::move(texture)), source_{&texture_, rect}, pivot_(pivot), pixelsPerUnit_(pixelsPerUnit), border_(border) {}

Bounds Sprite::bounds() const {
    const Vector2 p = pivot();
    const Rect& rect = source_.texels;
    // A 200 x 100 rect at 100 pixels per unit with pivot (0.5, 0) has p = (100, 0), so the centre
    // is (0, 0.5) and the size 2 x 1.
    const Vector3 center((rect.width * 0.5f - p.x) / pixelsPerUnit_, (rect.height * 0.5f - p.y) / pixelsPerUnit_,
                         0.0f);
    const Vector3 size(rect.width / pixelsPerUnit_, rect.height / pixelsPerUnit_, 0.2f);
    return Bounds(center, size);
}

} // namespace engine
