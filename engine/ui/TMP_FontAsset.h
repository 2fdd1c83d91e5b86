#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class FontFace;

// A font for texts: a font file, opened at every pixel size a text needs (each with its own
// glyph atlas). The default is DejaVu Sans, or the file named by MIREHOLT_FONT. Only the
// kMaxFaces sizes used last are kept, so a window resized through many sizes (texts scale with
// it) does not keep a face for each; a text holds on to the face it was laid out with.
class TMP_FontAsset : public NamedObject {
public:
    // The shared default font; never null (a missing file logs an error once and lays out with
    // synthesised metrics).
    static const std::shared_ptr<TMP_FontAsset>& defaultFontAsset();
    // A font from a TrueType or OpenType file; nullptr (logged) when it cannot be opened.
    static std::shared_ptr<TMP_FontAsset> CreateFontAsset(const std::string& path);

    explicit TMP_FontAsset(std::string path);
    TMP_FontAsset(const TMP_FontAsset&) = delete;
    ~TMP_FontAsset() override;

    const std::string& path() const { return path_; }
    static constexpr size_t kMaxFaces = 16;

    // The face at this pixel size (clamped to 1 .. 1000), made on first use. The reference holds
    // until the next call; SharedFace keeps the face for as long as it is held.
    FontFace& Face(int pixelSize) { return *SharedFace(pixelSize); }
    std::shared_ptr<FontFace> SharedFace(int pixelSize);
    size_t faceCount() const { return faces_.size(); }

private:
    struct Kept {
        std::shared_ptr<FontFace> face;
        uint64_t lastUse = 0;
    };
    std::string path_;
    bool reported_ = false;
    uint64_t uses_ = 0;
    std::map<int, Kept> faces_;
};

} // namespace engine
