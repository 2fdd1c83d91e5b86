#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "saves/ImageImportResult.h"
#include "saves/PictureImportTypes.h"
#include "saves/TileColorIndex.h"

namespace mireholt {

// Builds a new layout from a 2560 × 1920 picture of a board: 80 × 60 cells of 32 pixels, of
// which the lowest three rows are the ground strip's coloured bands and the 80 × 57 above are
// the board. Each board cell is summarised by its colours, compared with reference tiles (32 × 32
// pictures of the items) and with reference pictures of the background pages. Static; main
// thread only. Pixel arrays are bottom row first; board cell rows are counted from the top.
class ImageMapImporter {
public:
    using Pixels = std::vector<engine::Color32>;
    using ProgressCallback = std::function<void(const std::string&)>;
    using DoneCallback = std::function<void(const ImageImportResult&)>;

    static constexpr int PictureWidth = 2560;
    static constexpr int PictureHeight = 1920;
    static constexpr int CellSize = 32;
    static constexpr int Columns = 80;
    static constexpr int Rows = 57;  // analysed board rows; rows 57 to 59 are the bands
    static constexpr int CellCount = Columns * Rows;
    static constexpr int64_t MaxFileBytes = 32LL * 1024 * 1024;
    static constexpr float MinOpaqueFraction = 0.82f;
    static constexpr int MinLibraryOpaquePixels = 48;

    // ----- The import. ImportFile returns the routine without starting it; the caller runs it
    // as a nested coroutine. Every end but a stop from outside reports to onDone (when given):
    // success with the layout, or a failure with a message for the user. onProgress (when given)
    // hears each step, the placement rows as "…N%" from 0 to 98.
    //   frame 1: the file is read (at most 32 MiB)
    //   frame 2: its header must declare 2560 × 1920 (nothing is decoded otherwise); a PNG is
    //   decoded 320 rows a frame, any other picture whole; then the analysis (Analyze): pixels
    //   and bands; tiles and 8 cell rows a frame of samples; the background tab, the cell names
    //   and 2 rows a frame of placement.
    static engine::IEnumerator ImportFile(std::string path, ProgressCallback onProgress, DoneCallback onDone);
    static engine::IEnumerator Analyze(std::shared_ptr<engine::Texture2D> texture, ProgressCallback onProgress,
                                       DoneCallback onComplete);
    // The whole file; throws InvalidDataException above MaxFileBytes and std::runtime_error when
    // it cannot be read completely. An empty file gives no bytes.
    static std::vector<uint8_t> ReadFileLimited(const std::string& path);
    // The text of a placement row's progress: row / 57 in percent, halves to even.
    static std::string PlacementProgress(int row);
    // Lays the named tile of the cell (when the name has one) and, unless the cell is dark, the
    // best-matching tile on the layout; the number of records added (0 to 2).
    static int PlaceCell(SaveData& document, TileLibrary& library, const CellSample& cell, const std::string& name,
                         engine::Vector2 position);
    static void AddPlacedObject(SaveData& document, const TileSample& tile, engine::Vector2 position);
    // Writes an imported layout as a new slot, named by the slot store's rules after the picture
    // slot name (with a number when that is taken), and returns the name. An existing slot is
    // never written over. Throws what the slot store's write throws.
    static std::string SaveAsNewSlot(SaveData& document);

    // ----- The board and its cells.

    // True when the mean colour of each of the three bands is within 10 of its reference.
    static bool ValidateBands(std::span<const engine::Color32> picture);
    static const engine::Color32 BandColors[3];  // from the band just below the board downwards
    static CellSample SampleCell(std::span<const engine::Color32> picture, int column, int row);
    static void SampleCellInto(std::span<const engine::Color32> picture, int column, int row, CellSample& sample);
    static constexpr int CellIndex(int column, int row) { return row * Columns + column; }
    // x = column − 39, y = 30 − row.
    static engine::Vector2 CellToWorld(int column, int row);
    // One name a cell: empty, the green cell name or the region cell name.
    static std::vector<std::string> ClassifyCells(const std::vector<CellSample>& cells);
    static CellClass ClassOf(const CellSample& cell);
    // A dark background cell, which is not matched against the tiles.
    static bool IsDarkCell(const CellSample& cell);
    // The texture drawn over a transparent w × h target (part of it with a source rectangle in
    // 0..1 units), read back. Throws what drawing throws, after releasing the target.
    static Pixels RenderToPixels(const engine::Texture2D& texture, int w, int h);
    static Pixels RenderToPixels(const engine::Texture2D& texture, int w, int h, const engine::Rect& source);

    // ----- Colour helpers.
    static float ColorDistance(engine::Color32 a, engine::Color32 b);
    static engine::Color32 MeanColor(std::span<const engine::Color32> pixels);
    static int32_t ColorKey(engine::Color32 c);
    static int32_t CountBrightPixels(std::span<const engine::Color32> pixels);
    // The mean absolute deviation of the 32 row brightness means of a 32 × 32 block.
    static float RowVariation(std::span<const engine::Color32> pixels);
    static BlockGrid BuildBlockGrid(std::span<const engine::Color32> pixels, bool opaqueOnly);

    // ----- Reference tiles.

    // Every usable reference tile, analysed; built on the first call and kept for the run.
    static const std::vector<TileSamplePtr>& GetTileLibrary();
    // Forgets the kept tiles (tests; a new content folder).
    static void ResetTileLibrary();
    // The tiles of the four sources, each category and name once, the first source winning.
    static std::vector<ReferenceTile> EnumerateReferenceTiles();
    // The category of a tile name: a known name, or a known name followed by a blank and a number
    // (after dropping the name suffix).
    static std::optional<int32_t> TryCategoryFromName(std::string_view name,
                                                      const std::function<std::optional<int32_t>(const std::string&)>& known);
    // The layer of a tile category: 0 → 7, 1 → 1, 2 → 4, 3 → 6; none for any other.
    static std::optional<int32_t> CategoryLayer(int32_t category);
    static bool IsFallbackTileName(std::string_view name);
    // The best tile of the candidates for the cell under the preset, or none.
    static ColorMatch BestMatch(const CellSample& cell, const std::vector<TileSamplePtr>& candidates,
                                const ImageAnalysisParameters& preset, float minOpaqueFraction = MinOpaqueFraction);
    static ColorMatch MatchCell(const CellSample& cell, TileColorIndex& matchTiles, TileColorIndex& fallbackTiles);
    // Where the reference files lie: <data folder>/ImportReference.
    static std::string ReferenceFolder();

    // ----- Background tab.

    // The editor background tab (0 to 10) whose reference picture is nearest to the board.
    static int32_t DetectBackgroundTab(const std::vector<CellSample>& cells, const FrequentColorSet& frequent);
    // The same against given references (none: 0).
    static int32_t DetectBackgroundTab(const std::vector<CellSample>& cells, const FrequentColorSet& frequent,
                                       const std::vector<BackgroundReference>& references);
    // The pictures of the ten background names that can be found, then the plain green one.
    static std::vector<BackgroundReference> LoadBackgroundReferences();
    // The file, else the resource; none when neither gives a picture.
    static std::shared_ptr<engine::Texture2D> LoadBackgroundTexture(std::string_view name);
    // The picture reduced to w × h (each output pixel the mean of a 2 × 2 block of the picture
    // drawn at 2w × 2h), row 0 at the top.
    static Pixels DownsampleTexture(const engine::Texture2D& texture, int w, int h);
    static const NamedSource BackgroundSources[10];
};

} // namespace mireholt
