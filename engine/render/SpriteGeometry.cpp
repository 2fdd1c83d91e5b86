/*
 * Turns sprite quads into textured triangles for an SDL renderer, and fills plain rectangles
 * through the same renderer. Draw walks the quads once in order, cuts them into runs showing the
 * same texture, builds each run's vertices and indices, and submits them while the clip is set.
 * Order is kept, since later sprites blend over earlier ones: textures A, A, B, A make three
 * calls, not two.
 */
#include "engine/render/SpriteGeometry.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/SdlTextureCache.h"

namespace engine {
namespace {

long long g_drawCalls = 0;

// Restores the renderer's clip rectangle when it goes.
class ClipScope {
public:
    ClipScope(SDL_Renderer* r, const TargetRect& clip) : r_(r) {
        // Both are read before the new clip is set. The flag is needed because a disabled clip has
        // no rectangle to put back; the destructor then passes null, which turns clipping off.
        had_ = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
        SDL_RenderGetClipRect(r, &old_);
        SDL_Rect c{clip.x, clip.y, clip.width, clip.height};
        SDL_RenderSetClipRect(r, &c);
    }
    ~ClipScope() { SDL_RenderSetClipRect(r_, had_ ? &old_ : nullptr); }

private:
    SDL_Renderer* r_;
    SDL_Rect old_{};
    bool had_ = false;
};

} // namespace

long long SpriteGeometry::drawCalls() { return g_drawCalls; }

void SpriteGeometry::Draw(SDL_Renderer* renderer, const TargetRect& clip, std::span<const SpriteQuad> quads) {
    if (!renderer || clip.empty() || quads.empty()) return;
    SdlTextureCache& cache = SdlTextureCache::For(renderer);
    ClipScope scope(renderer, clip);
    // Static, so their capacity is reused from call to call; two threads must not be in here at
    // once.
    static std::vector<SDL_Vertex> vertices;
    static std::vector<int> indices;
    size_t i = 0;
    while (i < quads.size()) {
        const SpriteQuad& first = quads[i];
        if (!first.texture() || !*first.texture()) {
            ++i;
            continue;
        }
        const Texture2D* tex = first.texture()->get();
        SDL_Texture* sdl = cache.Get(*first.texture());
        size_t end = i + 1;
        while (end < quads.size() && quads[end].texture() && quads[end].texture()->get() == tex) ++end;
        // Without an SDL texture the whole run is skipped and not counted.
        if (sdl) {
            vertices.clear();
            indices.clear();
            // Texels to 0..1 coordinates: in a texture 64 wide, x 16 and width 16 give u from 0.25
            // to 0.5.
            const float tw = 1.0f / static_cast<float>(tex->width()), th = 1.0f / static_cast<float>(tex->height());
            for (size_t k = i; k < end; ++k) {
                const SpriteQuad& q = quads[k];
                const SDL_Color c{q.tint.r, q.tint.g, q.tint.b, q.tint.a};
                const Rect& texels = q.texels();
                const float u0 = texels.x * tw, u1 = (texels.x + texels.width) * tw;
                const float v0 = texels.y * th, v1 = (texels.y + texels.height) * th;
                const int base = static_cast<int>(vertices.size());
                vertices.push_back({{q.corners[0].x, q.corners[0].y}, c, {u0, v0}});
                vertices.push_back({{q.corners[1].x, q.corners[1].y}, c, {u1, v0}});
                vertices.push_back({{q.corners[2].x, q.corners[2].y}, c, {u1, v1}});
                vertices.push_back({{q.corners[3].x, q.corners[3].y}, c, {u0, v1}});
                // Two triangles sharing the diagonal from corner 0 to corner 2; the run's second
                // quad has base 4 and adds 4, 5, 6, 4, 6, 7.
                for (int d : {0, 1, 2, 0, 2, 3}) indices.push_back(base + d);
            }
            ++g_drawCalls;
            if (SDL_RenderGeometry(renderer, sdl, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                   static_cast<int>(indices.size())) != 0)
                Debug::LogError(std::string("SDL_RenderGeometry failed: ") + SDL_GetError(), tex);
        }
        i = end;
    }
}

void SpriteGeometry::Fill(SDL_Renderer* renderer, const TargetRect& rect, Color32 color) {
    if (!renderer || rect.empty()) return;
    SDL_BlendMode old;
    SDL_GetRenderDrawBlendMode(renderer, &old);
    // With blending off the alpha is stored as given, so a transparent colour clears the
    // rectangle.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_Rect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRect(renderer, &r);
    SDL_SetRenderDrawBlendMode(renderer, old);
}

} // namespace engine
