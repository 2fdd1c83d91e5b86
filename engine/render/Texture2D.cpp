/*
 * Keeps a texture's pixels in memory as one tightly packed byte array in one of three formats, and
 * converts to and from Color32 at its edges. Create and Reinitialize check the size and zero the
 * bytes; the pixel methods then rely on data_ holding exactly width × height × bytes per pixel.
 * Whole-image writes demand an exact length, single-pixel writes ignore positions outside, and
 * ReadPixels clips. Replacing the storage raises version_, whereas the pixel writers change bytes
 * and leave it as it is.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// The RGBA32 paths copy whole runs of Color32 with memcpy, which is right only while the struct
// has no padding.
static_assert(sizeof(Color32) == 4, "Color32 must be four packed bytes");

namespace {

size_t ByteCount(int width, int height, TextureFormat format) {
    // Each factor is widened before multiplying, so the product is not computed in int, where a
    // large texture could overflow.
    return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel(format));
}

// Expects size of at least 1, as the remainder by zero is undefined. Any mode but Clamp repeats.
int Wrap(int v, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp)
        return v < 0 ? 0 : (v >= size ? size - 1 : v);
    int m = v % size;
    // C++ remainders take the dividend's sign: for size 4, v = -1 gives -1, and adding 4 lands on
    // texel 3.
    return m < 0 ? m + size : m;
}

} // namespace

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format) {
    // A bad size throws here, since there is no texture to return; Reinitialize logs and returns
    // false instead.
    if (!ValidSize(width, height))
        throw std::invalid_argument("Texture2D size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is outside 1.." + std::to_string(kMaxSide));
    return std::make_shared<Texture2D>(Token{}, width, height, format);
}

Texture2D::Texture2D(Token, int width, int height, TextureFormat format)
    : width_(width), height_(height), format_(format), data_(ByteCount(width, height, format), 0) {}

bool Texture2D::ValidSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
}

bool Texture2D::Reinitialize(int width, int height) { return Reinitialize(width, height, format_); }

bool Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    // Checked before anything is assigned, so a refused call leaves the old size, format and
    // pixels intact.
    if (!ValidSize(width, height)) {
        Debug::LogError("Texture2D.Reinitialize: size " + std::to_string(width) + " x " + std::to_string(height) +
                            " is outside 1.." + std::to_string(kMaxSide),
                        this);
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    // The old pixels are dropped, not rescaled. Zero bytes read as transparent black, or as opaque
    // black in RGB24, which has no alpha.
    data_.assign(ByteCount(width, height, format), 0);
    ++version_;
    return true;
}

// Takes over the buffer without checking it and keeps format_: the caller must pass bytes already
// in that format, exactly as many as the new size needs.
void Texture2D::Adopt(int width, int height, std::vector<uint8_t>&& data) {
    width_ = width;
    height_ = height;
    data_ = std::move(data);
    ++version_;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    std::vector<Color32> out(count);
    const uint8_t* src = data_.data();
    switch (format_) {
    case TextureFormat::RGBA32:
        std::memcpy(out.data(), src, count * 4);
        break;
    case TextureFormat::BGRA32:
        for (size_t i = 0; i < count; ++i, src += 4)
            out[i] = {src[2], src[1], src[0], src[3]};
        break;
    case TextureFormat::RGB24:
        for (size_t i = 0; i < count; ++i, src += 3)
            out[i] = {src[0], src[1], src[2], 255};
        break;
    }
    return out;
}

// In RGB24 the alpha is dropped, so a colour written with alpha 128 reads back with 255.
void Texture2D::SetPixels32(std::span<const Color32> colors) {
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (colors.size() != count) {
        Debug::LogError("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours given for " +
                            std::to_string(width_) + " x " + std::to_string(height_) + " pixels",
                        this);
        return;
    }
    uint8_t* dst = data_.data();
    switch (format_) {
    case TextureFormat::RGBA32:
        std::memcpy(dst, colors.data(), count * 4);
        break;
    case TextureFormat::BGRA32:
        for (const Color32& c : colors) {
            dst[0] = c.b, dst[1] = c.g, dst[2] = c.r, dst[3] = c.a;
            dst += 4;
        }
        break;
    case TextureFormat::RGB24:
        for (const Color32& c : colors) {
            dst[0] = c.r, dst[1] = c.g, dst[2] = c.b;
            dst += 3;
        }
        break;
    }
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // Each axis is wrapped by itself before the offset is taken, so every x and y is readable: x =
    // width gives the last column when clamped and column 0 when repeated.
    const uint8_t* p = data_.data() + Offset(Wrap(x, width_, wrapMode_), Wrap(y, height_, wrapMode_));
    switch (format_) {
    case TextureFormat::RGBA32: return {p[0], p[1], p[2], p[3]};
    case TextureFormat::BGRA32: return {p[2], p[1], p[0], p[3]};
    case TextureFormat::RGB24: return {p[0], p[1], p[2], 255};
    }
    return {};
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    // Unlike reading, writing does not wrap: a position outside is skipped silently.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint8_t* p = data_.data() + Offset(x, y);
    switch (format_) {
    case TextureFormat::RGBA32: p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a; break;
    case TextureFormat::BGRA32: p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a; break;
    case TextureFormat::RGB24: p[0] = c.r, p[1] = c.g, p[2] = c.b; break;
    }
}

// The bytes are copied as they are, so they must already be in this texture's format and row
// order; only their number is checked.
bool Texture2D::LoadRawTextureData(std::span<const uint8_t> bytes) {
    if (bytes.size() != data_.size()) {
        Debug::LogError("Texture2D.LoadRawTextureData: " + std::to_string(bytes.size()) + " bytes given, " +
                            std::to_string(data_.size()) + " needed",
                        this);
        return false;
    }
    std::memcpy(data_.data(), bytes.data(), bytes.size());
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool /*recalculateMipMaps*/) {
    // The source, bottom row first, from the active render texture or a capture of the screen.
    std::span<const Color32> src;
    int sw = 0, sh = 0;
    std::shared_ptr<Texture2D> screen;
    // Declared outside the branch because `src` merely views these pixels and is read after the
    // branch ends.
    std::vector<Color32> screenPixels;
    if (auto rt = RenderTexture::active()) {
        src = rt->pixels();
        sw = rt->width();
        sh = rt->height();
    } else if ((screen = Graphics::CaptureScreen())) {
        // Converting the capture first gives the copy loop below a single source layout, whatever
        // format the screen came in.
        screenPixels = screen->GetPixels32();
        src = screenPixels;
        sw = screen->width();
        sh = screen->height();
    } else {
        Debug::LogError("Texture2D.ReadPixels: there is no active render texture and no screen to read", this);
        return;
    }
    // The casts cut towards zero: 2.9 becomes 2 and -0.5 becomes 0.
    int x = static_cast<int>(source.x), y = static_cast<int>(source.y);
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    // Clip against the source, then against this texture, moving the destination along.
    const int x0 = std::max({x, 0, x + (0 - destX)}), y0 = std::max({y, 0, y + (0 - destY)});
    const int x1 = std::min({x + w, sw, x + (width_ - destX)}), y1 = std::min({y + h, sh, y + (height_ - destY)});
    // Clipping is reported but does not stop the call: the part that fits is still copied.
    if (x0 != x || y0 != y || x1 != x + w || y1 != y + h)
        Debug::LogError("Texture2D.ReadPixels: reading pixels outside the source or writing outside the texture", this);
    // Must come before `run`, since a negative width cast to size_t would become a huge count.
    if (x0 >= x1 || y0 >= y1) return;
    const int dx = destX + (x0 - x), dy = destY + (y0 - y);
    const size_t run = static_cast<size_t>(x1 - x0);
    const int bpp = BytesPerPixel(format_);
    for (int row = y0; row < y1; ++row) {
        // Source rows are `sw` pixels apart however few are copied, while Offset finds the row in
        // this texture. Both go up together, so the image is not flipped.
        const Color32* in = src.data() + static_cast<size_t>(row) * static_cast<size_t>(sw) + static_cast<size_t>(x0);
        uint8_t* out = data_.data() + Offset(dx, dy + (row - y0));
        switch (format_) {
        case TextureFormat::RGBA32:
            std::memcpy(out, in, run * 4);
            break;
        case TextureFormat::BGRA32:
            for (size_t i = 0; i < run; ++i, out += bpp) out[0] = in[i].b, out[1] = in[i].g, out[2] = in[i].r, out[3] = in[i].a;
            break;
        case TextureFormat::RGB24:
            for (size_t i = 0; i < run; ++i, out += bpp) out[0] = in[i].r, out[1] = in[i].g, out[2] = in[i].b;
            break;
        }
    }
}

} // namespace engine
