#pragma once
#include <span>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

// How a drawn pixel combines with the one already there.
enum class BlendMode {
    Replace,     // the sampled colour, alpha included
    AlphaBlend,  // colour: src × a + dst × (1 − a); alpha: a + dst alpha × (1 − a)
};

// A picture being drawn into: width × height colours, bottom row first.
struct PixelTarget {
    std::span<Color32> pixels;
    int width = 0;
    int height = 0;
};

// Texture drawing on the CPU, so that resampled pictures give the same numbers on every machine.
// Sampling follows the GPU convention: texel centres at half-integers, destination pixels sampled
// at their centres, the texture's filter and wrap modes applied. Bilinear mixing is done in float
// on 0..255 values and rounded once, halves to even.
class PixelOps {
public:
    // Draws the part `uvRect` of `source` (normalised, (0, 0, 1, 1) is all of it) stretched over
    // the destination rectangle (x, y, width, height) in target pixels. The rectangle is clipped
    // to the target; an empty rectangle, or a target whose span is smaller than its size, draws
    // nothing (the latter logged as an error).
    static void DrawTexture(const Texture2D& source, const Rect& uvRect, PixelTarget target, int x, int y,
                            int width, int height, BlendMode blend = BlendMode::Replace);

    // The whole texture drawn at width × height into a new picture.
    static std::vector<Color32> Resample(const Texture2D& source, int width, int height);
};

} // namespace engine
