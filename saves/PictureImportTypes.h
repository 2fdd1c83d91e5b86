#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/math/Color32.h"

namespace mireholt {

// The mean colour of a group of pixels and how many pixels it was taken from.
struct WeightedColor {
    int32_t Weight = 0;
    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;

    // Mean absolute channel difference; the weights take no part.
    static float Distance(const WeightedColor& a, const WeightedColor& b);
};

// A 32 × 32 pixel block (a board cell or a reference tile), bottom row first.
using CellPixels = std::array<engine::Color32, 1024>;
// The sixteen 8 × 8 blocks of a cell, at blockRow × 4 + blockColumn (rows from the bottom).
using BlockGrid = std::array<WeightedColor, 16>;

// The colour summary of one board cell; made by ImageMapImporter::SampleCell, never changed.
struct CellSample {
    CellPixels Pixels{};
    BlockGrid Blocks{};
    engine::Color32 MeanColor;
    int32_t ColorKey = 0;
    int32_t BrightCount = 0;
    float RowVariation = 0.0f;
};

enum class CellClass : int32_t { None = 0, Green = 1, RegionCore = 2, RegionEdge = 3 };

// The colour keys that at least MinCells of the board's cells share: the background's colours.
class FrequentColorSet {
public:
    static constexpr int MinCells = 18;
    explicit FrequentColorSet(const std::vector<CellSample>& cells);
    bool Contains(const CellSample& cell) const { return Keys.count(cell.ColorKey) != 0; }

    std::unordered_set<int32_t> Keys;
};

// One loaded reference tile: a 32 × 32 picture of an item, with the item's name and category.
struct ReferenceTile {
    std::string Name;
    int32_t Category = 0;
    int32_t Layer = 0;
    std::vector<engine::Color32> Pixels;  // 1024 when usable, bottom row first
};

struct TileFileEntry {
    std::string Name;  // the file name without its extension
    std::string Path;
};

// One matching preset: how close a cell must come to a tile.
struct ImageAnalysisParameters {
    float MaxMeanDistance;   // of the cell's mean to the tile's opaque mean, and of the blocks
    float PixelTolerance;    // a pixel farther than this from the tile's is an outlier
    float MaxMatchDistance;  // largest accepted distance of the best tile
    float MinCoverageLarge;  // smallest inlier share for tiles of 160 or more opaque pixels
    float MinCoverageSmall;  // the same for smaller tiles
    float MinMargin;         // smallest gap from the best to the second best; 0 or less: off
    int32_t BucketRadius;    // colour buckets searched around the cell's own; negative: all tiles

    static const ImageAnalysisParameters StrictPreset;
    static const ImageAnalysisParameters LoosePreset;
};

// An analysed reference tile.
class TileSample {
public:
    explicit TileSample(const ReferenceTile& tile);

    // Weighted mean of the block distances over the tile's non-empty opaque blocks; the largest
    // float when the tile has none.
    float BlockDistance(const CellSample& cell) const;
    // Mean distance of the inlier pixels plus a penalty for the outliers; the largest float
    // when too few pixels are inliers.
    float PixelDistance(const CellSample& cell, const ImageAnalysisParameters& preset) const;

    std::string Name;
    int32_t Category = 0;
    int32_t Layer = 0;
    CellPixels Pixels{};
    std::vector<int32_t> OpaqueIndexes;
    int32_t OpaqueCount = 0;
    float OpaqueFraction = 0.0f;
    engine::Color32 OpaqueMean{0, 0, 0, 255};
    BlockGrid OpaqueBlocks{};
};

using TileSamplePtr = std::shared_ptr<const TileSample>;

struct ColorMatch {
    TileSamplePtr Tile;  // none when nothing matched
    float Distance = std::numeric_limits<float>::max();

    static ColorMatch None() { return {}; }
};

// A background reference picture reduced to the board grid.
struct BackgroundReference {
    std::string Name;
    int32_t Tab = 0;
    std::vector<engine::Color32> Pixels;  // 4560, at the cell index (row 0 at the top)

    // The mean of the smallest third (at least 24) of the colour distances of the compared
    // cells' means to the reference's pixels.
    float Distance(const std::vector<CellSample>& cells, const std::vector<int32_t>& compared) const;
};

struct NamedSource {
    std::string_view Name;
    int32_t Index;
};

} // namespace mireholt
