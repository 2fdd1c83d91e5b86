/*
 * Opens a font file through SDL_ttf on demand and shares one FontFace per pixel size. SharedFace
 * keeps a limited number of faces and drops the one unused for longest. A font that cannot be
 * opened still yields a face, so layout goes on without drawing.
 */
#include "engine/ui/TMP_FontAsset.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/ui/FontFace.h"

namespace engine {
namespace {
constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool EnsureTtf() {
    // Runs once per process: a failed start is logged once and not tried again.
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Debug::LogError(std::string("Text cannot be drawn: SDL_ttf did not start: ") + TTF_GetError());
        return false;
    }();
    return ok;
}
} // namespace

// The base is initialised first and reads path, so moving it into path_ afterwards is in order.
TMP_FontAsset::TMP_FontAsset(std::string path) : NamedObject(std::filesystem::path(path).stem().string()), path_(std::move(path)) {}

TMP_FontAsset::~TMP_FontAsset() = default;

const std::shared_ptr<TMP_FontAsset>& TMP_FontAsset::defaultFontAsset() {
    static std::shared_ptr<TMP_FontAsset> font = [] {
        const char* env = std::getenv("MIREHOLT_FONT");
        // An empty variable counts as unset. The choice is fixed at the first call, and the file
        // is not opened here.
        return std::make_shared<TMP_FontAsset>(env && *env ? env : kDefaultFontPath);
    }();
    return font;
}

std::shared_ptr<TMP_FontAsset> TMP_FontAsset::CreateFontAsset(const std::string& path) {
    if (!EnsureTtf()) return nullptr;
    // Opened only to prove the file is usable, then closed; real sizes are opened by SharedFace.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 12);
    if (!probe) {
        Debug::LogError("Cannot open the font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_CloseFont(probe);
    return std::make_shared<TMP_FontAsset>(path);
}

std::shared_ptr<FontFace> TMP_FontAsset::SharedFace(int pixelSize) {
    pixelSize = pixelSize < 1 ? 1 : (pixelSize > 1000 ? 1000 : pixelSize);
    Kept& kept = faces_[pixelSize];
    // A growing counter serves as the clock for finding the least recently used face.
    kept.lastUse = ++uses_;
    auto& slot = kept.face;
    if (!slot) {
        TTF_Font* f = nullptr;
        if (EnsureTtf()) {
            f = TTF_OpenFont(path_.c_str(), pixelSize);
            if (f) TTF_SetFontKerning(f, 1);
        }
        if (!f && !reported_) {
            reported_ = true;
            Debug::LogError("Cannot open the font " + path_ + " (" + TTF_GetError() +
                            "); texts are laid out but not drawn. Install fonts-dejavu-core or set MIREHOLT_FONT.");
        }
        // Stored even with a null font, so a failing size is not reopened at each request while it
        // stays cached.
        slot = std::make_shared<FontFace>(f, pixelSize);
        if (faces_.size() > kMaxFaces) {
            auto oldest = faces_.begin();
            for (auto it = faces_.begin(); it != faces_.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            // slot refers into faces_, so the result is held separately before erasing. Callers
            // still holding the dropped face keep it alive.
            std::shared_ptr<FontFace> made = slot;  // the newest is never the one that goes
            faces_.erase(oldest);
            return made;
        }
    }
    return slot;
}

} // namespace engine
