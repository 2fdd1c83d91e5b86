/*
 * Runs an import over many frames, from the file to a filled save document. ImportFile reads the
 * bytes, steps the decoder and hands the texture to Analyze, which calls PictureAnalysis::Step
 * once per frame until it reports. Sampling must cover the whole board before placement starts,
 * because the background tab and the cell names depend on all cells. Expected failures travel as
 * results with a text, and exceptions caught along the way are turned into such results.
 */
#include <cmath>
#include <exception>
#include <optional>

#include "saves/PictureDecode.h"
#include "saves/ImageMapImporter.h"
#include "saves/PictureImportTexts.h"
#include "saves/SaveFileSystem.h"
#include "saves/SaveStorage.h"
#include "shell/AppSettings.h"
#include "engine/io/InvalidDataException.h"

namespace mireholt {

using engine::Color32;
namespace texts = picture_import;

namespace {

// An empty callback is allowed and means that nobody wants progress.
void Send(const ImageMapImporter::ProgressCallback& onProgress, std::string_view text) {
    if (onProgress) onProgress(std::string(text));
}

std::string WithError(std::string_view prefix, const std::exception* error, std::string_view fallback) {
    return std::string(prefix) + AppSettings::FormatErrorForDisplay(error, fallback);
}

// Takes null when what was caught is not a std::exception, or when there was no exception at all.
ImageImportResult StepFailure(const std::exception* error) {
    return ImageImportResult::Failure(WithError(texts::kStepFailedPrefix, error, texts::kStepFailedFallback));
}

// The analysis of one decoded picture, one frame's work a Step:
//   1. the size; 2. the pixels and the bands; 3. the tiles, then the cell samples, 8 rows a
//   frame; 4. the frequent colours; 5. the background tab and the cell names, then the
//   placement, 2 rows a frame; 6. the result.
// Every end reports through onComplete, an error of any step as a failure.
class PictureAnalysis {
public:
    PictureAnalysis(std::shared_ptr<engine::Texture2D> texture, ImageMapImporter::ProgressCallback onProgress,
                    ImageMapImporter::DoneCallback onComplete)
        : texture_(std::move(texture)), onProgress_(std::move(onProgress)), onComplete_(std::move(onComplete)) {}

    // True once the analysis has ended (and reported).
    bool Step() {
        // Stays empty while there is more to do; a value ends the analysis.
        std::optional<ImageImportResult> end;
        try {
            end = Advance();
        } catch (const std::exception& e) {
            end = StepFailure(&e);
        } catch (...) {
            end = StepFailure(nullptr);
        }
        if (!end) return false;
        // The texture is given up before the callback runs, so the receiver does not pay for its
        // memory.
        texture_.reset();
        // Outside the try block: an exception from the receiver goes to the caller of Step and is
        // not reported as a failed analysis.
        if (onComplete_) onComplete_(*end);
        return true;
    }

private:
    using Result = std::optional<ImageImportResult>;
    // With 60 rows this takes eight calls, the last of which samples the remaining 4 rows.
    static constexpr int kSampleRowsPerFrame = 8;
    static constexpr int kPlaceRowsPerFrame = 2;
    static constexpr int W = ImageMapImporter::Columns;
    static constexpr int H = ImageMapImporter::Rows;

    // In the order in which they are passed through; the analysis does not go back to an earlier
    // stage.
    enum class Stage { Size, Bands, Tiles, Sampling, Placement };

    // Does one slice of work. An empty result asks for another call, a value is the final outcome.
    Result Advance() {
        switch (stage_) {
            case Stage::Size:
                if (!texture_) return ImageImportResult::Failure(std::string(texts::kNoTexture));
                if (texture_->width() != ImageMapImporter::PictureWidth ||
                    texture_->height() != ImageMapImporter::PictureHeight)
                    return ImageImportResult::Failure(std::string(texts::kWrongSize));
                Send(onProgress_, texts::kSizeOk);
                stage_ = Stage::Bands;
                return std::nullopt;
            case Stage::Bands:
                // Caught here and not in Step, so that a failure to read the pixels gets its own
                // text.
                try {
                    ReadPixels();
                } catch (const std::exception& e) {
                    return ImageImportResult::Failure(WithError(texts::kPixelsFailedPrefix, &e, texts::kPixelsFailedFallback));
                }
                // Also guarantees the exact pixel count that SampleCellInto relies on.
                if (!ImageMapImporter::ValidateBands(pixels_)) return ImageImportResult::Failure(std::string(texts::kNotABoard));
                Send(onProgress_, texts::kBandsOk);
                stage_ = Stage::Tiles;
                return std::nullopt;
            case Stage::Tiles: {
                // The first use builds the library and may take long; later imports get the kept
                // one.
                const std::vector<TileSamplePtr>& tiles = ImageMapImporter::GetTileLibrary();
                if (tiles.empty()) return ImageImportResult::Failure(std::string(texts::kNoTiles));
                // Each analysis has its own indexes, since looking up candidates overwrites a
                // buffer inside them.
                library_.emplace(tiles);
                Send(onProgress_, texts::kTilesReady);
                // Room for every sample, filled (and so touched) row by row as they are taken.
                cells_.reserve(static_cast<size_t>(ImageMapImporter::CellCount));
                stage_ = Stage::Sampling;
                row_ = 0;
                // The first rows are sampled in the same frame.
                return Sample();
            }
            case Stage::Sampling: return Sample();
            case Stage::Placement: return Place();
        }
        return std::nullopt;
    }

    Result Sample() {
        for (; row_ < H; ++row_) {
            // Appended row by row, so a sample's position equals its CellIndex, by which the later
            // steps address it.
            for (int c = 0; c < W; ++c) ImageMapImporter::SampleCellInto(pixels_, c, row_, cells_.emplace_back());
            if (row_ % kSampleRowsPerFrame == kSampleRowsPerFrame - 1) {
                // The return skips the loop's own increment; without this line the next call would
                // sample the same row again.
                ++row_;
                return std::nullopt;
            }
        }
        // The picture is no longer needed: the samples hold every board cell.
        pixels_ = {};
        // The view was cleared above, before the storage behind it goes. Swapping with a temporary
        // frees the memory, which clear() would keep.
        Pixels().swap(copy_);
        texture_.reset();
        frequent_.emplace(cells_);
        Send(onProgress_, texts::kCellsRead);
        stage_ = Stage::Placement;
        // Tells Place that its preparation is still to be done.
        row_ = -1;
        return std::nullopt;
    }

    Result Place() {
        // Runs in the first call of this stage, together with the first rows.
        if (row_ < 0) {
            tab_ = ImageMapImporter::DetectBackgroundTab(cells_, *frequent_);
            names_ = ImageMapImporter::ClassifyCells(cells_);
            document_ = std::make_shared<SaveData>();
            document_->BackgroundTab = tab_;
            row_ = 0;
        }
        for (; row_ < H; ++row_) {
            Send(onProgress_, ImageMapImporter::PlacementProgress(row_));
            for (int c = 0; c < W; ++c) {
                const size_t i = static_cast<size_t>(ImageMapImporter::CellIndex(c, row_));
                const int added = ImageMapImporter::PlaceCell(*document_, *library_, cells_[i], names_[i],
                                                              ImageMapImporter::CellToWorld(c, row_));
                // placed_ counts objects, and a cell can give two, while failed_ counts cells. The
                // two therefore need not add up to the number of cells. Dark cells without a named
                // tile count in failed_ as well.
                if (added > 0)
                    placed_ += added;
                else
                    ++failed_;
            }
            // After the last row the loop ends and the result is returned in the same frame,
            // instead of costing an empty one. With 60 rows placement takes 30 calls.
            if (row_ % kPlaceRowsPerFrame == kPlaceRowsPerFrame - 1 && row_ < H - 1) {
                ++row_;
                return std::nullopt;
            }
        }
        ImageImportResult result;
        result.Success = true;
        result.Data = document_;
        result.PlacedCount = placed_;
        result.FailedCount = failed_;
        result.BackgroundTab = tab_;
        return result;
    }

    // The texture's own bytes when it holds RGBA (a Color32 is those four bytes), else a copy.
    void ReadPixels() {
        // The cast below treats raw bytes as colours, which needs exactly four bytes and no
        // alignment.
        static_assert(sizeof(Color32) == 4 && alignof(Color32) == 1);
        if (texture_->format() == engine::TextureFormat::RGBA32) {
            const std::vector<uint8_t>& raw = texture_->GetRawTextureData();
            // A view into the texture's own data, so texture_ must stay alive and unchanged until
            // sampling is done. A wrong length is caught by ValidateBands.
            pixels_ = {reinterpret_cast<const Color32*>(raw.data()), raw.size() / 4};
        } else {
            copy_ = texture_->GetPixels32();
            pixels_ = copy_;
        }
    }

    using Pixels = std::vector<Color32>;
    std::shared_ptr<engine::Texture2D> texture_;
    ImageMapImporter::ProgressCallback onProgress_;
    ImageMapImporter::DoneCallback onComplete_;
    Stage stage_ = Stage::Size;
    // Does not own its pixels: they belong to texture_ or to copy_.
    std::span<const Color32> pixels_;
    Pixels copy_;
    std::optional<TileLibrary> library_;
    std::vector<CellSample> cells_;
    std::optional<FrequentColorSet> frequent_;
    std::vector<std::string> names_;
    std::shared_ptr<SaveData> document_;
    int32_t tab_ = 0;
    int32_t placed_ = 0;
    int32_t failed_ = 0;
    // The next row to sample or place; -1 before placement has been prepared.
    int row_ = 0;
};

// Fills bytes and returns nothing on success, otherwise the failure to report.
std::optional<ImageImportResult> ReadStep(const std::string& path, std::vector<uint8_t>& bytes) {
    if (path.empty() || !SaveFileSystem::IsFile(path)) return ImageImportResult::Failure(std::string(texts::kNoFile));
    try {
        bytes = ImageMapImporter::ReadFileLimited(path);
    } catch (const engine::InvalidDataException&) {
        return ImageImportResult::Failure(std::string(texts::kFileTooLarge));
    } catch (const std::exception& e) {
        return ImageImportResult::Failure(WithError(texts::kReadFailedPrefix, &e, texts::kReadFailedFallback));
    }
    return std::nullopt;
}

} // namespace

std::vector<uint8_t> ImageMapImporter::ReadFileLimited(const std::string& path) {
    const int64_t length = SaveFileSystem::Length(path);
    // Checked before reading, so a huge file costs no memory.
    if (length > MaxFileBytes) throw engine::InvalidDataException(std::string(texts::kOverLimit));
    std::vector<uint8_t> bytes;
    if (length == 0) return bytes;
    // A size other than the one measured above means the file was cut short or changed in between,
    // so its bytes are not used.
    if (!SaveFileSystem::ReadLimited(path, bytes, MaxFileBytes) || static_cast<int64_t>(bytes.size()) != length)
        throw std::runtime_error(std::string(texts::kShortRead));
    return bytes;
}

std::string ImageMapImporter::PlacementProgress(int row) {
    // Row 1 of 60 gives 1.67 and shows as 2, row 59 shows as 98. The text is sent before a row is
    // placed, so 100 does not appear.
    const double percent = std::nearbyint(static_cast<double>(row) / Rows * 100.0);
    return std::string(texts::kPlacingPrefix) + std::to_string(static_cast<int>(percent)) + std::string(texts::kPlacingSuffix);
}

void ImageMapImporter::AddPlacedObject(SaveData& document, const TileSample& tile, engine::Vector2 position) {
    // The list is optional in the document and is created with the first object.
    if (!document.PlacedObjects) document.PlacedObjects.emplace();
    document.PlacedObjects->push_back(std::make_shared<PlacedObjectData>(
        PlacedObjectData{tile.Name, tile.Name, tile.Category, tile.Layer, position.x, position.y, 0.0f}));
}

// Adds up to two objects at one position, the named tile first and the matched tile after it, and
// returns how many were added.
int ImageMapImporter::PlaceCell(SaveData& document, TileLibrary& library, const CellSample& cell,
                                const std::string& name, engine::Vector2 position) {
    int added = 0;
    if (!name.empty())
        if (const TileSamplePtr named = library.NamedTiles.FindByName(name)) {
            AddPlacedObject(document, *named, position);
            ++added;
        }
    // A dark cell keeps its named tile but is not matched by picture.
    if (IsDarkCell(cell)) return added;
    const ColorMatch match = MatchCell(cell, library.MatchTiles, library.FallbackTiles);
    if (match.Tile) {
        AddPlacedObject(document, *match.Tile, position);
        ++added;
    }
    return added;
}

std::string ImageMapImporter::SaveAsNewSlot(SaveData& document) {
    const std::string name = SaveStorage::MakeUniqueName(texts::kPictureSlotName);
    // Checked again just before writing, so an existing slot is not overwritten.
    if (SaveStorage::SlotExists(name)) throw std::logic_error("the slot '" + name + "' already exists");
    SaveStorage::Write(name, document);
    return name;
}

engine::IEnumerator ImageMapImporter::Analyze(std::shared_ptr<engine::Texture2D> texture, ProgressCallback onProgress,
                                              DoneCallback onComplete) {
    // Lives in the coroutine's frame and so keeps its state between the frames of the game.
    PictureAnalysis analysis(std::move(texture), std::move(onProgress), std::move(onComplete));
    while (!analysis.Step()) co_yield nullptr;
}

// The file is read in the first frame and decoded over the next ones; the analysis (nested, so it
// starts at once, in the frame the decode ends) reports when it has ended.
engine::IEnumerator ImageMapImporter::ImportFile(std::string path, ProgressCallback onProgress, DoneCallback onDone) {
    auto report = [&onDone](const ImageImportResult& result) {
        if (onDone) onDone(result);
    };
    std::optional<ImageImportResult> failure;
    std::vector<uint8_t> bytes;
    try {
        // Inside the try block, so an exception from the progress callback is reported as a
        // failure too.
        Send(onProgress, texts::kReading);
        failure = ReadStep(path, bytes);
    } catch (const std::exception& e) {
        failure = StepFailure(&e);
    }
    if (failure) {
        report(*failure);
        co_return;
    }
    // Lets a frame pass between reading and decoding, so the two do not add up to one long pause.
    co_yield nullptr;

    PictureDecode decode(std::move(bytes));
    for (;;) {
        bool ended = false;
        try {
            ended = decode.Step();
        } catch (const std::exception& e) {
            // Stored where the decoder puts its own failures, so one check after the loop covers
            // both kinds.
            decode.failure = StepFailure(&e);
            ended = true;
        }
        if (ended) break;
        co_yield nullptr;
    }
    if (decode.failure) {
        report(*decode.failure);
        co_return;
    }
    std::optional<ImageImportResult> result;
    // Named locals, never temporaries, in a co_yield: GCC 12 destroys such temporaries twice.
    DoneCallback keep = [&result](const ImageImportResult& r) { result = r; };
    engine::IEnumerator analysis = Analyze(std::move(decode.texture), onProgress, std::move(keep));
    co_yield std::move(analysis);
    // An analysis that ended without a result is reported as a failure, so the receiver still gets
    // an answer.
    report(result ? *result : StepFailure(nullptr));
}

} // namespace mireholt
