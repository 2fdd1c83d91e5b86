#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color32.h"
#include "engine/render/RenderTarget.h"

namespace engine {

enum class RenderTextureFormat { ARGB32 = 0, Default = 7 };

// An off-screen picture that cameras draw into (`Camera::targetTexture`) and that
// `Texture2D::ReadPixels` reads while it is `active`. Its pixels live in main memory, drawn on
// the CPU, so captures are identical on every machine. Pixels are created transparent black on
// first use (or by Create) and freed by Release; the depth buffer is only remembered, as
// sprites do not need one.
class RenderTexture : public NamedObject {
    struct Token {
        explicit Token() = default;
    };

public:
    // Throws std::invalid_argument for a side outside 1..Texture2D::kMaxSide.
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depth,
                                                 RenderTextureFormat format = RenderTextureFormat::ARGB32);

    RenderTexture(Token, int width, int height, int depth, RenderTextureFormat format);
    RenderTexture(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }

    // Allocates the pixels now (they would be on first use). True once they exist.
    bool Create();
    bool IsCreated() const { return !pixels_.empty(); }
    // Frees the pixels; the next use makes them again, transparent black.
    void Release();

    // The pixels, bottom row first, created when needed.
    std::span<Color32> pixels();
    // The pixels as a drawing target, created when needed.
    RenderTarget target();

    // The target of ReadPixels, GL::Clear and Graphics::DrawTexture; none means the screen.
    static std::shared_ptr<RenderTexture> active();
    // Held weakly: a render texture that is let go stops being active.
    static void SetActive(const std::shared_ptr<RenderTexture>& texture);

    // A render texture from the pool of released temporaries with this size, depth and format,
    // or a new one. Its pixels are whatever the last user left.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    // Hands a temporary back to the pool. Anything else, or a second release, is logged.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Empties the pool (tests, low memory).
    static void ClearTemporaryPool();
    static size_t temporaryPoolSize();
    bool isTemporary() const { return temporary_; }

private:
    int width_;
    int height_;
    int depth_;
    RenderTextureFormat format_;
    std::vector<Color32> pixels_;
    bool temporary_ = false;
    bool inPool_ = false;
};

} // namespace engine
