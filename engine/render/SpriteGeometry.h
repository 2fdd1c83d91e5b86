#pragma once
#include <span>

#include "engine/math/Color32.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteQuad.h"

struct SDL_Renderer;

namespace engine {

// Draws sprite quads through an SDL renderer (the GPU window), one SDL_RenderGeometry call per
// run of consecutive quads that share a texture. Blending is source-over, as on the CPU.
class SpriteGeometry {
public:
    static void Draw(SDL_Renderer* renderer, const TargetRect& clip, std::span<const SpriteQuad> quads);
    // Sets the rectangle to the colour, alpha included.
    static void Fill(SDL_Renderer* renderer, const TargetRect& rect, Color32 color);
    // SDL_RenderGeometry calls made so far (tests and benchmarks check the batching).
    static long long drawCalls();
};

} // namespace engine
