/*
 * Collects 32 × 32 reference tiles, analyses them once into a shared library and finds the tile
 * that fits a board cell. TileEnumeration gathers the pictures source by source, GetTileLibrary
 * turns them into TileSample objects and keeps them, and TileLibrary sorts these into indexes by
 * category. MatchCell narrows the tiles by colour bucket, then compares means, blocks and finally
 * pixels. A strict search comes first, and a loose one over a short list of names follows if it
 * finds nothing.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>

#include "editor/EditorNames.h"
#include "editor/ItemCategory.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/ImageConversion.h"
#include "saves/ImageMapImporter.h"
#include "saves/PictureImportTexts.h"
#include "saves/SaveFileSystem.h"

namespace mireholt {

using engine::Color32;
namespace texts = picture_import;

namespace {

std::string Folded(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, so the character is made unsigned first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Tiles whose loose match is still trusted: plain, common surfaces.
constexpr std::string_view kFallbackTileNames[18] = {
    "Stone", "Brick", "Plank", "Dirt", "Sand", "Ice", "Lava", "Hot Rock", "Gold Ore",
    "Coal Ore", "Gem", "Mud", "Snow", "Clay", "Gravel", "Marble", "Granite", "Basalt"};

// Where reference tiles come from, in order: a folder below the tile folder (files) and below
// the tile resource prefix (the editor's sprites); a fixed category or one read from the name.
struct TileSource {
    std::string_view Folder;
    std::optional<int32_t> Category;
};
// The order matters. The first two sources have fixed categories and record the names of their
// tiles; the last two find their category by looking up those names. Of tiles with the same
// category and name, the first accepted one stays.
const TileSource kTileSources[4] = {
    {"Tiles/Front", 0}, {"Tiles/Detail", 3}, {"Variants", std::nullopt}, {"Uncovered", std::nullopt}};

// Null until the first use. It is built and reset without a lock, so both belong on the same
// thread.
std::vector<TileSamplePtr>* gTileLibrary = nullptr;

// The shared state of one enumeration of the sources.
struct TileEnumeration {
    std::map<std::string, int32_t> KnownCategories;  // by folded name
    std::set<std::string> SeenKeys;                  // folded "Category|Name"
    std::vector<ReferenceTile> Tiles;

    std::optional<int32_t> Known(const std::string& name) const {
        const auto it = KnownCategories.find(Folded(name));
        if (it == KnownCategories.end()) return std::nullopt;
        return it->second;
    }
    // GetTileLibrary uses the same key, so both places agree on what a duplicate is. Names that
    // differ just in case collide within a category, but not across categories.
    static std::string Key(int32_t category, const std::string& name) {
        return Folded(ItemCategories::Name(static_cast<ItemCategory>(category)) +
                      std::string(EditorNames::KeySeparator) + name);
    }
    // Category checks, then claims the key; false when the tile is refused.
    bool Claim(int32_t category, const std::string& name, ReferenceTile& tile) {
        const std::optional<int32_t> layer = ImageMapImporter::CategoryLayer(category);
        if (!layer) return false;
        // The key is taken after the category check, so a refused category does not block a name.
        if (!SeenKeys.insert(Key(category, name)).second) return false;
        tile = ReferenceTile{name, category, *layer, {}};
        return true;
    }
    // Gives the key back when the picture proves unusable, so that a later file or resource of the
    // same name can still supply the tile.
    void Release(int32_t category, const std::string& name) { SeenKeys.erase(Key(category, name)); }

    std::optional<ReferenceTile> FromFile(const TileFileEntry& entry, int32_t category) {
        ReferenceTile tile;
        // Claimed before reading, so a duplicate costs no file access.
        if (!Claim(category, entry.Name, tile)) return std::nullopt;
        std::vector<uint8_t> bytes;
        engine::ImageInfo info;
        engine::DecodedImage picture;
        std::string error;
        engine::ImageLimits limits;
        limits.maxSide = ImageMapImporter::CellSize;
        limits.maxPixels = ImageMapImporter::CellSize * ImageMapImporter::CellSize;
        // The header first: only a 32 × 32 picture is decoded at all.
        if (!SaveFileSystem::ReadLimited(entry.Path, bytes, ImageMapImporter::MaxFileBytes) ||
            !engine::ImageConversion::ReadImageInfo(bytes, info, error) || info.width != 32 || info.height != 32 ||
            !engine::ImageConversion::DecodeImage(bytes, limits, picture, error)) {
            Release(category, entry.Name);
            return std::nullopt;
        }
        tile.Pixels = std::move(picture.pixels);
        return tile;
    }
    std::optional<ReferenceTile> FromTexture(const engine::Texture2D& texture, int32_t category) {
        // Tested before the claim, so a texture of the wrong size leaves no key to release.
        if (texture.width() != 32 || texture.height() != 32) return std::nullopt;
        ReferenceTile tile;
        if (!Claim(category, texture.name(), tile)) return std::nullopt;
        tile.Pixels = ImageMapImporter::RenderToPixels(texture, 32, 32);
        return tile;
    }
    std::optional<ReferenceTile> FromSprite(const engine::Sprite& sprite, int32_t category) {
        const engine::Rect& r = sprite.textureRect();
        // A sprite's rectangle is in floating point, hence the rounding before the comparison.
        if (engine::Mathf::RoundToInt(r.width) != 32 || engine::Mathf::RoundToInt(r.height) != 32 || !sprite.texture())
            return std::nullopt;
        ReferenceTile tile;
        if (!Claim(category, sprite.name(), tile)) return std::nullopt;
        const engine::Texture2D& texture = *sprite.texture();
        const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
        // Converts the sprite's pixel rectangle to fractions of its texture: x 64 and width 32 in
        // a texture 256 wide become 0.25 and 0.125.
        tile.Pixels = ImageMapImporter::RenderToPixels(texture, 32, 32,
                                                       engine::Rect(r.x / tw, r.y / th, r.width / tw, r.height / th));
        return tile;
    }

    std::optional<int32_t> CategoryOf(const TileSource& source, const std::string& name) {
        if (source.Category) {
            // Recorded even if the tile itself is refused later; a name found in both fixed
            // sources ends up with the category of the later one.
            KnownCategories[Folded(name)] = *source.Category;
            return source.Category;
        }
        // A numbered variant such as "Stone 2" takes the category recorded for "Stone".
        return ImageMapImporter::TryCategoryFromName(name, [this](const std::string& n) { return Known(n); });
    }
    void Keep(const TileSource& source, std::optional<ReferenceTile> tile, bool& any) {
        if (!tile) return;
        // Sources that read the category from the name supply only matched and named tiles.
        if (!source.Category && tile->Category != 0 && tile->Category != 3) return;
        Tiles.push_back(std::move(*tile));
        any = true;
    }

    void Run(const TileSource& source) {
        bool any = false;
        const std::string folder = ImageMapImporter::ReferenceFolder() + "/" + std::string(texts::kTileSubfolder) + "/" +
                                   std::string(source.Folder);
        std::vector<std::string> files;
        // A folder that cannot be listed is treated as empty, so the resources still get their
        // turn.
        try {
            files = SaveFileSystem::ListFiles(folder);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("ImageMapImporter: cannot list ") + folder + ": " + e.what());
        }
        for (const std::string& file : files) {
            const std::string_view ext = SaveFileSystem::Extension(file);
            if (!EqualsIgnoringCase(ext, texts::kTileFilePattern)) continue;
            const TileFileEntry entry{std::string(SaveFileSystem::Stem(file)), folder + "/" + file};
            const std::optional<int32_t> category = CategoryOf(source, entry.Name);
            if (category) Keep(source, FromFile(entry, *category), any);
        }
        // The resources are a replacement and not an addition: one kept file is enough to skip
        // them for this source.
        if (any) return;
        const std::string key = std::string(texts::kTileResourcePrefix) + std::string(source.Folder);
        for (const auto& texture : engine::Resources::LoadAll<engine::Texture2D>(key)) {
            if (!texture) continue;
            const std::optional<int32_t> category = CategoryOf(source, texture->name());
            if (category) Keep(source, FromTexture(*texture, *category), any);
        }
        // A sprite with the name of a texture already kept is refused by its key, so the same
        // picture is not entered twice.
        for (const auto& sprite : engine::Resources::LoadAll<engine::Sprite>(key)) {
            if (!sprite) continue;
            const std::optional<int32_t> category = CategoryOf(source, sprite->name());
            if (category) Keep(source, FromSprite(*sprite, *category), any);
        }
    }
};

} // namespace

// Tried first, against all tiles of category 0.
const ImageAnalysisParameters ImageAnalysisParameters::StrictPreset{36, 26, 12, 0.86f, 0.78f, 0.75f, 1};
// Tried second, against the fallback names alone, so that its wide limits cannot let an unusual
// tile through.
const ImageAnalysisParameters ImageAnalysisParameters::LoosePreset{70, 52, 28, 0.58f, 0.5f, 0.5f, 3};

// ----- analysed tiles

TileSample::TileSample(const ReferenceTile& tile) : Name(tile.Name), Category(tile.Category), Layer(tile.Layer) {
    std::copy_n(tile.Pixels.begin(), std::min(tile.Pixels.size(), Pixels.size()), Pixels.begin());
    int64_t r = 0, g = 0, b = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(Pixels.size()); ++i) {
        const Color32& c = Pixels[static_cast<size_t>(i)];
        // The same alpha limit as in BuildBlockGrid, so the weights of OpaqueBlocks add up to
        // OpaqueCount.
        if (c.a <= 20) continue;
        OpaqueIndexes.push_back(i);
        r += c.r, g += c.g, b += c.b;
    }
    OpaqueCount = static_cast<int32_t>(OpaqueIndexes.size());
    // 1024 is the pixel count of a 32 × 32 tile.
    OpaqueFraction = static_cast<float>(OpaqueCount) / 1024.0f;
    // A fully transparent tile has no mean, and computing one would divide by zero.
    if (OpaqueCount > 0)
        OpaqueMean = {static_cast<uint8_t>(r / OpaqueCount), static_cast<uint8_t>(g / OpaqueCount),
                      static_cast<uint8_t>(b / OpaqueCount), 255};
    OpaqueBlocks = ImageMapImporter::BuildBlockGrid(Pixels, true);
}

// The mean block difference, weighted by the tile's opaque pixels, so that empty parts of the tile
// do not count. Weights 64 and 16 with distances 5 and 20 give (320 + 320) / 80 = 8. It looks at
// 16 blocks and so rejects most poor tiles before the costlier pixel comparison.
float TileSample::BlockDistance(const CellSample& cell) const {
    float sum = 0.0f;
    int64_t weights = 0;
    for (size_t i = 0; i < OpaqueBlocks.size(); ++i) {
        const WeightedColor& block = OpaqueBlocks[i];
        if (block.Weight == 0) continue;
        sum += static_cast<float>(block.Weight) * WeightedColor::Distance(block, cell.Blocks[i]);
        weights += block.Weight;
    }
    return weights == 0 ? std::numeric_limits<float>::max() : sum / static_cast<float>(weights);
}

// Averages the difference of the pixels within the tolerance and adds up to 16 for those outside
// it. If 900 of 1000 opaque pixels fit with a mean of 4 and that coverage suffices, the result is
// 4 + 0.1 × 16 = 5.6. The largest float means no match.
float TileSample::PixelDistance(const CellSample& cell, const ImageAnalysisParameters& preset) const {
    float sum = 0.0f;
    int32_t inliers = 0;
    for (int32_t i : OpaqueIndexes) {
        const float d = ImageMapImporter::ColorDistance(Pixels[static_cast<size_t>(i)], cell.Pixels[static_cast<size_t>(i)]);
        // A pixel far off, perhaps covered by something else, lowers the coverage but does not
        // distort the mean.
        if (d > preset.PixelTolerance) continue;
        sum += d;
        ++inliers;
    }
    // Also covers a tile without opaque pixels, for which the division below would have no valid
    // divisor.
    if (inliers == 0) return std::numeric_limits<float>::max();
    const float coverage = static_cast<float>(inliers) / static_cast<float>(OpaqueCount);
    // Tiles with few opaque pixels have a coverage limit of their own.
    const float required = OpaqueCount >= 160 ? preset.MinCoverageLarge : preset.MinCoverageSmall;
    if (coverage < required) return std::numeric_limits<float>::max();
    return sum / static_cast<float>(inliers) + (1.0f - coverage) * 16.0f;
}

// ----- the colour index

TileColorIndex::TileColorIndex(const std::vector<TileSamplePtr>& tiles) : Tiles(tiles) {
    candidates_.reserve(128);
    for (const TileSamplePtr& t : tiles) {
        // If two tiles share a folded name, the later one is found by name, while both stay in the
        // buckets.
        ByName[Folded(t->Name)] = t;
        Buckets[TileBucketKey(t->OpaqueMean)].push_back(t);
    }
}

// Divides each channel into steps of 24, which gives 0 to 10, and packs the three numbers at five
// bits each. (121, 69, 52) becomes 5, 2, 2 and thus 5186.
int32_t TileColorIndex::TileBucketKey(Color32 c) { return (c.r / 24) << 10 | (c.g / 24) << 5 | (c.b / 24); }

// Must pack in the same way as TileBucketKey, or lookups would miss. The clamp keeps a number from
// spilling into its neighbour's bits.
int32_t TileColorIndex::PackBucketKey(int i, int j, int k) {
    return std::clamp(i, 0, 31) << 10 | std::clamp(j, 0, 31) << 5 | std::clamp(k, 0, 31);
}

TileSamplePtr TileColorIndex::FindByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    const auto it = ByName.find(Folded(name));
    return it == ByName.end() ? nullptr : it->second;
}

// Returns the tiles whose mean colour lies in the buckets around the cell's. The result may refer
// to a buffer that the next call on this index overwrites, so it must be used before then.
const std::vector<TileSamplePtr>& TileColorIndex::Candidates(const CellSample& cell,
                                                             const ImageAnalysisParameters& preset) {
    // A negative radius switches the narrowing off.
    if (preset.BucketRadius < 0) return Tiles;
    candidates_.clear();
    const int R = preset.BucketRadius;
    // Each bucket once: the positions are clamped into the key's range before they are walked.
    auto range = [R](int channel) { return std::pair{std::clamp(channel / 24 - R, 0, 31), std::clamp(channel / 24 + R, 0, 31)}; };
    const auto [i0, i1] = range(cell.MeanColor.r);
    const auto [j0, j1] = range(cell.MeanColor.g);
    const auto [k0, k1] = range(cell.MeanColor.b);
    // With a radius of 1 this looks up at most 27 buckets. A channel of 70 lies in step 2, so
    // steps 1 to 3 are searched, which hold the values 24 to 95.
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j)
            for (int k = k0; k <= k1; ++k) {
                const auto it = Buckets.find(PackBucketKey(i, j, k));
                if (it != Buckets.end()) candidates_.insert(candidates_.end(), it->second.begin(), it->second.end());
            }
    return candidates_;
}

namespace {
std::vector<TileSamplePtr> OfCategory(const std::vector<TileSamplePtr>& tiles, int32_t category, bool fallbackOnly) {
    std::vector<TileSamplePtr> out;
    for (const TileSamplePtr& t : tiles)
        if (t->Category == category && (!fallbackOnly || ImageMapImporter::IsFallbackTileName(t->Name))) out.push_back(t);
    return out;
}
} // namespace

// Category 0 supplies the tiles matched by picture and, cut down to the fallback names, the loose
// search. Category 3 is found by name. Tiles of other categories are not used here.
TileLibrary::TileLibrary(const std::vector<TileSamplePtr>& tiles)
    : MatchTiles(OfCategory(tiles, 0, false)), FallbackTiles(OfCategory(tiles, 0, true)), NamedTiles(OfCategory(tiles, 3, false)) {}

// ----- matching

ColorMatch ImageMapImporter::BestMatch(const CellSample& cell, const std::vector<TileSamplePtr>& candidates,
                                       const ImageAnalysisParameters& preset, float minOpaqueFraction) {
    constexpr float kNone = std::numeric_limits<float>::max();
    float best = kNone, second = kNone;
    TileSamplePtr bestTile;
    for (const TileSamplePtr& tile : candidates) {
        if (tile->OpaqueFraction < minOpaqueFraction) continue;
        // The tests run from cheap to costly: one mean, then 16 blocks, then the single pixels.
        if (ColorDistance(cell.MeanColor, tile->OpaqueMean) > preset.MaxMeanDistance) continue;
        if (tile->BlockDistance(cell) > preset.MaxMeanDistance) continue;
        const float d = tile->PixelDistance(cell, preset);
        // A tile refused by PixelDistance returns the largest float, which is not below the
        // starting value, so it cannot become the best. On a tie the earlier candidate stays.
        if (d < best) {
            // The former best becomes the runner-up, which the margin test below needs.
            second = best;
            best = d;
            bestTile = tile;
        } else if (d < second) {
            second = d;
        }
    }
    if (!bestTile || best > preset.MaxMatchDistance) return ColorMatch::None();
    // Two tiles that fit almost equally well are ambiguous, so neither is taken. With a MinMargin
    // of 0.5, distances of 5.0 and 5.4 give no match. A single fitting tile has no rival and
    // passes.
    if (preset.MinMargin > 0 && second < kNone && second - best < preset.MinMargin) return ColorMatch::None();
    return {bestTile, best};
}

ColorMatch ImageMapImporter::MatchCell(const CellSample& cell, TileColorIndex& matchTiles, TileColorIndex& fallbackTiles) {
    const auto& strict = ImageAnalysisParameters::StrictPreset;
    ColorMatch m = BestMatch(cell, matchTiles.Candidates(cell, strict), strict);
    // Any strict match is final, even if the loose search might find a smaller distance.
    if (m.Tile) return m;
    const auto& loose = ImageAnalysisParameters::LoosePreset;
    return BestMatch(cell, fallbackTiles.Candidates(cell, loose), loose);
}

// ----- the tile library

std::optional<int32_t> ImageMapImporter::CategoryLayer(int32_t category) {
    // Also serves as the test for a valid category: Claim and GetTileLibrary refuse tiles for
    // which it returns nothing.
    switch (category) {
        case 0: return 7;
        case 1: return 1;
        case 2: return 4;
        case 3: return 6;
        default: return std::nullopt;
    }
}

bool ImageMapImporter::IsFallbackTileName(std::string_view name) {
    return std::any_of(std::begin(kFallbackTileNames), std::end(kFallbackTileNames),
                       [name](std::string_view n) { return EqualsIgnoringCase(n, name); });
}

// Removes the tile suffix, if present, and asks for the remaining name. If that is unknown, a
// trailing number is cut off and the shorter name is tried: "Stone 2" leads to "Stone", while
// "Stone Big" gives nothing.
std::optional<int32_t> ImageMapImporter::TryCategoryFromName(
    std::string_view name, const std::function<std::optional<int32_t>(const std::string&)>& known) {
    if (name.empty()) return std::nullopt;
    const std::string_view suffix = texts::kTileNameSuffix;
    if (name.size() >= suffix.size() && EqualsIgnoringCase(name.substr(name.size() - suffix.size()), suffix)) {
        name.remove_suffix(suffix.size());
        if (name.empty()) return std::nullopt;
    }
    std::string current(name);
    for (;;) {
        if (const std::optional<int32_t> c = known(current)) return c;
        const size_t blank = current.find(' ');
        if (blank == std::string::npos) return std::nullopt;
        // The text after the first blank must be a whole number.
        std::string_view rest = std::string_view(current).substr(blank + 1);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
        // from_chars does not accept a plus sign, so it is removed beforehand.
        if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
        int32_t number = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        // Text after the digits or a number too large for 32 bits refuses the name. The value
        // itself is not used.
        if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
        // Cut at the first blank, so no blank is left and the next round is the last.
        current.resize(blank);
        if (current.empty()) return std::nullopt;
    }
}

std::string ImageMapImporter::ReferenceFolder() {
    return engine::Application::dataPath() + "/" + std::string(texts::kReferenceFolder);
}

std::vector<ReferenceTile> ImageMapImporter::EnumerateReferenceTiles() {
    TileEnumeration run;
    // One enumeration serves all the sources, since known names and claimed keys must carry over
    // from one to the next.
    for (const TileSource& source : kTileSources) run.Run(source);
    return std::move(run.Tiles);
}

const std::vector<TileSamplePtr>& ImageMapImporter::GetTileLibrary() {
    // An empty library is kept as well, so tiles added later are not noticed until
    // ResetTileLibrary is called.
    if (gTileLibrary) return *gTileLibrary;
    auto library = std::make_unique<std::vector<TileSamplePtr>>();
    std::set<std::string> keys;
    for (const ReferenceTile& tile : EnumerateReferenceTiles()) {
        // TileSample and the cell comparison work on exactly 1024 pixels.
        if (tile.Name.empty() || !CategoryLayer(tile.Category) || tile.Pixels.size() != 1024) continue;
        if (!keys.insert(TileEnumeration::Key(tile.Category, tile.Name)).second) continue;
        auto sample = std::make_shared<const TileSample>(tile);
        // Tiles with too few opaque pixels would fit almost anywhere, so they are left out.
        if (sample->OpaqueCount < MinLibraryOpaquePixels) continue;
        library->push_back(std::move(sample));
    }
    // Published after it is complete: an exception during the build leaves the pointer null, and
    // the next call starts afresh.
    gTileLibrary = library.release();
    return *gTileLibrary;
}

// References returned by GetTileLibrary become invalid here. Samples already held elsewhere live
// on through their shared pointers, and the next use rebuilds the library.
void ImageMapImporter::ResetTileLibrary() {
    delete gTileLibrary;
    gTileLibrary = nullptr;
}

} // namespace mireholt
