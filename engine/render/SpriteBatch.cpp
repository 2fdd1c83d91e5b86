#include "engine/render/SpriteBatch.h"

#include <SDL.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/SpriteRasterizer.h"

namespace engine {

void SpriteBatch::Draw(const RenderTarget& target, const TargetRect& clip, std::span<const SpriteQuad> quads,
                       std::optional<Color32> clear) {
    if (quads.empty() && !clear) return;
    if (target.inMemory()) {
        // Work the renderer has queued (a clear, another pass) must land before ours.
        if (target.renderer) SDL_RenderFlush(target.renderer);
        // A camera's layers: the rasterizer skips what opaque sprites hide and clears only what
        // the quads leave showing.
        SpriteRasterizer::Draw(target, clip, quads, clear, true);
    } else if (target.renderer) {
        if (clear) SpriteGeometry::Fill(target.renderer, clip, *clear);
        SpriteGeometry::Draw(target.renderer, clip, quads);
    } else {
        Debug::LogError("SpriteBatch: the render target has neither pixels nor a renderer");
    }
}

void SpriteBatch::Draw(const RenderTarget& target, const TargetRect& clip,
                       std::span<const std::span<const SpriteQuad>> parts, std::optional<Color32> clear) {
    if (target.inMemory()) {
        if (target.renderer) SDL_RenderFlush(target.renderer);
        SpriteRasterizer::Draw(target, clip, parts, clear, true);
    } else if (target.renderer) {
        if (clear) SpriteGeometry::Fill(target.renderer, clip, *clear);
        // One list, so that texture batches run on across the parts.
        static std::vector<SpriteQuad> all;
        all.clear();
        for (std::span<const SpriteQuad> quads : parts) all.insert(all.end(), quads.begin(), quads.end());
        SpriteGeometry::Draw(target.renderer, clip, all);
    } else if (clear || !parts.empty()) {
        Debug::LogError("SpriteBatch: the render target has neither pixels nor a renderer");
    }
}

void SpriteBatch::Fill(const RenderTarget& target, const TargetRect& rect, Color32 color) {
    if (target.inMemory()) {
        if (target.renderer) SDL_RenderFlush(target.renderer);
        SpriteRasterizer::Fill(target, rect, color);
    } else if (target.renderer) {
        SpriteGeometry::Fill(target.renderer, rect, color);
    } else {
        Debug::LogError("SpriteBatch: the render target has neither pixels nor a renderer");
    }
}

} // namespace engine
