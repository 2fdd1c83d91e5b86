/*
 * Pairs each Texture2D with an SDL texture, per SDL renderer, and brings it up to date when it is
 * asked for. For finds or makes the renderer's cache; Get checks the entry's identity, version and
 * filter in that order and calls Upload when pixels are due. Entries watch their Texture2D through
 * a weak_ptr, so the cache keeps none alive.
 */
#include "engine/render/SdlTextureCache.h"

#include <SDL.h>

#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {

std::unordered_map<SDL_Renderer*, std::unique_ptr<SdlTextureCache>>& Caches() {
    // The map is never deleted, so static teardown makes no SDL_DestroyTexture calls after SDL may
    // have shut down.
    static auto* m = new std::unordered_map<SDL_Renderer*, std::unique_ptr<SdlTextureCache>>();
    return *m;
}

Uint32 SdlFormat(TextureFormat f) {
    switch (f) {
    case TextureFormat::RGBA32: return SDL_PIXELFORMAT_RGBA32;
    case TextureFormat::BGRA32: return SDL_PIXELFORMAT_BGRA32;
    case TextureFormat::RGB24: return SDL_PIXELFORMAT_RGB24;
    }
    return SDL_PIXELFORMAT_RGBA32;
}

} // namespace

SdlTextureCache& SdlTextureCache::For(SDL_Renderer* renderer) {
    auto& slot = Caches()[renderer];
    // The map holds pointers, so a returned reference survives later insertions and ends only with
    // Forget.
    if (!slot) slot = std::make_unique<SdlTextureCache>(renderer);
    return *slot;
}

void SdlTextureCache::Forget(SDL_Renderer* renderer) { Caches().erase(renderer); }

SdlTextureCache::~SdlTextureCache() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

bool SdlTextureCache::Upload(Entry& e, const Texture2D& t) {
    // An SDL texture's size and format are fixed when it is made, so a change of either needs a
    // new one; otherwise the pixels are replaced in place.
    if (e.texture && (e.width != t.width() || e.height != t.height() || e.format != t.format())) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        e.texture = SDL_CreateTexture(renderer_, SdlFormat(t.format()), SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
        if (!e.texture) {
            Debug::LogError("Cannot make an SDL texture of " + std::to_string(t.width()) + " x " +
                                std::to_string(t.height()) + ": " + SDL_GetError(),
                            &t);
            return false;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        e.width = t.width();
        e.height = t.height();
        e.format = t.format();
        e.filter = t.filterMode();
        SDL_SetTextureScaleMode(e.texture, e.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    // Bytes from one row to the next, with no padding: 100 texels at 4 bytes each give 400.
    const int pitch = t.width() * BytesPerPixel(t.format());
    if (SDL_UpdateTexture(e.texture, nullptr, t.GetRawTextureData().data(), pitch) != 0) {
        Debug::LogError(std::string("Cannot upload a texture: ") + SDL_GetError(), &t);
        return false;
    }
    return true;
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return nullptr;
    const Texture2D* key = texture.get();
    Entry& e = entries_[key];
    // An empty or expired weak_ptr locks to null, which cannot equal the non-null texture, so both
    // cases start the entry afresh.
    if (e.source.lock() != texture) {
        // A new texture, or a new one at the address of a freed one.
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = Entry{};
        e.source = texture;
        e.version = texture->version() + 1;  // forces the first upload
    }
    if (e.version != texture->version() || !e.texture) {
        // After a failed creation the SDL texture stays null, so without this test each draw would
        // try, and log, again. A new version gets a new attempt.
        if (e.failed && e.version == texture->version()) return nullptr;
        e.version = texture->version();
        e.failed = !Upload(e, *texture);
        if (e.failed) return nullptr;
    }
    if (e.filter != texture->filterMode()) {
        e.filter = texture->filterMode();
        SDL_SetTextureScaleMode(e.texture, e.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    return e.texture;
}

void SdlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
