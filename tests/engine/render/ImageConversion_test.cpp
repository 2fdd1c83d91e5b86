/*
 * Encodes small textures to PNG and JPEG and decodes them again, checking pixels, orientation,
 * size limits and the handling of damaged input. Helpers build the pictures, and also craft
 * headers that declare sizes far beyond the data behind them. The global allocation operators are
 * replaced for the whole test program, and a probe object switches their recording on to show that
 * oversized pictures are refused before memory is requested for them. Textures hold their bottom
 * row first while the files start at the top, so several tests look for a flip.
 */
#include "engine/render/ImageConversion.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/Debug.h"

// Records the largest single request while a probe is open, so a test can show that a decode
// never asked for the picture's memory. Everything the engine allocates passes through here.
namespace {
// Shared by the replaced operators and the probe. Both are atomic because operator new can be
// called from several threads at once.
std::atomic<bool> gProbeOpen{false};
std::atomic<size_t> gLargestRequest{0};
} // namespace

// Out of line: inlined into callers, GCC would take malloc/free for a mismatched new/delete.
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (gProbeOpen.load(std::memory_order_relaxed)) {
        size_t seen = gLargestRequest.load(std::memory_order_relaxed);
        // A failed exchange reloads the recorded value, so the loop ends once this size is stored
        // or a larger one is already there. With requests of 100 and 300 racing, 300 remains
        // whichever finishes last.
        while (size > seen && !gLargestRequest.compare_exchange_weak(seen, size)) {}
    }
    // malloc may answer a request for zero bytes with null, but operator new must return a usable
    // pointer, so at least one byte is requested.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Both forms must release with free, since the memory came from malloc. The standard array forms
// forward to these single-object operators by default, so they need no replacement of their own.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

// Recording lasts as long as the object lives. The state behind it is global, so two probes must
// not overlap: the second would reset the first one's maximum, and whichever is destroyed first
// ends recording for both.
class AllocationProbe {
public:
    AllocationProbe() {
        // Cleared before recording starts, or a large request seen by an earlier probe would be
        // reported again.
        gLargestRequest = 0;
        gProbeOpen = true;
    }
    ~AllocationProbe() { gProbeOpen = false; }
    size_t largest() const { return gLargestRequest.load(); }
};

// 3 × 2, every pixel different, so a flip or a mirror cannot go unnoticed. Array order.
const std::vector<Color32> kAsymmetric = {
    {255, 0, 0, 255}, {0, 255, 0, 200}, {0, 0, 255, 150},    // bottom row
    {255, 255, 0, 100}, {0, 255, 255, 50}, {255, 0, 255, 0}, // top row
};

// Expects w × h pixels with the bottom row first. The format decides what survives: RGB24 drops
// the alpha given here.
std::shared_ptr<Texture2D> MakeTexture(int w, int h, const std::vector<Color32>& pixels,
                                       TextureFormat format = TextureFormat::RGBA32) {
    auto tex = Texture2D::Create(w, h, format);
    tex->SetPixels32(pixels);
    return tex;
}

// A smooth picture, as JPEG is meant for.
std::vector<Color32> Gradient(int w, int h) {
    // Both sides must be at least 2, since the ramps divide by w − 1 and h − 1. Blue stays within
    // a byte at the sizes used here: at 200 × 150 it runs from 128 − 74 = 54 to 128 + 99 = 227.
    std::vector<Color32> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back({uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)), uint8_t(128 + (x - y) / 2), 255});
    return px;
}

// The file's rows as libpng reads them on its own terms: top row first.
std::vector<Color32> ReadPngTopDown(const std::vector<uint8_t>& file, int& w, int& h) {
    png_image image;
    // libpng's simplified reader requires the structure to be zeroed and its version set before
    // the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    // The first call fills in the file's own format. Overwriting it between the two calls makes
    // libpng convert to four bytes per pixel, which is the layout the Color32 buffer needs.
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> px(image.width * image.height);
    // A row stride of 0 stands for tightly packed rows, top row first.
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr));
    w = int(image.width);
    h = int(image.height);
    return px;
}

// PNG stores its integers with the most significant byte first: 100000 is 0x000186A0 and is
// appended as 00 01 86 A0.
void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// Signature and a well-formed IHDR chunk and nothing else: 33 bytes.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length counts the chunk's data alone: 4 bytes of width, 4 of height and 5 of settings.
    AppendBigEndian32(out, 13);
    // The checksum covers the type and the data but not the length, so its start is remembered
    // here. It has to be right, or a reader could reject the header for its checksum instead of
    // its declared size.
    const size_t typeAt = out.size();
    for (char c : std::string("IHDR"))
        out.push_back(uint8_t(c));
    AppendBigEndian32(out, width);
    AppendBigEndian32(out, height);
    out.insert(out.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    AppendBigEndian32(out, uint32_t(crc32(0, out.data() + typeAt, uInt(out.size() - typeAt))));
    return out;
}

// A small JPEG whose frame header is patched to declare another size.
std::vector<uint8_t> JpegDeclaring(uint16_t width, uint16_t height) {
    auto file = ImageConversion::EncodeToJPG(*MakeTexture(16, 16, Gradient(16, 16)));
    // The bound keeps the last patched byte, i + 8, inside the file.
    for (size_t i = 0; i + 8 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            // After the two marker bytes come a two-byte length and one byte of precision, so
            // height starts at offset 5 and width at 7, high byte first. A height of 480 becomes
            // 01 E0.
            file[i + 5] = uint8_t(height >> 8), file[i + 6] = uint8_t(height);
            file[i + 7] = uint8_t(width >> 8), file[i + 8] = uint8_t(width);
            return file;
        }
    }
    // This records a failure without stopping the test, so the caller goes on with the unpatched
    // file.
    ADD_FAILURE() << "no baseline frame header";
    return file;
}

TEST(ImageConversionTest, PngRoundTripKeepsEveryPixelAndTheOrientation) {
    auto tex = MakeTexture(3, 2, kAsymmetric);
    const auto file = ImageConversion::EncodeToPNG(*tex);
    ASSERT_FALSE(file.empty());

    // The file is top row first: its first row is the texture's top row.
    int w = 0, h = 0;
    // Reading the file through libpng directly matters: if encoder and decoder both forgot to flip
    // the rows, a round trip alone would still match.
    const auto topDown = ReadPngTopDown(file, w, h);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    EXPECT_EQ(topDown[0], tex->GetPixel32(0, 1));
    EXPECT_EQ(topDown[2], tex->GetPixel32(2, 1));
    EXPECT_EQ(topDown[3], tex->GetPixel32(0, 0));

    DecodedImage decoded;
    std::string error;
    ASSERT_TRUE(ImageConversion::DecodeImage(file, ImageLimits{}, decoded, error)) << error;
    EXPECT_EQ(decoded.width, 3);
    EXPECT_EQ(decoded.height, 2);
    EXPECT_EQ(decoded.pixels, kAsymmetric);
}

TEST(ImageConversionTest, EveryTextureFormatEncodesAndLoadsTheSamePicture) {
    struct Case {
        TextureFormat format;
        bool keepsAlpha;
    };
    const Case cases[] = {{TextureFormat::RGBA32, true}, {TextureFormat::BGRA32, true}, {TextureFormat::RGB24, false}};
    // The expected picture whenever alpha is lost on the way, whether in the source texture or in
    // the target.
    std::vector<Color32> opaque = kAsymmetric;
    for (auto& c : opaque)
        c.a = 255;
    for (const auto& source : cases) {
        const auto file = ImageConversion::EncodeToPNG(*MakeTexture(3, 2, kAsymmetric, source.format));
        for (const auto& target : cases) {
            SCOPED_TRACE(testing::Message() << "from " << int(source.format) << " into " << int(target.format));
            // Starts at 2 × 2, so a load has to change the size as well as the pixels.
            auto tex = Texture2D::Create(2, 2, target.format);
            ASSERT_TRUE(ImageConversion::LoadImage(*tex, file));
            EXPECT_EQ(tex->format(), target.format);
            EXPECT_EQ(tex->GetPixels32(), source.keepsAlpha && target.keepsAlpha ? kAsymmetric : opaque);
        }
    }
}

TEST(ImageConversionTest, LoadImageResizesAndAppliesTheTexture) {
    const auto file = ImageConversion::EncodeToPNG(*MakeTexture(3, 2, kAsymmetric));
    auto tex = Texture2D::Create(2, 2, TextureFormat::BGRA32);
    // Set before loading, to show that a resize keeps the sampling settings.
    tex->SetFilterMode(FilterMode::Point);
    const uint64_t before = tex->version();
    ASSERT_TRUE(ImageConversion::LoadImage(*tex, file));
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_GT(tex->version(), before);
    EXPECT_EQ(tex->filterMode(), FilterMode::Point);
    // BGRA bytes of the bottom-left pixel (255, 0, 0, 255).
    const auto& raw = tex->GetRawTextureData();
    EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.begin() + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST(ImageConversionTest, JpegAtQuality75StaysCloseAndUpright) {
    const int w = 64, h = 48;
    const auto source = Gradient(w, h);
    const auto file = ImageConversion::EncodeToJPG(*MakeTexture(w, h, source));
    ASSERT_FALSE(file.empty());
    // Uncompressed the picture takes 64 × 48 × 4 = 12288 bytes, so the file must stay below 3072.
    EXPECT_LT(file.size(), size_t(w * h * 4) / 4);

    auto tex = Texture2D::Create(2, 2, TextureFormat::RGB24);
    ASSERT_TRUE(ImageConversion::LoadImage(*tex, file));
    ASSERT_EQ(tex->width(), w);
    ASSERT_EQ(tex->height(), h);
    const auto decoded = tex->GetPixels32();
    int worst = 0;
    double total = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        const int d[3] = {std::abs(decoded[i].r - source[i].r), std::abs(decoded[i].g - source[i].g),
                          std::abs(decoded[i].b - source[i].b)};
        for (int v : d) {
            worst = std::max(worst, v);
            total += v;
        }
        EXPECT_EQ(decoded[i].a, 255);
    }
    // JPEG is lossy, so two bounds are used: one for the worst single channel value, one for the
    // mean over all 9216 of them, which would expose a slight shift of the whole picture.
    EXPECT_LE(worst, 12);
    EXPECT_LE(total / double(decoded.size() * 3), 2.0);
    // Green grows upwards in the source: a flipped decode would show it at the bottom.
    EXPECT_LT(tex->GetPixel32(w / 2, 0).g, 20);
    EXPECT_GT(tex->GetPixel32(w / 2, h - 1).g, 235);
}

TEST(ImageConversionTest, ReadImageInfoGivesTypeAndDeclaredSize) {
    ImageInfo info;
    std::string error;
    // The header alone is enough here, and no limits are passed: a caller can learn the size of a
    // picture that decoding would refuse.
    ASSERT_TRUE(ImageConversion::ReadImageInfo(PngHeaderOnly(100000, 7), info, error)) << error;
    EXPECT_EQ(info.type, ImageFileType::Png);
    EXPECT_EQ(info.width, 100000);
    EXPECT_EQ(info.height, 7);

    // The data behind this header is still 16 × 16, so the answer must come from the declaration.
    ASSERT_TRUE(ImageConversion::ReadImageInfo(JpegDeclaring(640, 480), info, error)) << error;
    EXPECT_EQ(info.type, ImageFileType::Jpeg);
    EXPECT_EQ(info.width, 640);
    EXPECT_EQ(info.height, 480);

    const std::string text = "just some text, not a picture";
    EXPECT_FALSE(ImageConversion::ReadImageInfo(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                                info, error));
    EXPECT_NE(error.find("not a PNG or JPEG"), std::string::npos);
}

// At four bytes per pixel these files declare 40 GB and 14.4 GB. The refusal has to rest on the
// header, and the probe shows that no request came near such sizes.
TEST(ImageConversionTest, HugeDeclaredSizesAreRefusedBeforeAnyPictureMemory) {
    const std::vector<uint8_t> png = PngHeaderOnly(100000, 100000);
    ASSERT_EQ(png.size(), 33u);
    const std::vector<uint8_t> jpeg = JpegDeclaring(60000, 60000);
    for (const auto* file : {&png, &jpeg}) {
        DecodedImage out;
        std::string error;
        AllocationProbe probe;
        EXPECT_FALSE(ImageConversion::DecodeImage(*file, ImageLimits{}, out, error));
        // One mebibyte leaves room for messages and small working buffers.
        EXPECT_LT(probe.largest(), size_t(1) << 20);
        EXPECT_NE(error.find("exceeds the limit"), std::string::npos) << error;
        EXPECT_TRUE(out.pixels.empty());
    }

    // The same through a texture, which stays as it was.
    auto tex = Texture2D::Create(2, 2);
    std::string error;
    // The loop's probes are gone by now, and the texture was created before this one opened, so
    // only the load is measured.
    AllocationProbe probe;
    EXPECT_FALSE(ImageConversion::LoadImage(*tex, png, ImageLimits{}, error));
    EXPECT_LT(probe.largest(), size_t(1) << 20);
    EXPECT_EQ(tex->width(), 2);
}

TEST(ImageConversionTest, TheCallersLimitsAreInclusive) {
    const auto png = ImageConversion::EncodeToPNG(*MakeTexture(64, 32, Gradient(64, 32)));
    const auto jpeg = ImageConversion::EncodeToJPG(*MakeTexture(64, 32, Gradient(64, 32)));
    struct Case {
        ImageLimits limits;
        bool accepted;
    };
    // The picture is 64 × 32 = 2048 pixels. The first case meets both limits exactly, and the next
    // two miss by one, first on the side and then on the pixel count, so each limit is tested by
    // itself.
    const Case cases[] = {
        {{64, 2048}, true},
        {{63, 2048}, false},
        {{64, 2047}, false},
        {{16384, 64LL * 1024 * 1024}, true},
    };
    for (const auto* file : {&png, &jpeg}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.limits.maxSide << " / " << c.limits.maxPixels);
            DecodedImage out;
            std::string error;
            EXPECT_EQ(ImageConversion::DecodeImage(*file, c.limits, out, error), c.accepted) << error;
        }
    }
}

TEST(ImageConversionTest, TruncatedFilesAreErrors) {
    // Big enough to take several compressed blocks, so cuts land inside the picture data.
    const auto source = Gradient(200, 150);
    const auto png = ImageConversion::EncodeToPNG(*MakeTexture(200, 150, source));
    const auto jpeg = ImageConversion::EncodeToJPG(*MakeTexture(200, 150, source));
    for (const auto* file : {&png, &jpeg}) {
        const size_t n = file->size();
        // The fixed cuts fall within the PNG signature, right after it, inside the header chunk
        // and right after that. The closing IEND chunk is 12 bytes long, so even the cut of 20
        // removes more than the end marker.
        for (size_t cut : {size_t(2), size_t(8), size_t(20), size_t(33), n / 3, n / 2, n - 40, n - 20}) {
            SCOPED_TRACE(testing::Message() << (file == &png ? "PNG" : "JPEG") << " cut to " << cut << " of " << n);
            std::vector<uint8_t> part(file->begin(), file->begin() + long(cut));
            DecodedImage out;
            std::string error;
            EXPECT_FALSE(ImageConversion::DecodeImage(part, ImageLimits{}, out, error));
            EXPECT_FALSE(error.empty());
            // A failed decode must hand out no partly filled picture.
            EXPECT_TRUE(out.pixels.empty());
        }
    }
}

TEST(ImageConversionTest, CorruptFilesAreErrors) {
    const auto png = ImageConversion::EncodeToPNG(*MakeTexture(200, 150, Gradient(200, 150)));
    // A flipped byte in the picture data fails the chunk's checksum.
    auto damaged = png;
    // XOR with a nonzero value is certain to change the byte, whatever it was.
    damaged[png.size() / 2] ^= 0x5A;
    // A JPEG whose entropy-coded data is replaced by garbage after the headers.
    std::vector<uint8_t> jpeg = ImageConversion::EncodeToJPG(*MakeTexture(200, 150, Gradient(200, 150)));
    // The headers and the final two-byte end marker stay. In JPEG data a run of 0xFF is padding
    // before a marker, so the decoder meets the end marker with much of the picture still
    // undelivered.
    for (size_t i = jpeg.size() / 2; i < jpeg.size() - 2; ++i)
        jpeg[i] = 0xFF;
    const std::vector<uint8_t> signatureOnly = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::vector<uint8_t> zeroSize = PngHeaderOnly(0, 10);
    const std::vector<uint8_t>* files[] = {&damaged, &jpeg, &signatureOnly, &zeroSize};
    for (const auto* file : files) {
        DecodedImage out;
        std::string error;
        EXPECT_FALSE(ImageConversion::DecodeImage(*file, ImageLimits{}, out, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ImageConversionTest, AFailedLoadLeavesTheTextureAndLogsWhy) {
    auto tex = MakeTexture(3, 2, kAsymmetric);
    const uint64_t version = tex->version();
    // Starts with a genuine GIF signature: a real image type, but not one of the two accepted.
    const std::vector<uint8_t> garbage = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    LogCapture log;
    EXPECT_FALSE(ImageConversion::LoadImage(*tex, garbage));
    // This overload has no error argument, so the reason goes to the log, as exactly one warning.
    EXPECT_EQ(log.Count(LogType::Warning, "not a PNG or JPEG"), 1);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->GetPixels32(), kAsymmetric);
    // An unchanged version shows the texture was not even rewritten with the same pixels.
    EXPECT_EQ(tex->version(), version);
}

} // namespace
} // namespace engine
