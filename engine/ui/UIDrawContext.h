#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlTextureCache;
class Texture2D;

// What a graphic draws with: the SDL renderer of the frame and the textures uploaded to it.
// Positions are world points of a screen-space canvas, that is screen pixels from the bottom
// left; the context turns them into the renderer's top-left pixels.
class UIDrawContext {
public:
    UIDrawContext(SDL_Renderer* renderer, SdlTextureCache& textures, int screenHeight);

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Texture* Texture(const std::shared_ptr<Texture2D>& texture);

    // Corners lower left, upper left, upper right, lower right.
    void FillQuad(const std::array<Vector3, 4>& corners, const Color& color);
    // `texel` is the part of the texture drawn, in texels from its bottom left.
    void DrawQuad(const std::array<Vector3, 4>& corners, SDL_Texture* texture, int textureWidth, int textureHeight,
                  const Rect& texel, const Color& color);
    // A texture stored top row first (as SDL reads it) over the quad.
    void DrawTopDownQuad(const std::array<Vector3, 4>& corners, SDL_Texture* texture, const Color& color);
    // The whole texture at whole renderer pixels (top-left origin), unscaled.
    void CopyAt(SDL_Texture* texture, int x, int y, int width, int height, const Color& color);
    // Triangles in renderer pixels (top-left origin), texture coordinates 0..1 as SDL reads them.
    void DrawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    // Clip rect in screen pixels; nullopt draws everywhere.
    void SetClip(const std::optional<Rect>& clip);
    const std::optional<Rect>& clip() const { return clip_; }

    float ToRendererY(float screenY) const { return static_cast<float>(screenHeight_) - screenY; }
    int screenHeight() const { return screenHeight_; }

private:
    SDL_Renderer* renderer_;
    SdlTextureCache& textures_;
    int screenHeight_;
    std::optional<Rect> clip_;
    bool clipSet_ = false;
};

} // namespace engine
