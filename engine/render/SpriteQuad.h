#pragma once
#include <memory>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

// What quads show: a texture and a rectangle of its texels, from its bottom left. Kept by whoever
// makes the quads (a sprite keeps its own), alive for the frame's drawing, so that the many
// quads of a frame showing one sprite share it.
struct TexelSource {
    const std::shared_ptr<Texture2D>* texture = nullptr;
    Rect texels;
};

// One sprite to draw: a parallelogram of target pixels showing a rectangle of texels.
struct SpriteQuad {
    const TexelSource* source = nullptr;
    // In target pixels from the top left: where the texel rectangle's bottom-left, bottom-right,
    // top-right and top-left corners land. A flipped sprite has its corners mirrored.
    Vector2 corners[4];
    // Multiplies every texel.
    Color32 tint{255, 255, 255, 255};

    // None without a source.
    const std::shared_ptr<Texture2D>* texture() const { return source ? source->texture : nullptr; }
    // Only with a source.
    const Rect& texels() const { return source->texels; }
};

} // namespace engine
