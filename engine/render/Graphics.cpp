/*
 * Draws textures into the active render texture or a screen held in memory, and holds the two
 * callbacks through which a backend lends its screen. SetScreen stores them; screenTarget and
 * CaptureScreen call them afresh each time, so a resized screen needs no new registration.
 */
#include "engine/render/Graphics.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/render/PixelOps.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Built on first use, so a call during static initialisation still finds a constructed, empty
// function.
Graphics::ScreenTargetSource& TargetSource() {
    static Graphics::ScreenTargetSource s;
    return s;
}
Graphics::ScreenCapture& Capture() {
    static Graphics::ScreenCapture c;
    return c;
}

} // namespace

void Graphics::SetScreen(ScreenTargetSource target, ScreenCapture capture) {
    TargetSource() = std::move(target);
    Capture() = std::move(capture);
}

RenderTarget Graphics::screenTarget() { return TargetSource() ? TargetSource()() : RenderTarget{}; }

std::shared_ptr<Texture2D> Graphics::CaptureScreen() { return Capture() ? Capture()() : nullptr; }

void Graphics::DrawTexture(const Rect& screenRect, const Texture2D& texture, const Rect& sourceRect) {
    // Edges are rounded, not the size, so rectangles sharing an edge meet without gap or overlap:
    // 10.4 to 20.6 becomes 10 to 21, 11 pixels wide.
    const int x0 = Mathf::RoundToInt(screenRect.xMin()), x1 = Mathf::RoundToInt(screenRect.xMax());
    const int y0 = Mathf::RoundToInt(screenRect.yMin()), y1 = Mathf::RoundToInt(screenRect.yMax());
    if (x1 <= x0 || y1 <= y0) return;
    if (auto rt = RenderTexture::active()) {
        PixelOps::DrawTexture(texture, sourceRect, {rt->pixels(), rt->width(), rt->height()}, x0, y0, x1 - x0, y1 - y0,
                              BlendMode::AlphaBlend);
        return;
    }
    RenderTarget screen = screenTarget();
    if (!screen.inMemory()) {
        Debug::LogWarning("Graphics.DrawTexture: no render texture is active and the screen is not in memory", &texture);
        return;
    }
    // SDL queues draw calls; they must reach memory before the pixels are read, or they would
    // later land on top of this texture.
    if (screen.renderer) SDL_RenderFlush(screen.renderer);
    // The screen lies top row first: draw into a bottom-first copy and put it back.
    const size_t w = static_cast<size_t>(screen.width), h = static_cast<size_t>(screen.height);
    std::vector<Color32> copy(w * h);
    for (size_t y = 0; y < h; ++y)
        std::memcpy(&copy[(h - 1 - y) * w], screen.top + static_cast<ptrdiff_t>(y) * screen.pitch, w * 4);
    PixelOps::DrawTexture(texture, sourceRect, {copy, screen.width, screen.height}, x0, y0, x1 - x0, y1 - y0,
                          BlendMode::AlphaBlend);
    for (size_t y = 0; y < h; ++y)
        std::memcpy(screen.top + static_cast<ptrdiff_t>(y) * screen.pitch, &copy[(h - 1 - y) * w], w * 4);
}

} // namespace engine
