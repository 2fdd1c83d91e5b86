#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class FontFace;

// A font for texts: a font file, opened at every pixel size a text needs (each with its own
// glyph atlas). The default is DejaVu Sans, or the file named by MIREHOLT_FONT.
class TMP_FontAsset : public Object {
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
    // The face at this pixel size (clamped to 1 .. 1000), made on first use.
    FontFace& Face(int pixelSize);

private:
    std::string path_;
    bool reported_ = false;
    std::map<int, std::unique_ptr<FontFace>> faces_;
};

} // namespace engine
