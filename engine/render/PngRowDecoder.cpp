/*
 * Reads a PNG in stages that must come in order: Begin checks the header and sets libpng up,
 * DecodeRows is called until done(), and TakeInto moves the pixels out. libpng keeps the address
 * of the State between calls, so it lives on the heap and only its owning pointer moves. The State
 * is dropped on a decoding error and after the last row, and DecodeRows then fails until Begin
 * succeeds again.
 */
#include "engine/render/PngRowDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace engine {

// libpng reports errors by longjmp: every function that calls setjmp holds nothing with a
// destructor between it and libpng, and messages go into a plain buffer.
struct PngRowDecoder::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::span<const uint8_t> bytes;
    size_t at = 0;
    char message[256] = {};

    ~State() {
        // Also covers a Begin that failed halfway, when the reader exists but the info structure
        // does not.
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

namespace {

// libpng requires that an error handler does not return. The jump lands in whichever of ReadHeader
// or ReadRows is running, and its caller then reads the message, cut to fit the buffer.
void OnError(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngRowDecoder::State*>(png_get_error_ptr(png));
    std::snprintf(s->message, sizeof s->message, "%s", message);
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, size_t length) {
    auto* s = static_cast<PngRowDecoder::State*>(png_get_io_ptr(png));
    // `at` never passes the size, so the subtraction cannot go below zero, while adding `length`
    // to `at` could overflow. png_error does not return, so the copy is not reached.
    if (length > s->bytes.size() - s->at) png_error(png, "the file ends early");
    std::memcpy(out, s->bytes.data() + s->at, length);
    s->at += length;
}

// The header through libpng, with the transforms to 8-bit RGBA. 0 on success, else an error.
int ReadHeader(PngRowDecoder::State* s, png_uint_32* w, png_uint_32* h, size_t* rowBytes) {
    // Each function sets its own jump point, since jumping into a function that has already
    // returned is undefined.
    if (setjmp(png_jmpbuf(s->png))) return 1;
    png_set_read_fn(s->png, s, OnRead);
    // Lifts libpng's own limits on the sides; Begin has already held the header's size against the
    // caller's limits.
    png_set_user_limits(s->png, 0x7fffffff, 0x7fffffff);
    png_read_info(s->png, s->info);
    *w = png_get_image_width(s->png, s->info);
    *h = png_get_image_height(s->png, s->info);
    const int type = png_get_color_type(s->png, s->info);
    png_set_expand(s->png);
    png_set_strip_16(s->png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s->png);
    // png_set_expand already turns a tRNS chunk into alpha, so opaque filler is added only when
    // the file has neither that nor an alpha channel.
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(s->png, s->info, PNG_INFO_tRNS))
        png_set_add_alpha(s->png, 0xff, PNG_FILLER_AFTER);
    // Must follow the transforms, so that the row size read next is that of the converted rows.
    png_read_update_info(s->png, s->info);
    *rowBytes = png_get_rowbytes(s->png, s->info);
    return 0;
}

// Rows in file order, top first, from row `first` on.
int ReadRows(PngRowDecoder::State* s, uint8_t* pixels, int width, int height, int first, int count) {
    if (setjmp(png_jmpbuf(s->png))) return 1;
    const size_t stride = size_t(width) * 4;
    for (int i = first; i < first + count; ++i) png_read_row(s->png, pixels + size_t(i) * stride, nullptr);
    // The last band also reads the chunks behind the picture, so a file damaged there can still
    // fail.
    if (first + count == height) png_read_end(s->png, nullptr);
    return 0;
}

} // namespace

PngRowDecoder::PngRowDecoder() = default;
PngRowDecoder::~PngRowDecoder() = default;

// The signature takes 8 bytes, the header chunk's length and type 8 more, and the interlace method
// is the last of its 13 data bytes: 16 + 12 = 28. Shorter input counts as not interlaced.
bool PngRowDecoder::IsInterlaced(std::span<const uint8_t> bytes) { return bytes.size() >= 29 && bytes[28] != 0; }

bool PngRowDecoder::Begin(std::span<const uint8_t> bytes, const ImageLimits& limits, std::string& error) {
    state_.reset();
    width_ = height_ = next_ = 0;
    pixels_.clear();
    ImageInfo info;
    if (!ImageConversion::ReadImageInfo(bytes, info, error)) return false;
    if (info.type != ImageFileType::Png) {
        error = "not a PNG file";
        return false;
    }
    // Widened before multiplying: 50000 x 50000 is 2500000000, too large for a 32-bit int.
    const int64_t count = int64_t(info.width) * info.height;
    if (info.width > limits.maxSide || info.height > limits.maxSide || count > limits.maxPixels ||
        info.width > Texture2D::kMaxSide || info.height > Texture2D::kMaxSide) {
        error = "picture of " + std::to_string(info.width) + " x " + std::to_string(info.height) + " exceeds the limit";
        return false;
    }
    if (IsInterlaced(bytes)) {
        error = "PNG: interlaced pictures are decoded whole";
        return false;
    }
    auto s = std::make_unique<State>();
    s->bytes = bytes;
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s.get(), OnError, OnWarning);
    if (s->png) s->info = png_create_info_struct(s->png);
    if (!s->png || !s->info) {
        error = "PNG: cannot create the reader";
        return false;
    }
    png_uint_32 w = 0, h = 0;
    size_t rowBytes = 0;
    if (ReadHeader(s.get(), &w, &h, &rowBytes) != 0) {
        error = std::string("PNG: ") + s->message;
        return false;
    }
    // The buffer is sized at four bytes a pixel, so a longer row from libpng would be written past
    // its end.
    if (w != uint32_t(info.width) || h != uint32_t(info.height) || rowBytes != size_t(w) * 4) {
        error = "PNG: the header does not describe the picture";
        return false;
    }
    // Only reserved: each band of rows touches its own memory as it is decoded.
    try {
        pixels_.reserve(size_t(w) * size_t(h) * 4);
    } catch (const std::bad_alloc&) {
        error = "out of memory for the picture";
        return false;
    }
    width_ = int(w);
    height_ = int(h);
    state_ = std::move(s);
    return true;
}

bool PngRowDecoder::DecodeRows(int rows, std::string& error) {
    if (!state_) {
        error = "PNG: nothing to decode";
        return false;
    }
    // With 100 rows, 96 of them decoded, a request for 16 gives 4; a negative request gives 0.
    const int count = std::clamp(rows, 0, height_ - next_);
    // Stays within what Begin reserved, so earlier rows are not moved.
    pixels_.resize(size_t(next_ + count) * size_t(width_) * 4);
    if (ReadRows(state_.get(), pixels_.data(), width_, height_, next_, count) != 0) {
        error = std::string("PNG: ") + state_->message;
        state_.reset();
        return false;
    }
    next_ += count;
    if (done()) state_.reset();
    return true;
}

bool PngRowDecoder::TakeInto(Texture2D& texture) {
    if (!done() || texture.format() != TextureFormat::RGBA32 || pixels_.empty()) return false;
    // Textures are bottom row first.
    const size_t stride = size_t(width_) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from both ends inwards; the middle row of an odd height stays where it is.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels_.data() + size_t(top) * stride;
        uint8_t* b = pixels_.data() + size_t(bottom) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    texture.Adopt(width_, height_, std::move(pixels_));
    // Leaves the moved-from vector definitely empty, so a second TakeInto returns false.
    pixels_.clear();
    return true;
}

} // namespace engine
