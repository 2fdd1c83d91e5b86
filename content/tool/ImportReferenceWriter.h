#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "content/tool/SpritePainter.h"
#include "engine/assets/ContentIndex.h"

namespace mireholt::content {

// The reference pictures of the picture importer, made from the same art as the editor:
//   ImportReference/Sprites/<folder>/<item>.png   each item sprite of the folders the importer
//                                                 reads tiles from, as a 32 × 32 file
//   ImportReference/Backgrounds/BackgroundN.png   the board of background page N (80 × 57, one
//                                                 texel a cell), also the texture
//                                                 Textures/ImportReference/BackgroundN, which
//                                                 the editor's pages show
class ImportReferenceWriter {
public:
    // Keeps the sprite when its key lies in one of the importer's tile folders.
    void AddSprite(const std::string& key, const SpritePainter::Cell& pixels);
    // The index entries of the background textures.
    static std::vector<engine::ContentEntry> BackgroundEntries();
    // Replaces the ImportReference folder below outDir; false with the reason in error.
    bool Write(const std::string& outDir, std::string& error) const;

    static constexpr int BackgroundPages = 2;
    static constexpr int BoardColumns = 80;
    static constexpr int BoardRows = 57;
    // The board of page n (1-based), bottom row first.
    static std::vector<engine::Color32> BackgroundBoard(int page);

private:
    struct Tile {
        std::string file;  // relative to the output folder
        SpritePainter::Cell pixels;
    };
    std::vector<Tile> tiles_;
};

} // namespace mireholt::content
