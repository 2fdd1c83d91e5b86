#pragma once
#include <functional>
#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Immediate drawing into the active render texture, and the engine's way to the screen.
class Graphics {
public:
    // Draws the part `sourceRect` of the texture (normalised: (0, 0, 1, 1) is all of it) stretched
    // over `screenRect`, in pixels of the active render texture from its bottom left, so that a
    // rectangle over the whole target reads back upright. Sampled by the texture's filter and
    // wrap modes and blended source-over on the CPU (PixelOps), so that picture analysis gives
    // the same numbers on every machine. The rectangle's edges are rounded to whole pixels.
    // Without an active render texture it draws into the screen when that is in memory, and
    // otherwise logs a warning and draws nothing.
    static void DrawTexture(const Rect& screenRect, const Texture2D& texture, const Rect& sourceRect);
    static void DrawTexture(const Rect& screenRect, const Texture2D& texture) {
        DrawTexture(screenRect, texture, Rect(0, 0, 1, 1));
    }

    // The backend tells where the screen is drawn and how to read it back (bottom row first).
    using ScreenTargetSource = std::function<RenderTarget()>;
    using ScreenCapture = std::function<std::shared_ptr<Texture2D>()>;
    static void SetScreen(ScreenTargetSource target, ScreenCapture capture);
    // An invalid target when no backend said.
    static RenderTarget screenTarget();
    // The screen as drawn so far; none when no backend said.
    static std::shared_ptr<Texture2D> CaptureScreen();
};

} // namespace engine
