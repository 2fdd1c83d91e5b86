/*
 * Overwrites the whole active render texture, or the screen when none is active, with one colour,
 * without blending.
 */
#include "engine/render/GL.h"

#include "engine/core/Debug.h"
#include "engine/math/Color32.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

void GL::Clear(bool /*clearDepth*/, bool clearColor, const Color& backgroundColor, float /*depth*/) {
    if (!clearColor) return;
    RenderTarget target;
    if (auto rt = RenderTexture::active()) target = rt->target();
    else target = Graphics::screenTarget();
    // Without an active render texture, the target stays invalid until a backend has called
    // Graphics::SetScreen.
    if (!target.valid()) {
        Debug::LogWarning("GL.Clear: there is no render texture or screen to clear");
        return;
    }
    SpriteBatch::Fill(target, target.bounds(), Color32(backgroundColor));
}

} // namespace engine
