#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteQuad.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlTextureCache;
class Texture2D;

// What a graphic draws with. Positions are world points of a screen-space canvas, that is screen
// pixels from the bottom left. A screen in memory is drawn on the CPU by the sprite rasterizer
// (queued quads, flushed when the clip changes and at the end), so that headless frames come
// out the same everywhere; a screen on the GPU is drawn through its SDL renderer.
class UIDrawContext {
public:
    UIDrawContext(const RenderTarget& target, SdlTextureCache& textures);
    ~UIDrawContext();
    UIDrawContext(const UIDrawContext&) = delete;
    UIDrawContext& operator=(const UIDrawContext&) = delete;

    // Corners lower left, upper left, upper right, lower right.
    void FillQuad(const std::array<Vector3, 4>& corners, const Color& color);
    // `texel` is the part of the texture drawn, in texels from its bottom left; the texture must
    // live until the context is flushed.
    void DrawQuad(const std::array<Vector3, 4>& corners, const std::shared_ptr<Texture2D>& texture, const Rect& texel,
                  const Color& color);
    // Clip rect in screen pixels; nullopt draws everywhere.
    void SetClip(const std::optional<Rect>& clip);
    const std::optional<Rect>& clip() const { return clip_; }
    // Draws what is queued.
    void Flush();

    // On the CPU a tint costs more per pixel than a texture already in its colours, so graphics
    // that can (texts) bring their colours baked in and draw untinted.
    bool prefersBakedColours() const { return target_.inMemory(); }
    int screenHeight() const { return target_.height; }
    float ToTargetY(float screenY) const { return static_cast<float>(target_.height) - screenY; }

private:
    void Queue(const std::array<Vector3, 4>& corners, const std::shared_ptr<Texture2D>* texture, const Rect& texel,
               const Color& color);
    TargetRect ClipRect() const;

    RenderTarget target_;
    SdlTextureCache& textures_;
    std::optional<Rect> clip_;
    bool clipSet_ = false;
    std::vector<SpriteQuad> queued_;
    std::vector<TexelSource> sources_;  // queued_[i]'s is sources_[i]
};

} // namespace engine
