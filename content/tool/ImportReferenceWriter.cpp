/*
 * Collects painted sprites and writes them, with generated two-shade boards, as PNG files below
 * one reference folder. AddSprite filters by key and stores the pixels with their output path;
 * Write then saves what was stored and the board of each page, so sprites must be added before it
 * runs. BackgroundEntries and Write get file names from the same helper, which keeps index entries
 * and written files in step.
 */
#include "content/tool/ImportReferenceWriter.h"

#include <filesystem>

#include "engine/io/AtomicFile.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"
#include "saves/PictureImportTexts.h"

namespace mireholt::content {

namespace fs = std::filesystem;
using engine::Color32;
namespace texts = picture_import;

namespace {

// The sprite folders the importer reads reference tiles from.
constexpr std::string_view kTileFolders[] = {"Tiles/Front/", "Tiles/Detail/", "Variants/", "Uncovered/"};

std::string BackgroundName(int page) { return "Background" + std::to_string(page); }
std::string BackgroundFile(int page) {
    return std::string(texts::kReferenceFolder) + "/" + std::string(texts::kBackgroundSubfolder) + "/" +
           BackgroundName(page) + std::string(texts::kBackgroundExtension);
}

bool WritePng(const engine::Texture2D& texture, const std::string& path, std::string& error) {
    const std::vector<uint8_t> png = engine::ImageConversion::EncodeToPNG(texture);
    if (png.empty()) {
        error = path + ": cannot be encoded";
        return false;
    }
    // The outcome of making the folders is not looked at here; reporting a path that cannot be
    // used is left to the write below.
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string why;
    if (!engine::AtomicFile::Write(path, png, &why)) {
        error = path + ": cannot be written " + why;
        return false;
    }
    return true;
}

} // namespace

void ImportReferenceWriter::AddSprite(const std::string& key, const SpritePainter::Cell& pixels) {
    const std::string_view prefix = texts::kTileResourcePrefix;
    if (key.compare(0, prefix.size(), prefix) != 0) return;
    const std::string rest = key.substr(prefix.size());
    // Only items directly in a folder count: after the prefix, Tiles/Front/Moss is kept, while
    // Tiles/Front/Old/Moss has a further slash and is dropped without an error.
    for (std::string_view folder : kTileFolders)
        if (rest.compare(0, folder.size(), folder) == 0 && rest.find('/', folder.size()) == std::string::npos) {
            tiles_.push_back({std::string(texts::kReferenceFolder) + "/" + std::string(texts::kTileSubfolder) + "/" +
                                  rest + std::string(texts::kTileFilePattern),
                              pixels});
            return;
        }
}

// Page 1 in cool slate, page 2 in dusky mauve; both in two close shades a cell, dark enough that
// the importer leaves empty cells empty.
std::vector<Color32> ImportReferenceWriter::BackgroundBoard(int page) {
    const Color32 shades[2][2] = {{{44, 52, 70, 255}, {50, 59, 78, 255}}, {{58, 48, 56, 255}, {64, 54, 62, 255}}};
    // Pages count from 1: page 1 takes row 0, page 2 row 1, and a page 3 would take row 0 again.
    // Page 0 would give index -1.
    const auto& s = shades[(page - 1) % 2];
    std::vector<Color32> px(static_cast<size_t>(BoardColumns * BoardRows));
    // The board's bottom row is the fourth of the editor's board (the ground strip has three).
    for (int y = 0; y < BoardRows; ++y)
        for (int x = 0; x < BoardColumns; ++x) px[static_cast<size_t>(y * BoardColumns + x)] = s[(x + y + 3) % 2];
    return px;
}

std::vector<engine::ContentEntry> ImportReferenceWriter::BackgroundEntries() {
    std::vector<engine::ContentEntry> entries;
    for (int page = 1; page <= BackgroundPages; ++page) {
        engine::ContentEntry e;
        e.key = std::string(texts::kBackgroundResourcePrefix) + BackgroundName(page);
        e.kind = engine::AssetKind::Texture2D;
        e.file = BackgroundFile(page);
        entries.push_back(std::move(e));
    }
    return entries;
}

bool ImportReferenceWriter::Write(const std::string& outDir, std::string& error) const {
    std::error_code ec;
    // Clearing the folder first keeps tiles of removed or renamed sprites from lingering. A
    // failure further down therefore leaves the folder incomplete, not as it was.
    fs::remove_all(outDir + "/" + std::string(texts::kReferenceFolder), ec);
    const int n = SpritePainter::CellSize;
    // One texture serves all tiles, since the loops set each of its pixels anew; painter row 0
    // lands in texture row 31.
    auto tile = engine::Texture2D::Create(n, n);
    for (const Tile& t : tiles_) {
        // The painter's rows run from the top; textures' from the bottom.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) tile->SetPixel32(x, n - 1 - y, t.pixels[static_cast<size_t>(y * n + x)]);
        if (!WritePng(*tile, outDir + "/" + t.file, error)) return false;
    }
    auto board = engine::Texture2D::Create(BoardColumns, BoardRows);
    for (int page = 1; page <= BackgroundPages; ++page) {
        // The board already comes bottom row first, so it needs no flip.
        board->SetPixels32(BackgroundBoard(page));
        if (!WritePng(*board, outDir + "/" + BackgroundFile(page), error)) return false;
    }
    return true;
}

} // namespace mireholt::content
