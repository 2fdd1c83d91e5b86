/*
 * Cuts the board picture into cell samples, judges them by colour and texture, and reads textures
 * back as pixels. ValidateBands checks the picture's size and its three known bands; sampling
 * relies on that size and does not check it again. SampleCellInto then gathers the figures on
 * which the dark test, ClassOf and the tile matching work. ClassifyCells needs the whole board at
 * once, since it joins neighbouring cells into regions.
 */
#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

#include "engine/math/Rect.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "saves/ImageMapImporter.h"
#include "saves/PictureImportTexts.h"

namespace mireholt {

using engine::Color32;
namespace texts = picture_import;

// In the order of the cell rows 57, 58 and 59, from the upper band to the lowest.
const Color32 ImageMapImporter::BandColors[3] = {{70, 57, 52, 255}, {121, 69, 52, 255}, {191, 66, 1, 255}};

// The mean absolute difference of the three channels: (10, 20, 30) and (16, 20, 33) are (6 + 0 +
// 3) / 3 = 3 apart.
float WeightedColor::Distance(const WeightedColor& a, const WeightedColor& b) {
    return (std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B)) / 3.0f;
}

// Counts the cells per coarse colour key and keeps the keys that at least MinCells cells share.
FrequentColorSet::FrequentColorSet(const std::vector<CellSample>& cells) {
    std::unordered_map<int32_t, int> counts;
    for (const CellSample& c : cells) ++counts[c.ColorKey];
    for (const auto& [key, count] : counts)
        if (count >= MinCells) Keys.insert(key);
}

// ----- colour helpers

float ImageMapImporter::ColorDistance(Color32 a, Color32 b) {
    return static_cast<float>(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0f;
}

// Alpha is ignored and each channel is rounded down. No pixels give opaque black instead of a
// division by zero.
Color32 ImageMapImporter::MeanColor(std::span<const Color32> pixels) {
    if (pixels.empty()) return {0, 0, 0, 255};
    uint64_t r = 0, g = 0, b = 0;
    for (const Color32& c : pixels) r += c.r, g += c.g, b += c.b;
    const uint64_t n = pixels.size();
    return {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 255};
}

// Keeps the upper four bits of each channel, so similar colours share a key from 0 to 4095. (70,
// 57, 52) becomes 4, 3, 3 and thus 0x433.
int32_t ImageMapImporter::ColorKey(Color32 c) { return (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4); }

int32_t ImageMapImporter::CountBrightPixels(std::span<const Color32> pixels) {
    int32_t n = 0;
    for (const Color32& c : pixels) n += c.r > 180 && c.g > 180 && c.b > 180;
    return n;
}

// The mean absolute deviation of the row means from the overall mean. If half the rows average 40
// and half 50, the result is 5. Vertical stripes give 0, since all their rows have the same mean.
// The span must hold a full cell.
float ImageMapImporter::RowVariation(std::span<const Color32> pixels) {
    float means[CellSize];
    float total = 0.0f;
    for (int y = 0; y < CellSize; ++y) {
        float sum = 0.0f;
        for (int x = 0; x < CellSize; ++x) {
            const Color32& c = pixels[static_cast<size_t>(y * CellSize + x)];
            sum += static_cast<float>(c.r + c.g + c.b) / 3.0f;
        }
        means[y] = sum / CellSize;
        total += means[y];
    }
    const float mean = total / CellSize;
    float deviation = 0.0f;
    for (float m : means) deviation += std::abs(m - mean);
    return deviation / CellSize;
}

// Averages the cell in 4 × 4 blocks of 8 × 8 pixels; block 6 starts at x 16, y 8. The weight is
// the number of pixels counted. With opaqueOnly, pixels of alpha 20 or less are left out, and a
// block without any others keeps weight 0, which TileSample::BlockDistance skips.
BlockGrid ImageMapImporter::BuildBlockGrid(std::span<const Color32> pixels, bool opaqueOnly) {
    BlockGrid grid{};
    for (int block = 0; block < 16; ++block) {
        const int y0 = block / 4 * 8, x0 = block % 4 * 8;
        int64_t r = 0, g = 0, b = 0;
        int32_t n = 0;
        for (int y = y0; y < y0 + 8; ++y)
            for (int x = x0; x < x0 + 8; ++x) {
                const Color32& c = pixels[static_cast<size_t>(y * CellSize + x)];
                if (opaqueOnly && c.a <= 20) continue;
                r += c.r, g += c.g, b += c.b, ++n;
            }
        if (n > 0)
            grid[static_cast<size_t>(block)] = {n, static_cast<float>(r) / static_cast<float>(n),
                                                static_cast<float>(g) / static_cast<float>(n),
                                                static_cast<float>(b) / static_cast<float>(n)};
    }
    return grid;
}

// ----- the board

bool ImageMapImporter::ValidateBands(std::span<const Color32> picture) {
    // This must come first: the subspans below and the later sampling index the picture without
    // bounds checks.
    if (picture.size() != static_cast<size_t>(PictureWidth) * PictureHeight) return false;
    for (int entry = 0; entry < 3; ++entry) {
        // Entry 0 reads pixel rows 64 to 95, entry 1 rows 32 to 63 and entry 2 rows 0 to 31.
        const size_t first = static_cast<size_t>(64 - 32 * entry) * PictureWidth;
        const Color32 band = MeanColor(picture.subspan(first, static_cast<size_t>(32) * PictureWidth));
        // The mean runs over the full width of the band, so a few differing cells do not push it
        // past the tolerance.
        if (ColorDistance(band, BandColors[entry]) > 10.0f) return false;
    }
    return true;
}

// Fills a sample in place, which lets the caller build it directly inside its vector. The column
// and row must lie on the board.
void ImageMapImporter::SampleCellInto(std::span<const Color32> picture, int column, int row, CellSample& s) {
    const size_t x0 = static_cast<size_t>(column) * CellSize;
    // Pixel rows run opposite to cell rows: row 0 starts at pixel row 1888, row 59 at pixel row 0.
    const size_t y0 = static_cast<size_t>(59 - row) * CellSize;
    for (size_t y = 0; y < CellSize; ++y)
        std::copy_n(picture.begin() + static_cast<std::ptrdiff_t>((y0 + y) * PictureWidth + x0), CellSize,
                    s.Pixels.begin() + static_cast<std::ptrdiff_t>(y * CellSize));
    s.Blocks = BuildBlockGrid(s.Pixels, false);
    s.MeanColor = MeanColor(s.Pixels);
    // The key is derived from the mean colour, so that must be set first.
    s.ColorKey = ColorKey(s.MeanColor);
    s.BrightCount = CountBrightPixels(s.Pixels);
    s.RowVariation = RowVariation(s.Pixels);
}

CellSample ImageMapImporter::SampleCell(std::span<const Color32> picture, int column, int row) {
    CellSample s;
    SampleCellInto(picture, column, row, s);
    return s;
}

// Column 39, row 30 is the world origin. Rows count downwards while world y counts upwards, so
// cell (0, 0) lies at (-39, 30).
engine::Vector2 ImageMapImporter::CellToWorld(int column, int row) {
    return {static_cast<float>(column - 39), static_cast<float>(30 - row)};
}

// PlaceCell matches no tile against a cell that passes. Red may exceed green or blue by at most
// 12, which keeps dark warm colours out, and the last two limits keep out cells with many bright
// pixels or marked rows.
bool ImageMapImporter::IsDarkCell(const CellSample& cell) {
    const int r = cell.MeanColor.r, g = cell.MeanColor.g, b = cell.MeanColor.b;
    return r <= 72 && g <= 96 && b <= 125 && r <= g + 12 && r <= b + 12 && cell.BrightCount <= 10 &&
           cell.RowVariation <= 9.0f;
}

CellClass ImageMapImporter::ClassOf(const CellSample& cell) {
    const int r = cell.MeanColor.r, g = cell.MeanColor.g, b = cell.MeanColor.b;
    const float v = cell.RowVariation;
    // Tested first because green can overlap the edge range: a rippled (40, 120, 70) meets both.
    // Green needs no ripple.
    if (g >= 116 && r <= 69 && b <= 79 && g - r >= 56 && g - b >= 46) return CellClass::Green;
    // Region cells need some variation between their rows; flat surfaces of the same colour are
    // refused.
    const bool rippled = v >= 2.2f && v <= 26.0f;
    // Every cell within these limits also meets the edge limits below, so the core test has to
    // precede them. (50, 90, 100) is core, while (80, 100, 110) has too much red and is an edge.
    if (r >= 24 && r <= 75 && g >= 62 && g <= 120 && b >= 78 && b <= 135 && g - r >= 28 && b - r >= 30 && rippled)
        return CellClass::RegionCore;
    if (r <= 95 && g >= 45 && g <= 135 && b >= 58 && b <= 150 && g - r >= 14 && b - r >= 18 && rippled)
        return CellClass::RegionEdge;
    return CellClass::None;
}

namespace {

constexpr int W = ImageMapImporter::Columns;
constexpr int H = ImageMapImporter::Rows;

// Wider than the edge limits and used just for filling gaps. (100, 108, 110) with a variation of
// 1.5 passes here, although ClassOf gives it no class.
bool FillColour(const CellSample& cell) {
    const int r = cell.MeanColor.r, g = cell.MeanColor.g, b = cell.MeanColor.b;
    return r <= 115 && r <= g + 8 && r <= b + 8 && g >= 35 && g <= 145 && b >= 45 && b <= 155 && g - r >= 6 &&
           b - r >= 8 && cell.RowVariation >= 1.2f && cell.RowVariation <= 26.0f;
}

bool IsRegionClass(CellClass c) { return c == CellClass::RegionCore || c == CellClass::RegionEdge; }

} // namespace

// Cells named by colour: green cells by themselves; ponds as regions, which are flood-filled
// from their cells, kept only when large enough, then closed over small gaps, then trimmed of
// gap cells that stick out alone.
std::vector<std::string> ImageMapImporter::ClassifyCells(const std::vector<CellSample>& cells) {
    enum Name : uint8_t { Unnamed, GreenName, RegionName };
    const size_t n = static_cast<size_t>(CellCount);
    std::vector<CellClass> classes(n);
    std::vector<uint8_t> named(n, Unnamed);
    for (size_t i = 0; i < n && i < cells.size(); ++i) {
        classes[i] = ClassOf(cells[i]);
        if (classes[i] == CellClass::Green) named[i] = GreenName;
    }
    // False outside the board, so the callers can ask about neighbours without checking the
    // borders.
    auto regionAt = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < W && r < H && named[static_cast<size_t>(CellIndex(c, r))] == RegionName;
    };

    // 1. Regions of at least 3 core and 6 cells in all.
    std::vector<bool> marked(n, false);
    std::deque<int> queue;
    std::vector<int> region;
    for (size_t start = 0; start < n; ++start) {
        // Marked cells already belong to a region that was walked, whether it was kept or dropped.
        if (marked[start] || !IsRegionClass(classes[start])) continue;
        marked[start] = true;
        queue.assign(1, static_cast<int>(start));
        region.clear();
        int core = 0;
        while (!queue.empty()) {
            const int i = queue.front();
            queue.pop_front();
            region.push_back(i);
            if (classes[static_cast<size_t>(i)] == CellClass::RegionCore) ++core;
            // The inverse of CellIndex: cells are stored row by row.
            const int c = i % W, r = i / W;
            // Cells that touch just at a corner are not joined.
            const int next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
            for (const auto& [nc, nr] : next) {
                if (nc < 0 || nr < 0 || nc >= W || nr >= H) continue;
                const size_t j = static_cast<size_t>(CellIndex(nc, nr));
                if (marked[j] || !IsRegionClass(classes[j])) continue;
                // Marked when queued, not when taken out, so a cell with several neighbours in the
                // region is queued and counted once.
                marked[j] = true;
                queue.push_back(static_cast<int>(j));
            }
        }
        // A patch of 2 core and 10 edge cells is dropped, as is one of 5 core cells. The cells of
        // a dropped patch may still be named by the gap fill.
        if (core >= 3 && region.size() >= 6)
            for (int i : region) named[static_cast<size_t>(i)] = RegionName;
    }

    // 2. Gap fill: cells of a pond's colour between region cells.
    std::vector<int> collected;
    // The second pass can build on the cells named in the first.
    for (int pass = 0; pass < 2; ++pass) {
        collected.clear();
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) {
                const size_t i = static_cast<size_t>(CellIndex(c, r));
                if (named[i] != Unnamed || !FillColour(cells[i])) continue;
                const bool left = regionAt(c - 1, r), right = regionAt(c + 1, r);
                const int around = left + right + regionAt(c, r - 1) + regionAt(c, r + 1);
                // Neighbours on the left and right are enough; one above and one below are not, as
                // they make just 2 of the 3 needed.
                if ((left && right) || around >= 3) collected.push_back(static_cast<int>(i));
            }
        if (collected.empty()) break;
        // Applied after the scan, so the outcome of a pass does not depend on the order in which
        // cells are visited.
        for (int i : collected) named[static_cast<size_t>(i)] = RegionName;
    }

    // 3. Pruning of gap-filled cells that stand almost alone.
    for (int pass = 0; pass < 3; ++pass) {
        collected.clear();
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) {
                const size_t i = static_cast<size_t>(CellIndex(c, r));
                if (named[i] != RegionName || classes[i] != CellClass::None) continue;
                const int next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
                int regionNeighbours = 0;
                bool greenNeighbour = false;
                for (const auto& [nc, nr] : next) {
                    if (nc < 0 || nr < 0 || nc >= W || nr >= H) continue;
                    const uint8_t v = named[static_cast<size_t>(CellIndex(nc, nr))];
                    regionNeighbours += v == RegionName;
                    greenNeighbour |= v == GreenName;
                }
                if (regionNeighbours > 1 || greenNeighbour) continue;
                int near = 0;
                for (int dr = -2; dr <= 2; ++dr)
                    for (int dc = -2; dc <= 2; ++dc) {
                        const int d = std::abs(dr) + std::abs(dc);
                        if (d == 0 || d > 2) continue;
                        near += regionAt(c + dc, r + dr);
                    }
                if (near <= 3) collected.push_back(static_cast<int>(i));
            }
        if (collected.empty()) break;
        for (int i : collected) named[static_cast<size_t>(i)] = Unnamed;
    }

    // A cell without a name keeps an empty string, which PlaceCell takes as having no named tile.
    std::vector<std::string> names(n);
    for (size_t i = 0; i < n; ++i) {
        if (named[i] == GreenName) names[i] = texts::kGreenCellName;
        if (named[i] == RegionName) names[i] = texts::kRegionCellName;
    }
    return names;
}

// ----- rendering

ImageMapImporter::Pixels ImageMapImporter::RenderToPixels(const engine::Texture2D& texture, int w, int h) {
    return RenderToPixels(texture, w, h, engine::Rect(0, 0, 1, 1));
}

// Draws the source part of the texture, given in fractions from 0 to 1, scaled to w × h, and reads
// the result back. Going through a render target also works for textures whose pixels cannot be
// read directly.
ImageMapImporter::Pixels ImageMapImporter::RenderToPixels(const engine::Texture2D& texture, int w, int h,
                                                          const engine::Rect& source) {
    using engine::RenderTexture;
    const std::shared_ptr<RenderTexture> target = RenderTexture::GetTemporary(w, h, 0, engine::RenderTextureFormat::ARGB32);
    const std::shared_ptr<RenderTexture> previous = RenderTexture::active();
    // Runs on every way out, exceptions included. The previous target is made active again before
    // the temporary one is released, so a released target is not left active.
    struct Restore {
        std::shared_ptr<RenderTexture> previous, target;
        ~Restore() {
            RenderTexture::SetActive(previous);
            RenderTexture::ReleaseTemporary(target);
        }
    } restore{previous, target};
    RenderTexture::SetActive(target);
    // A temporary target may still hold an earlier picture, which would show through transparent
    // pixels.
    engine::GL::Clear(true, true, engine::Color(0, 0, 0, 0));
    engine::Graphics::DrawTexture(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), texture, source);
    const std::shared_ptr<engine::Texture2D> readback = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32);
    // Reads from the active render target, so this must happen before the guard restores the
    // previous one.
    readback->ReadPixels(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0, false);
    readback->Apply();
    return readback->GetPixels32();
}

} // namespace mireholt
