#include "engine/ui/UIDrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Color32.h"
#include "engine/render/SdlTextureCache.h"

namespace engine {
namespace {
bool AxisAligned(const std::array<Vector3, 4>& c) {
    return c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y;
}
} // namespace

UIDrawContext::UIDrawContext(SDL_Renderer* renderer, SdlTextureCache& textures, int screenHeight)
    : renderer_(renderer), textures_(textures), screenHeight_(screenHeight) {}

SDL_Texture* UIDrawContext::Texture(const std::shared_ptr<Texture2D>& texture) { return textures_.Get(texture); }

void UIDrawContext::SetClip(const std::optional<Rect>& clip) {
    if (clipSet_ && clip.has_value() == clip_.has_value() && (!clip || *clip == *clip_)) return;
    clipSet_ = true;
    clip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    int x0 = static_cast<int>(std::lround(clip->xMin())), x1 = static_cast<int>(std::lround(clip->xMax()));
    int y0 = static_cast<int>(std::lround(ToRendererY(clip->yMax()))), y1 = static_cast<int>(std::lround(ToRendererY(clip->yMin())));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void UIDrawContext::FillQuad(const std::array<Vector3, 4>& c, const Color& color) {
    Color32 k(color);
    if (k.a == 0) return;
    if (AxisAligned(c)) {
        float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
        float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
        SDL_FRect r{x0, ToRendererY(y1), x1 - x0, y1 - y0};
        // Opaque fills need no blending, which is much faster in the software renderer.
        SDL_SetRenderDrawBlendMode(renderer_, k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    std::vector<SDL_Vertex> v(4);
    for (size_t i = 0; i < 4; ++i) {
        v[i].position = {c[i].x, ToRendererY(c[i].y)};
        v[i].color = {k.r, k.g, k.b, k.a};
        v[i].tex_coord = {0, 0};
    }
    DrawGeometry(nullptr, v, {0, 1, 2, 0, 2, 3});
}

void UIDrawContext::DrawQuad(const std::array<Vector3, 4>& c, SDL_Texture* tex, int tw, int th, const Rect& texel,
                             const Color& color) {
    Color32 k(color);
    if (k.a == 0 || !tex || tw <= 0 || th <= 0) return;
    if (AxisAligned(c)) {
        float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
        float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
        SDL_FRect dst{x0, ToRendererY(y1), x1 - x0, y1 - y0};
        SDL_Rect src{static_cast<int>(std::lround(texel.x)), static_cast<int>(std::lround(texel.y)),
                     static_cast<int>(std::lround(texel.width)), static_cast<int>(std::lround(texel.height))};
        // Texture rows go up from the bottom; the renderer's go down.
        int flip = 0;
        if (c[1].y > c[0].y) flip |= SDL_FLIP_VERTICAL;
        if (c[3].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
        SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(tex, k.a);
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    float u0 = texel.x / static_cast<float>(tw), u1 = (texel.x + texel.width) / static_cast<float>(tw);
    float v0 = texel.y / static_cast<float>(th), v1 = (texel.y + texel.height) / static_cast<float>(th);
    const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    std::vector<SDL_Vertex> v(4);
    for (size_t i = 0; i < 4; ++i) {
        v[i].position = {c[i].x, ToRendererY(c[i].y)};
        v[i].color = {k.r, k.g, k.b, k.a};
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    DrawGeometry(tex, v, {0, 1, 2, 0, 2, 3});
}

void UIDrawContext::DrawTopDownQuad(const std::array<Vector3, 4>& c, SDL_Texture* tex, const Color& color) {
    Color32 k(color);
    if (k.a == 0 || !tex) return;
    if (AxisAligned(c) && c[1].y > c[0].y && c[3].x > c[0].x) {
        SDL_FRect dst{c[0].x, ToRendererY(c[1].y), c[3].x - c[0].x, c[1].y - c[0].y};
        SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(tex, k.a);
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        return;
    }
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    std::vector<SDL_Vertex> v(4);
    for (size_t i = 0; i < 4; ++i) {
        v[i].position = {c[i].x, ToRendererY(c[i].y)};
        v[i].color = {k.r, k.g, k.b, k.a};
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    DrawGeometry(tex, v, {0, 1, 2, 0, 2, 3});
}

void UIDrawContext::CopyAt(SDL_Texture* tex, int x, int y, int width, int height, const Color& color) {
    Color32 k(color);
    if (k.a == 0 || !tex) return;
    SDL_Rect dst{x, y, width, height};
    SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(tex, k.a);
    SDL_RenderCopy(renderer_, tex, nullptr, &dst);
}

void UIDrawContext::DrawGeometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    if (v.empty()) return;
    // Vertex colours carry the tint here.
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), idx.empty() ? nullptr : idx.data(),
                       static_cast<int>(idx.size()));
}

} // namespace engine
