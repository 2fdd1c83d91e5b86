#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture2D.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The SDL textures of one SDL renderer. A Texture2D is uploaded when it is first drawn and again
// when its version moves (Apply, Reinitialize, a load); its filter mode picks SDL's scale mode.
// Rows go up as stored, bottom row first, so a texel's SDL coordinates are its own. Textures
// that no longer exist are freed by Sweep. Whoever destroys an SDL renderer calls Forget first.
class SdlTextureCache {
public:
    static SdlTextureCache& For(SDL_Renderer* renderer);
    // Frees the renderer's textures and the cache itself.
    static void Forget(SDL_Renderer* renderer);

    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The up-to-date SDL texture, with alpha blending on; nullptr when SDL refuses it (for example
    // beyond the renderer's size limit), logged once per texture version.
    SDL_Texture* Get(const std::shared_ptr<Texture2D>& texture);
    // Frees the SDL textures whose Texture2D is gone.
    void Sweep();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture2D> source;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::RGBA32;
        FilterMode filter = FilterMode::Bilinear;
        bool failed = false;
    };
    bool Upload(Entry& e, const Texture2D& t);
    SDL_Renderer* renderer_;
    std::unordered_map<const Texture2D*, Entry> entries_;
};

} // namespace engine
