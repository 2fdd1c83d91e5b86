/*
 * Holds pictures whose pixels are allocated late: pixels() and target() both call Create first,
 * and Release goes back to having none. Two pieces of state are shared by the whole process, the
 * weakly held active texture and the pool that GetTemporary takes from and ReleaseTemporary adds
 * to. inPool_ mirrors membership of that pool, so every path that adds or removes an entry must
 * set it.
 */
#include "engine/render/RenderTexture.h"
#include "engine/core/StaticReset.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

std::weak_ptr<RenderTexture> g_active;

// Released temporaries, oldest first; the pool keeps at most this many bytes of pixels.
constexpr size_t kPoolBytes = 128u * 1024u * 1024u;
// Allocated on first use and never freed, so it stays usable whatever the order of static
// initialisation and destruction.
std::vector<std::shared_ptr<RenderTexture>>& Pool() {
    static auto* p = new std::vector<std::shared_ptr<RenderTexture>>();
    return *p;
}

// Counted from the size, whether or not the pixels are allocated: 1920 x 1080 counts as 8294400
// bytes.
size_t BytesOf(const RenderTexture& t) { return static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4; }

} // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depth, RenderTextureFormat format) {
    if (width < 1 || height < 1 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
        throw std::invalid_argument("RenderTexture size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is outside 1.." + std::to_string(Texture2D::kMaxSide));
    return std::make_shared<RenderTexture>(Token{}, width, height, depth, format);
}

RenderTexture::RenderTexture(Token, int width, int height, int depth, RenderTextureFormat format)
    : width_(width), height_(height), depth_(depth), format_(format) {}

bool RenderTexture::Create() {
    if (pixels_.empty()) pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(0, 0, 0, 0));
    return true;
}

void RenderTexture::Release() {
    pixels_.clear();
    // clear alone would keep the memory as spare capacity.
    pixels_.shrink_to_fit();
}

std::span<Color32> RenderTexture::pixels() {
    Create();
    return pixels_;
}

RenderTarget RenderTexture::target() {
    Create();
    RenderTarget t;
    t.width = width_;
    t.height = height_;
    // Kept bottom row first, so the top row is the last one in memory.
    t.top = reinterpret_cast<uint8_t*>(pixels_.data() + static_cast<size_t>(height_ - 1) * static_cast<size_t>(width_));
    // With 4 x 3 pixels, `top` is at pixel 8 and each step of -16 bytes leads on to pixels 4 and
    // 0. Release invalidates the pointer.
    t.pitch = -static_cast<ptrdiff_t>(width_) * 4;
    return t;
}

std::shared_ptr<RenderTexture> RenderTexture::active() { return g_active.lock(); }

void RenderTexture::SetActive(const std::shared_ptr<RenderTexture>& texture) { g_active = texture; }

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
    auto& pool = Pool();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        RenderTexture& t = **it;
        if (t.width_ == width && t.height_ == height && t.depth_ == depth && t.format_ == format) {
            // Copied before the erase, which destroys the pool's own pointer to it.
            auto found = *it;
            pool.erase(it);
            found->inPool_ = false;
            return found;
        }
    }
    auto t = Create(width, height, depth, format);
    t->temporary_ = true;
    return t;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    if (!texture->temporary_) {
        Debug::LogError("RenderTexture.ReleaseTemporary: this render texture was not made by GetTemporary",
                        texture.get());
        return;
    }
    if (texture->inPool_) {
        Debug::LogError("RenderTexture.ReleaseTemporary: released twice", texture.get());
        return;
    }
    auto& pool = Pool();
    texture->inPool_ = true;
    pool.push_back(texture);
    size_t bytes = 0;
    for (auto& t : pool) bytes += BytesOf(*t);
    // Drops the oldest first. Sixteen 1920 x 1080 textures come to 132710400 bytes and fit; a
    // seventeenth pushes the first out. The newest stays even if it exceeds the limit alone.
    while (bytes > kPoolBytes && pool.size() > 1) {
        bytes -= BytesOf(*pool.front());
        // A caller may still hold the dropped texture, and with the flag left set its next release
        // would be reported as a second one.
        pool.front()->inPool_ = false;
        pool.erase(pool.begin());
    }
}

void RenderTexture::ClearTemporaryPool() {
    for (auto& t : Pool()) t->inPool_ = false;
    Pool().clear();
}

size_t RenderTexture::temporaryPoolSize() { return Pool().size(); }

} // namespace engine

// The constant exists for its initialiser, which registers the handler during static
// initialisation.
[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register([] {
    engine::RenderTexture::SetActive(nullptr);
    engine::RenderTexture::ClearTemporaryPool();
});
