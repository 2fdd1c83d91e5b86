/*
 * Turns PNG and JPEG bytes into bottom-first pixels and back, using libpng and TurboJPEG. A decode
 * recognises the type by its leading bytes, reads the size from the header, checks it against the
 * limits, and only then asks the caller's allocate callback for a buffer that the library fills
 * directly. Callers publish the result after success, so a failure leaves no half-decoded picture
 * behind. Encoding hands the texture's own rows to the library, with PNG output growing in a
 * vector through callbacks and JPEG output copied from a library buffer.
 */
#include "engine/render/ImageConversion.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Goes by content, not by file name. Each length test comes before the bytes are touched, so empty
// or very short input ends as Unknown.
ImageFileType Sniff(std::span<const uint8_t> b) {
    if (b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0)
        return ImageFileType::Png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return ImageFileType::Jpeg;
    return ImageFileType::Unknown;
}

// Widening each byte before the shift keeps a first byte of 0x80 or more out of an int's sign bit.
// The bytes 00 00 0A 00 give 2560.
uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The PNG format puts IHDR first, at a fixed place, so the size is known from 24 bytes
// without handing the file to libpng.
bool ReadPngHeader(std::span<const uint8_t> b, ImageInfo& info, std::string& error) {
    // 24 bytes are the 8 of the signature, 4 of chunk length, 4 of chunk type, then 4 each for
    // width and height.
    if (b.size() < 24) {
        error = "PNG: truncated header";
        return false;
    }
    if (ReadBigEndian32(b.data() + 8) != 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
        error = "PNG: the first chunk is not a valid IHDR";
        return false;
    }
    const uint32_t w = ReadBigEndian32(b.data() + 16), h = ReadBigEndian32(b.data() + 20);
    // The upper bound is the largest int, so the casts below cannot turn negative and slip under
    // the limits check.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) {
        error = "PNG: invalid size " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    info = {ImageFileType::Png, static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// Owns a TurboJPEG handle so that each early return releases it. It may hold null after a failed
// init, which is why callers test h first; copying is deleted because two owners would destroy the
// handle twice.
struct TjHandle {
    tjhandle h;
    explicit TjHandle(tjhandle handle) : h(handle) {}
    ~TjHandle() {
        if (h)
            tjDestroy(h);
    }
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
};

std::string TjError(tjhandle h) { return std::string("JPEG: ") + tjGetErrorStr2(h); }

bool ReadJpegHeader(tjhandle h, std::span<const uint8_t> b, ImageInfo& info, std::string& error) {
    int w = 0, ht = 0, subsamp = 0, colorspace = 0;
    // unsigned long has 32 bits on some platforms, so the length is compared before the cast could
    // cut it short.
    if (b.size() > std::numeric_limits<unsigned long>::max() ||
        tjDecompressHeader3(h, b.data(), static_cast<unsigned long>(b.size()), &w, &ht, &subsamp, &colorspace) != 0) {
        error = TjError(h);
        return false;
    }
    if (w <= 0 || ht <= 0) {
        error = "JPEG: the header declares no picture (truncated?)";
        return false;
    }
    info = {ImageFileType::Jpeg, w, ht};
    return true;
}

bool WithinLimits(const ImageInfo& info, const ImageLimits& limits, std::string& error) {
    // Multiplied in 64 bits, since two permitted sides can overflow an int. Both limits matter:
    // with the defaults, 16384 x 16384 passes the side test but its 268435456 pixels exceed
    // 67108864.
    const int64_t pixels = int64_t(info.width) * int64_t(info.height);
    if (info.width > limits.maxSide || info.height > limits.maxSide || pixels > limits.maxPixels) {
        error = "picture of " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                " exceeds the limit of " + std::to_string(limits.maxSide) + " per side and " +
                std::to_string(limits.maxPixels) + " pixels";
        return false;
    }
    return true;
}

// Decodes straight into `pixels` (info.width × info.height × 4 bytes, bottom row first),
// in RGBA or BGRA byte order.
bool DecodePng(std::span<const uint8_t> b, const ImageInfo& info, bool bgra, uint8_t* pixels, std::string& error) {
    // libpng's simplified reader expects a zeroed struct with the version set before the first
    // call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, b.data(), b.size())) {
        error = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The buffer was sized from ReadPngHeader's numbers, so if libpng saw a larger picture it
    // would write past the end.
    if (image.width != uint32_t(info.width) || image.height != uint32_t(info.height)) {
        error = "PNG: header size changed while reading";
        png_image_free(&image);
        return false;
    }
    image.format = bgra ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA;
    // A negative stride makes libpng store the file's top row last in memory, while the pointer
    // still names the buffer's start. A width of 2560 gives -10240.
    const png_int_32 stride = -static_cast<png_int_32>(info.width) * 4;
    if (!png_image_finish_read(&image, nullptr, pixels, stride, nullptr)) {
        error = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

// The pitch of 0 means tightly packed rows, matching the buffer allocate returns. The scan limit
// stops a small progressive file with a huge number of scans from taking excessive time.
bool DecodeJpeg(tjhandle h, std::span<const uint8_t> b, const ImageInfo& info, bool bgra, uint8_t* pixels,
                std::string& error) {
    // Warnings (a truncated scan, corrupt data) count as failures: the picture is incomplete.
    if (tjDecompress2(h, b.data(), static_cast<unsigned long>(b.size()), pixels, info.width, 0, info.height,
                      bgra ? TJPF_BGRA : TJPF_RGBA, TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS) != 0) {
        error = TjError(h);
        return false;
    }
    return true;
}

// Header, limits, then `allocate(width, height)` for a buffer of width × height × 4 bytes, then
// the picture into it. Nothing is allocated for a file that fails the header or the limits.
template <class Allocate>
bool DecodeUnguarded(std::span<const uint8_t> bytes, const ImageLimits& limits, bool bgra, Allocate& allocate,
                     std::string& error) {
    ImageInfo info;
    switch (Sniff(bytes)) {
    case ImageFileType::Png: {
        if (!ReadPngHeader(bytes, info, error) || !WithinLimits(info, limits, error))
            return false;
        // The allocate call is an argument, so it runs before DecodePng starts but after both
        // checks above have passed. Moving it earlier would let a header alone demand the memory.
        return DecodePng(bytes, info, bgra, allocate(info.width, info.height), error);
    }
    case ImageFileType::Jpeg: {
        TjHandle h(tjInitDecompress());
        if (!h.h) {
            error = std::string("JPEG: ") + tjGetErrorStr2(nullptr);
            return false;
        }
        if (!ReadJpegHeader(h.h, bytes, info, error) || !WithinLimits(info, limits, error))
            return false;
        return DecodeJpeg(h.h, bytes, info, bgra, allocate(info.width, info.height), error);
    }
    case ImageFileType::Unknown:
        break;
    }
    error = "not a PNG or JPEG file";
    return false;
}

template <class Allocate>
bool Decode(std::span<const uint8_t> bytes, const ImageLimits& limits, bool bgra, Allocate&& allocate,
            std::string& error) {
    // Buffers are allocated inside the callback, so running out of memory there surfaces here and
    // becomes an ordinary error for the caller.
    try {
        return DecodeUnguarded(bytes, limits, bgra, allocate, error);
    } catch (const std::bad_alloc&) {
        error = "out of memory for the picture";
        return false;
    }
}

// libpng reports errors by longjmp: the frame that calls setjmp holds nothing with a destructor,
// and messages go into this plain buffer.
struct PngMessage {
    char text[256];
};

// libpng requires that an error handler does not return. The text is copied first, cut to 255
// characters if longer, because the jump abandons the frames that raised it.
void OnPngError(png_structp png, png_const_charp message) {
    auto* m = static_cast<PngMessage*>(png_get_error_ptr(png));
    std::snprintf(m->text, sizeof m->text, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct PngSink {
    std::vector<uint8_t>* out;
};

// An exception must not pass through libpng's C frames, so it is caught here. png_error is called
// after the catch block has ended, because jumping out of a handler would skip the exception's
// clean-up.
void OnPngWrite(png_structp png, png_bytep data, size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        sink->out->insert(sink->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored)
        png_error(png, "out of memory");
}

// The sink is memory, so there is nothing to flush. It still has to be supplied: given null,
// libpng falls back to its own flush, which takes the sink pointer for a FILE.
void OnPngFlush(png_structp) {}

// zlib level 3 over the Up filter: flat colour blocks make repeated rows, which Up turns into
// zero runs. On a 2560 x 1920 board this takes about 32 ms for 130 KiB; libpng's adaptive
// filtering at the default level 6 takes 215 ms for 66 KiB, too slow for an export in one frame.
constexpr int kPngCompressionLevel = 3;
constexpr int kPngFilters = PNG_FILTER_UP;

// Returns false with the reason in message. The message buffer is registered at creation, so
// OnPngError can fill it from the first libpng call onwards.
bool WritePng(const png_bytep* rows, int width, int height, int colorType, bool bgr, PngSink* sink,
              PngMessage* message) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, OnPngError, OnPngWarning);
    if (!png) {
        std::snprintf(message->text, sizeof message->text, "cannot create the writer");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(message->text, sizeof message->text, "cannot create the writer");
        return false;
    }
    // setjmp returns 0 at first; an error in a later libpng call returns here a second time with a
    // nonzero value, and both structs are freed. png and info are set before this point and not
    // reassigned in between, so their values remain reliable after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, OnPngWrite, OnPngFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kPngCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilters);
    png_write_info(png, info);
    // PNG files store red first, so for BGRA textures libpng swaps the channels as it writes. Such
    // transformations belong after png_write_info and before the rows.
    if (bgr)
        png_set_bgr(png);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// Applies no limits, so it can report the size of a picture that a decode would refuse.
bool ImageConversion::ReadImageInfo(std::span<const uint8_t> bytes, ImageInfo& info, std::string& error) {
    switch (Sniff(bytes)) {
    case ImageFileType::Png:
        return ReadPngHeader(bytes, info, error);
    case ImageFileType::Jpeg: {
        TjHandle h(tjInitDecompress());
        if (!h.h) {
            error = std::string("JPEG: ") + tjGetErrorStr2(nullptr);
            return false;
        }
        return ReadJpegHeader(h.h, bytes, info, error);
    }
    case ImageFileType::Unknown:
        break;
    }
    error = "not a PNG or JPEG file";
    return false;
}

// Decodes into a local result and moves it out at the end, so a decode that fails midway cannot
// leave partial pixels in out.
bool ImageConversion::DecodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits, DecodedImage& out,
                                  std::string& error) {
    out = {};
    DecodedImage result;
    auto allocate = [&](int w, int h) {
        result.width = w;
        result.height = h;
        result.pixels.resize(size_t(w) * size_t(h));
        // Depends on Color32 being exactly four bytes in red, green, blue, alpha order, which is
        // what the decoder writes with bgra false.
        return reinterpret_cast<uint8_t*>(result.pixels.data());
    };
    if (!Decode(bytes, limits, false, allocate, error))
        return false;
    out = std::move(result);
    return true;
}

bool ImageConversion::LoadImage(Texture2D& texture, std::span<const uint8_t> bytes) {
    std::string error;
    if (LoadImage(texture, bytes, ImageLimits{}, error))
        return true;
    Debug::LogWarning("ImageConversion.LoadImage: " + error, &texture);
    return false;
}

bool ImageConversion::LoadImage(Texture2D& texture, std::span<const uint8_t> bytes, const ImageLimits& limits,
                                std::string& error) {
    ImageLimits effective = limits;
    // A caller may tighten the side limit but cannot raise it beyond what a texture can hold.
    effective.maxSide = std::min(effective.maxSide, Texture2D::kMaxSide);
    const TextureFormat format = texture.format();
    std::vector<uint8_t> data;
    int width = 0, height = 0;
    auto allocate = [&](int w, int h) {
        width = w;
        height = h;
        // Four bytes per pixel even for RGB24, because the decoders here write only four-channel
        // pixels.
        data.resize(size_t(w) * size_t(h) * 4);
        return data.data();
    };
    if (!Decode(bytes, effective, format == TextureFormat::BGRA32, allocate, error))
        return false;
    if (format == TextureFormat::RGB24) {
        // Packs RGBA into RGB in place; each write lands at or before the bytes already read.
        const size_t count = size_t(width) * size_t(height);
        uint8_t* p = data.data();
        // The loop must run forwards. Pixel 1 moves from bytes 4 to 6 down to 3 to 5, over pixel
        // 0's alpha and its own first bytes once read; running backwards would overwrite pixels
        // still to be packed.
        for (size_t i = 0; i < count; ++i) {
            p[i * 3 + 0] = p[i * 4 + 0];
            p[i * 3 + 1] = p[i * 4 + 1];
            p[i * 3 + 2] = p[i * 4 + 2];
        }
        data.resize(count * 3);
        data.shrink_to_fit();
    }
    // The texture is first modified here, after everything that can report an error, which is how
    // a failed load leaves it unchanged.
    texture.Adopt(width, height, std::move(data));
    return true;
}

std::vector<uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
    const int w = texture.width(), h = texture.height();
    const TextureFormat format = texture.format();
    const size_t stride = size_t(w) * size_t(BytesPerPixel(format));
    const uint8_t* data = texture.GetRawTextureData().data();
    // Files are top row first: the first row written is the texture's last.
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    // The rows point into the texture's own data, so no pixels are copied. With three rows, file
    // row 0 is texture row 2. The const_cast only suits libpng's signature; writing does not
    // modify the rows.
    for (int y = 0; y < h; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(data + size_t(h - 1 - y) * stride);

    std::vector<uint8_t> out;
    // A guess at the compressed size to avoid repeated regrowth: a 2560 x 1920 RGBA texture
    // reserves 1228800 bytes, a sixteenth of its raw size. The shrink at the end returns the
    // excess.
    out.reserve(std::max<size_t>(4096, stride * size_t(h) / 16));
    // Holds the vector's address, not its data pointer, so it stays valid when an insert
    // reallocates.
    PngSink sink{&out};
    PngMessage message{};
    const int colorType = format == TextureFormat::RGB24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    if (!WritePng(rows.data(), w, h, colorType, format == TextureFormat::BGRA32, &sink, &message)) {
        Debug::LogError(std::string("ImageConversion.EncodeToPNG: ") + message.text, &texture);
        return {};
    }
    out.shrink_to_fit();
    return out;
}

std::vector<uint8_t> ImageConversion::EncodeToJPG(const Texture2D& texture, int quality) {
    quality = std::clamp(quality, 1, 100);
    TjHandle h(tjInitCompress());
    if (!h.h) {
        Debug::LogError(std::string("ImageConversion.EncodeToJPG: ") + tjGetErrorStr2(nullptr), &texture);
        return {};
    }
    int pixelFormat = TJPF_RGBA;
    switch (texture.format()) {
    case TextureFormat::RGBA32: pixelFormat = TJPF_RGBA; break;
    case TextureFormat::BGRA32: pixelFormat = TJPF_BGRA; break;
    case TextureFormat::RGB24: pixelFormat = TJPF_RGB; break;
    }
    // A null pointer and zero size make TurboJPEG allocate the output itself. That memory must go
    // back through tjFree, also after a failed compression, so the bytes are copied into a vector
    // for the caller.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(h.h, texture.GetRawTextureData().data(), texture.width(), 0, texture.height(), pixelFormat,
                    &jpeg, &size, TJSAMP_420, quality, TJFLAG_BOTTOMUP) != 0) {
        Debug::LogError("ImageConversion.EncodeToJPG: " + TjError(h.h), &texture);
        tjFree(jpeg);
        return {};
    }
    std::vector<uint8_t> out(jpeg, jpeg + size);
    tjFree(jpeg);
    return out;
}

} // namespace engine
