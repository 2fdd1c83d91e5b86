#pragma once
#include <optional>
#include <span>

#include "engine/math/Color32.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteQuad.h"

namespace engine {

// Draws sprite quads into pixels in memory on the CPU, so that headless frames and render
// textures come out the same on every machine, and fast: a board of tens of thousands of
// sprites takes a few milliseconds.
//
// A pixel is covered when its centre lies inside the quad (the edges where the texels start are
// inside, the far ones outside). The texel is taken at the pixel's centre, nearest or bilinear by
// the texture's filter mode, multiplied by the tint (each channel rounded), then blended
// source-over: colour = src × a + dst × (1 − a), alpha = a + dst alpha × (1 − a), rounded to the
// nearest byte. Unrotated quads take a fast path; any other parallelogram is drawn exactly too.
class SpriteRasterizer {
public:
    // Quads in order, clipped to `clip` and the target, over the clip first set to `clear` if
    // given (as Fill would). A target that is not in memory draws nothing (logged).
    // `hideCovered`: for layered scenes (a camera's), where opaque sprites hide much of what lies
    // under them: a big draw then skips every pixel a later opaque sprite overwrites anyway, and
    // clears only what none covers; the pixels are the same.
    static void Draw(const RenderTarget& target, const TargetRect& clip, std::span<const SpriteQuad> quads,
                     std::optional<Color32> clear = std::nullopt, bool hideCovered = false);
    // The same for quads kept in several lists, drawn one list after the other (a camera's
    // renderers gathered on several threads, each into a list of its own).
    static void Draw(const RenderTarget& target, const TargetRect& clip, std::span<const std::span<const SpriteQuad>> parts,
                     std::optional<Color32> clear, bool hideCovered);
    // Sets every pixel of the rectangle (clipped to the target) to the colour, alpha included.
    static void Fill(const RenderTarget& target, const TargetRect& rect, Color32 color);
};

} // namespace engine
