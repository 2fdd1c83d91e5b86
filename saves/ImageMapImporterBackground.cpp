/*
 * Picks the background tab of an imported board by comparing the mean colours of its cells with
 * small reference pictures. Each reference is loaded from a file or a built-in resource and shrunk
 * to one pixel per cell in cell order, so one index addresses both a sample and its reference
 * pixel. A solid green reference is added in memory. The tab then follows from the lowest
 * distance, with a separate test for the speckled page.
 */
#include <algorithm>
#include <limits>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/render/ImageConversion.h"
#include "saves/ImageMapImporter.h"
#include "saves/PictureImportTexts.h"
#include "saves/SaveFileSystem.h"

namespace mireholt {

using engine::Color32;
namespace texts = picture_import;

// The second value is the tab returned when that picture wins. It is stored with the entry, so a
// picture that fails to load does not shift the tabs of the others.
const NamedSource ImageMapImporter::BackgroundSources[10] = {
    {"Background1", 0}, {"Background2", 1}, {"Background3", 2}, {"Background4", 3}, {"Background5", 4},
    {"Background6", 5}, {"Background7", 6}, {"Background8", 7}, {"Background9", 8}, {"Background10", 9}};

namespace {
// Used twice: as the least number of cells worth comparing, and as the least number of dark cells
// for the speckled page.
constexpr int kMinCompared = 24;
constexpr int32_t kGreenTab = 10;
constexpr int32_t kSpeckledTab = 2;
}  // namespace

// Averages the closest third of the compared cells, but at least 24 of them where there are that
// many. Cells covered by objects differ strongly from the page and so tend to fall outside the
// mean. For 3000 cells 1000 count, for 60 cells 24, for 10 cells all 10.
float BackgroundReference::Distance(const std::vector<CellSample>& cells, const std::vector<int32_t>& compared) const {
    std::vector<float> d;
    d.reserve(compared.size());
    for (int32_t i : compared)
        d.push_back(ImageMapImporter::ColorDistance(cells[static_cast<size_t>(i)].MeanColor, Pixels[static_cast<size_t>(i)]));
    // With nothing to compare the reference is as far away as possible, which also avoids dividing
    // by zero below.
    if (d.empty()) return std::numeric_limits<float>::max();
    const size_t take = std::min(d.size(), std::max<size_t>(kMinCompared, d.size() / 3));
    std::partial_sort(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(take), d.end());
    double sum = 0;
    for (size_t k = 0; k < take; ++k) sum += d[k];
    return static_cast<float>(sum / static_cast<double>(take));
}

// A file in the reference folder takes precedence over the resource of the same name. Returns null
// when neither gives a picture.
std::shared_ptr<engine::Texture2D> ImageMapImporter::LoadBackgroundTexture(std::string_view name) {
    const std::string path = ReferenceFolder() + "/" + std::string(texts::kBackgroundSubfolder) + "/" +
                             std::string(name) + std::string(texts::kBackgroundExtension);
    if (SaveFileSystem::IsFile(path)) {
        // A file that cannot be read or decoded counts as missing.
        std::vector<uint8_t> bytes;
        engine::ImageLimits limits;
        limits.maxSide = 4096;
        limits.maxPixels = 4096LL * 4096;
        auto texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGBA32);
        texture->SetFilterMode(engine::FilterMode::Bilinear);
        std::string error;
        if (SaveFileSystem::ReadLimited(path, bytes, MaxFileBytes) &&
            engine::ImageConversion::LoadImage(*texture, bytes, limits, error))
            return texture;
        engine::Debug::LogWarning("ImageMapImporter: background picture " + path + " skipped" +
                                  (error.empty() ? std::string() : ": " + error));
    }
    // Reached both when there is no file and when the file was unusable.
    const auto resource =
        engine::Resources::Load<engine::Texture2D>(std::string(texts::kBackgroundResourcePrefix) + std::string(name));
    if (!resource) return nullptr;
    // The resource is redrawn into a new texture of the same size, so both routes return a
    // bilinear texture of the caller's own.
    auto texture = engine::Texture2D::Create(resource->width(), resource->height(), engine::TextureFormat::RGBA32);
    texture->SetFilterMode(engine::FilterMode::Bilinear);
    texture->SetPixels32(RenderToPixels(*resource, resource->width(), resource->height()));
    texture->Apply();
    return texture;
}

ImageMapImporter::Pixels ImageMapImporter::DownsampleTexture(const engine::Texture2D& texture, int w, int h) {
    // Drawn at twice the wanted size, so that each output pixel is the mean of a 2 × 2 block.
    const Pixels source = RenderToPixels(texture, 2 * w, 2 * h);
    Pixels out(static_cast<size_t>(w) * static_cast<size_t>(h));
    const size_t sw = static_cast<size_t>(2 * w);
    for (int i = 0; i < h; ++i) {
        // Texture rows run opposite to cell rows. With h = 60, output row 0 comes from source rows
        // 118 and 119.
        const size_t y = static_cast<size_t>(2 * (h - 1 - i));
        for (int j = 0; j < w; ++j) {
            const size_t x = static_cast<size_t>(2 * j);
            const Color32 q[4] = {source[y * sw + x], source[y * sw + x + 1], source[(y + 1) * sw + x],
                                  source[(y + 1) * sw + x + 1]};
            auto avg = [&q](uint8_t Color32::*ch) {
                // The sum is an int of at most 1020, so it cannot overflow a byte; the shift
                // divides by four and rounds down.
                return static_cast<uint8_t>((q[0].*ch + q[1].*ch + q[2].*ch + q[3].*ch) >> 2);
            };
            out[static_cast<size_t>(i * w + j)] = {avg(&Color32::r), avg(&Color32::g), avg(&Color32::b), 255};
        }
    }
    return out;
}

std::vector<BackgroundReference> ImageMapImporter::LoadBackgroundReferences() {
    std::vector<BackgroundReference> references;
    for (const NamedSource& source : BackgroundSources) {
        const std::shared_ptr<engine::Texture2D> texture = LoadBackgroundTexture(source.Name);
        if (!texture) continue;
        references.push_back({std::string(source.Name), source.Index, DownsampleTexture(*texture, Columns, Rows)});
    }
    // Has one pixel per cell like the loaded pictures, because Distance indexes it by cell.
    references.push_back({std::string(texts::kGreenBackgroundName), kGreenTab,
                          Pixels(static_cast<size_t>(CellCount), Color32{0, 255, 0, 255})});
    return references;
}

int32_t ImageMapImporter::DetectBackgroundTab(const std::vector<CellSample>& cells, const FrequentColorSet& frequent) {
    return DetectBackgroundTab(cells, frequent, LoadBackgroundReferences());
}

// The nearest reference wins; tab 2, a dark page with bright specks, also wins when it is within
// 6 of the nearest and the board has enough dark cells with bright pixels in them.
int32_t ImageMapImporter::DetectBackgroundTab(const std::vector<CellSample>& cells, const FrequentColorSet& frequent,
                                              const std::vector<BackgroundReference>& references) {
    if (references.empty()) return 0;
    std::vector<int32_t> compared;
    for (int32_t i = 0; i < static_cast<int32_t>(cells.size()); ++i)
        if (frequent.Contains(cells[static_cast<size_t>(i)])) compared.push_back(i);
    // Too few cells of frequent colours would make the distances unreliable, so the whole board is
    // compared instead.
    if (compared.size() < kMinCompared) {
        compared.resize(cells.size());
        for (int32_t i = 0; i < static_cast<int32_t>(cells.size()); ++i) compared[static_cast<size_t>(i)] = i;
    }
    constexpr float kNone = std::numeric_limits<float>::max();
    float best = kNone, speckled = kNone;
    const BackgroundReference* bestReference = nullptr;
    for (const BackgroundReference& reference : references) {
        const float d = reference.Distance(cells, compared);
        // The null test makes the first reference win even when its distance is the largest float,
        // so bestReference is set after the loop.
        if (!bestReference || d < best) {
            best = d;
            bestReference = &reference;
        }
        if (reference.Tab == kSpeckledTab) speckled = d;
    }
    // Without a speckled reference, speckled keeps the largest float and the nearest reference is
    // returned here.
    if (bestReference->Tab == kSpeckledTab || speckled > best + 6.0f) return bestReference->Tab;
    int dark = 0, starry = 0;
    for (int32_t i : compared) {
        const CellSample& cell = cells[static_cast<size_t>(i)];
        const Color32 m = cell.MeanColor;
        // Blue has no limit of its own: a mean of (20, 30, 80) averages 43.3 and still counts as
        // dark.
        if (static_cast<float>(m.r + m.g + m.b) / 3.0f <= 45.0f && m.g <= 55 && m.r <= 40) {
            ++dark;
            starry += cell.BrightCount > 0;
        }
    }
    return dark >= kMinCompared && starry >= 4 ? kSpeckledTab : bestReference->Tab;
}

} // namespace mireholt
