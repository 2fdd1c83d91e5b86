#pragma once
#include <optional>
#include <span>

#include "engine/math/Color32.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteQuad.h"

namespace engine {

// Draws into any render target: on the CPU (SpriteRasterizer) when its pixels are in memory,
// otherwise through its SDL renderer in texture batches (SpriteGeometry).
class SpriteBatch {
public:
    // A camera's sprites, in draw order. With `clear`, the clip is first set to that colour, as
    // Fill would. In memory, what opaque sprites hide is not drawn (SpriteRasterizer).
    static void Draw(const RenderTarget& target, const TargetRect& clip, std::span<const SpriteQuad> quads,
                     std::optional<Color32> clear = std::nullopt);
    // The same for sprites kept in several lists, drawn one list after the other.
    static void Draw(const RenderTarget& target, const TargetRect& clip, std::span<const std::span<const SpriteQuad>> parts,
                     std::optional<Color32> clear);
    // Sets the rectangle to the colour, alpha included.
    static void Fill(const RenderTarget& target, const TargetRect& rect, Color32 color);
};

} // namespace engine
