#pragma once
#include "engine/math/Color.h"

namespace engine {

// Low-level calls on the active render texture (or the screen when none is active).
class GL {
public:
    // With clearColor, sets every pixel of the target to the colour, alpha included. There is no
    // depth buffer, so clearDepth and depth change nothing.
    static void Clear(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth = 1.0f);
    // Graphics::DrawTexture always works in the target's pixels; these keep callers' shape.
    static void PushMatrix() {}
    static void PopMatrix() {}
    static void LoadPixelMatrix() {}
};

} // namespace engine
