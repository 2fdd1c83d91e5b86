#pragma once
#include <memory>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

// One sprite to draw: a parallelogram of target pixels showing a rectangle of texels.
struct SpriteQuad {
    // The sprite's texture (the pointer is into the sprite, alive for the frame's drawing).
    const std::shared_ptr<Texture2D>* texture = nullptr;
    // In target pixels from the top left: where the texel rectangle's bottom-left, bottom-right,
    // top-right and top-left corners land. A flipped sprite has its corners mirrored.
    Vector2 corners[4];
    // The texels shown, from the texture's bottom left.
    Rect texels;
    // Multiplies every texel.
    Color32 tint{255, 255, 255, 255};
};

} // namespace engine
