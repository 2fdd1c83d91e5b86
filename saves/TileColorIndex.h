#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "saves/PictureImportTypes.h"

namespace mireholt {

// The reference tiles of one group, indexed by the colour bucket of their opaque mean and by name.
class TileColorIndex {
public:
    explicit TileColorIndex(const std::vector<TileSamplePtr>& tiles = {});

    // The tile of that name (ignoring case; a later tile of a name replaces an earlier one);
    // none for a missing or empty name.
    TileSamplePtr FindByName(const std::string& name) const;
    // The tiles of the buckets within the preset's radius of the cell's mean, each bucket once,
    // in bucket order; every tile for a negative radius. The list is reused by the next call.
    const std::vector<TileSamplePtr>& Candidates(const CellSample& cell, const ImageAnalysisParameters& preset);

    // (r / 24) << 10 | (g / 24) << 5 | b / 24.
    static int32_t TileBucketKey(engine::Color32 c);
    // The key of a bucket position, each part clamped to 0..31.
    static int32_t PackBucketKey(int i, int j, int k);

    std::unordered_map<int32_t, std::vector<TileSamplePtr>> Buckets;
    std::vector<TileSamplePtr> Tiles;
    std::map<std::string, TileSamplePtr> ByName;  // keys folded to lower case

private:
    std::vector<TileSamplePtr> candidates_;
};

// The three tile groups of one import.
class TileLibrary {
public:
    explicit TileLibrary(const std::vector<TileSamplePtr>& tiles);

    TileColorIndex MatchTiles;     // category 0
    TileColorIndex FallbackTiles;  // category 0, named in the fallback list
    TileColorIndex NamedTiles;     // category 3
};

} // namespace mireholt
