/*
 * Draws UI quads either into a memory target with the software rasterizer or through an SDL
 * renderer. For memory, quads collect in a queue and are drawn as one batch when the clip changes,
 * on Flush or at destruction; renderer calls are issued at once. Quad corners arrive as
 * bottom-left, top-left, top-right, bottom-right with y going up, and ToTargetY converts them to
 * target rows.
 */
#include "engine/ui/UIDrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/math/Color32.h"
#include "engine/render/SdlTextureCache.h"
#include "engine/render/SpriteRasterizer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
// The comparison is exact and depends on corner order, so even a quarter turn fails it and takes
// the geometry path.
bool AxisAligned(const std::array<Vector3, 4>& c) {
    return c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y;
}

// One texel of each fill colour, so that fills draw untinted (the rasterizer's fast path).
std::unordered_map<uint32_t, std::shared_ptr<Texture2D>>& Solids() {
    static std::unordered_map<uint32_t, std::shared_ptr<Texture2D>> solids;
    return solids;
}

const std::shared_ptr<Texture2D>& Solid(Color32 k) {
    uint32_t key = (uint32_t(k.r) << 24) | (uint32_t(k.g) << 16) | (uint32_t(k.b) << 8) | k.a;
    // References into an unordered_map survive rehashing, so the slot address given to Queue stays
    // valid while more colours are added; clearing the map would end that. Opaque red has the key
    // 0xFF0000FF.
    auto& slot = Solids()[key];
    if (!slot) {
        slot = Texture2D::Create(1, 1);
        slot->SetPixel32(0, 0, k);
        slot->SetFilterMode(FilterMode::Point);
        slot->SetWrapMode(TextureWrapMode::Clamp);
        slot->Apply();
    }
    return slot;
}
} // namespace

UIDrawContext::UIDrawContext(const RenderTarget& target, SdlTextureCache& textures)
    : target_(target), textures_(textures) {
    // Fades make many passing colours; forget them between frames, while nothing is queued.
    if (Solids().size() > 1024) Solids().clear();
    // Whatever the renderer still holds lands before the UI.
    if (target_.inMemory() && target_.renderer) SDL_RenderFlush(target_.renderer);
    if (!target_.inMemory() && target_.renderer) SDL_SetRenderDrawBlendMode(target_.renderer, SDL_BLENDMODE_BLEND);
}

UIDrawContext::~UIDrawContext() {
    Flush();
    // The clip is renderer state and would otherwise crop whatever is drawn after the UI.
    if (!target_.inMemory() && target_.renderer) SDL_RenderSetClipRect(target_.renderer, nullptr);
}

TargetRect UIDrawContext::ClipRect() const {
    if (!clip_) return target_.bounds();
    // Edges are rounded rather than the size, so clips that share an edge also share a pixel
    // boundary: 10.4 to 20.6 becomes 10 to 21, 11 wide. The top edge yMax gives the smaller target
    // row.
    int x0 = static_cast<int>(std::lround(clip_->xMin())), x1 = static_cast<int>(std::lround(clip_->xMax()));
    int y0 = static_cast<int>(std::lround(ToTargetY(clip_->yMax()))), y1 = static_cast<int>(std::lround(ToTargetY(clip_->yMin())));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void UIDrawContext::Flush() {
    if (queued_.empty()) return;
    // The sources are all in place now.
    for (size_t i = 0; i < queued_.size(); ++i) queued_[i].source = &sources_[i];
    if (target_.inMemory()) SpriteRasterizer::Draw(target_, ClipRect(), queued_);
    queued_.clear();
    sources_.clear();
}

void UIDrawContext::SetClip(const std::optional<Rect>& clip) {
    // clipSet_ lets the first call through even when it asks for no clip, which would otherwise
    // look unchanged.
    if (clipSet_ && clip.has_value() == clip_.has_value() && (!clip || *clip == *clip_)) return;
    // Must come before clip_ changes, because Flush draws the queued quads under the clip stored
    // there.
    Flush();
    clipSet_ = true;
    clip_ = clip;
    if (target_.inMemory() || !target_.renderer) return;
    if (!clip) {
        SDL_RenderSetClipRect(target_.renderer, nullptr);
        return;
    }
    TargetRect r = ClipRect();
    SDL_Rect sr{r.x, r.y, r.width, r.height};
    SDL_RenderSetClipRect(target_.renderer, &sr);
}

void UIDrawContext::Queue(const std::array<Vector3, 4>& c, const std::shared_ptr<Texture2D>* texture, const Rect& texel,
                          const Color& color) {
    // Growing sources_ can move its elements, so the quad's source pointer is left for Flush to
    // set by index. Both lists must therefore grow together.
    sources_.push_back({texture, texel});
    SpriteQuad q;
    // The texel rect's bottom-left, bottom-right, top-right and top-left corners.
    q.corners[0] = {c[0].x, ToTargetY(c[0].y)};
    // The rasterizer's order runs the other way round from the input's, so corners 1 and 3 trade
    // places.
    q.corners[1] = {c[3].x, ToTargetY(c[3].y)};
    q.corners[2] = {c[2].x, ToTargetY(c[2].y)};
    q.corners[3] = {c[1].x, ToTargetY(c[1].y)};
    q.tint = Color32(color);
    queued_.push_back(q);
}

void UIDrawContext::FillQuad(const std::array<Vector3, 4>& c, const Color& color) {
    Color32 k(color);
    if (k.a == 0) return;
    if (target_.inMemory()) {
        // The texel already carries the colour and alpha, so the tint is white; tinting again
        // would apply them twice.
        Queue(c, &Solid(k), Rect(0, 0, 1, 1), Color::white());
        return;
    }
    SDL_Renderer* r = target_.renderer;
    if (!r) return;
    if (AxisAligned(c)) {
        // Min and max give a positive size for mirrored quads too. The rect starts at y1, since
        // the highest edge is the first row in the target.
        float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
        float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
        SDL_FRect fr{x0, ToTargetY(y1), x1 - x0, y1 - y0};
        SDL_SetRenderDrawBlendMode(r, k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, k.r, k.g, k.b, k.a);
        SDL_RenderFillRectF(r, &fr);
        return;
    }
    SDL_Vertex v[4];
    for (size_t i = 0; i < 4; ++i) v[i] = SDL_Vertex{{c[i].x, ToTargetY(c[i].y)}, {k.r, k.g, k.b, k.a}, {0, 0}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
}

void UIDrawContext::DrawQuad(const std::array<Vector3, 4>& c, const std::shared_ptr<Texture2D>& texture, const Rect& texel,
                             const Color& color) {
    Color32 k(color);
    if (k.a == 0 || !texture) return;
    if (target_.inMemory()) {
        Queue(c, &texture, texel, color);
        return;
    }
    SDL_Renderer* r = target_.renderer;
    SDL_Texture* tex = r ? textures_.Get(texture) : nullptr;
    if (!tex) return;
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    if (AxisAligned(c)) {
        float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
        float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
        SDL_FRect dst{x0, ToTargetY(y1), x1 - x0, y1 - y0};
        SDL_Rect src{static_cast<int>(std::lround(texel.x)), static_cast<int>(std::lround(texel.y)),
                     static_cast<int>(std::lround(texel.width)), static_cast<int>(std::lround(texel.height))};
        // Texture rows go up from the bottom; the renderer's go down.
        int flip = 0;
        // An upright quad needs the vertical flip because row 0 is the bottom of the texture. A
        // quad that is itself upside down cancels it, and one mirrored sideways flips
        // horizontally.
        if (c[1].y > c[0].y) flip |= SDL_FLIP_VERTICAL;
        if (c[3].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
        SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(tex, k.a);
        SDL_RenderCopyExF(r, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    float u0 = texel.x / tw, u1 = (texel.x + texel.width) / tw;
    float v0 = texel.y / th, v1 = (texel.y + texel.height) / th;
    // Listed in the corner order of c. Corner 0 takes the lowest row directly, so this path needs
    // no flip.
    const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    SDL_Vertex v[4];
    for (size_t i = 0; i < 4; ++i) v[i] = SDL_Vertex{{c[i].x, ToTargetY(c[i].y)}, {k.r, k.g, k.b, k.a}, {uv[i][0], uv[i][1]}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    // Colour and alpha modulation stay on the cached texture after an earlier copy. Here the
    // vertices carry the colour, so a leftover tint would multiply into it.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(r, tex, v, 4, idx, 6);
}

} // namespace engine
