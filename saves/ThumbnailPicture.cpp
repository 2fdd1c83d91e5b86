/*
 * Turns encoded picture bytes into a small point-filtered texture, in one call or over many. A
 * Band keeps the row decoder, and later the full-size picture, between steps. Both ways end in
 * Shrunk, so the result is bounded and filtered alike.
 */
#include "saves/ThumbnailPicture.h"

#include <algorithm>

#include "engine/render/ImageConversion.h"
#include "engine/render/PixelOps.h"
#include "engine/render/PngRowDecoder.h"
#include "engine/render/Texture2D.h"

namespace mireholt {

std::shared_ptr<engine::Texture2D> ThumbnailPicture::Decode(const std::vector<uint8_t>& bytes, int maxSide) {
    if (bytes.empty()) return nullptr;
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::BGRA32);
    std::string error;
    if (!engine::ImageConversion::LoadImage(*texture, bytes, engine::ImageLimits{}, error)) return nullptr;
    return Shrunk(std::move(texture), maxSide);
}

std::shared_ptr<engine::Texture2D> ThumbnailPicture::Shrunk(std::shared_ptr<engine::Texture2D> texture, int maxSide) {
    const int w = texture->width(), h = texture->height();
    if (w > maxSide || h > maxSide) {
        // One factor serves both sides, keeping the proportions: 2048 × 1024 at maxSide 512 gives
        // 0.25, so 512 × 256. A 1024 × 1 strip at 512 gets height 0.5, cut to 0 and raised to 1.
        const double k = static_cast<double>(maxSide) / static_cast<double>(std::max(w, h));
        const int nw = std::max(1, static_cast<int>(w * k)), nh = std::max(1, static_cast<int>(h * k));
        std::vector<engine::Color32> pixels = engine::PixelOps::Resample(*texture, nw, nh);
        texture = engine::Texture2D::Create(nw, nh, engine::TextureFormat::BGRA32);
        texture->SetPixels32(pixels);
        texture->Apply();
    }
    texture->SetFilterMode(engine::FilterMode::Point);
    return texture;
}

struct ThumbnailPicture::Steps::Band {
    engine::PngRowDecoder decoder;
    // The whole picture once every row is decoded, shrunk in the step after.
    std::shared_ptr<engine::Texture2D> taken;
};

ThumbnailPicture::Steps::Steps(SharedBytes bytes, int maxSide) : bytes_(std::move(bytes)), maxSide_(maxSide) {}
// Defined here because unique_ptr needs the complete Band to delete it.
ThumbnailPicture::Steps::~Steps() = default;

bool ThumbnailPicture::Steps::Step(int rows) {
    if (done_) return true;
    if (!bytes_ || bytes_->empty()) return done_ = true;
    std::string error;
    if (!band_) {
        band_ = std::make_unique<Band>();
        // Begin also refuses bytes that are not PNG; Decode then settles whether there is a
        // picture.
        if (engine::PngRowDecoder::IsInterlaced(*bytes_) || !band_->decoder.Begin(*bytes_, engine::ImageLimits{}, error)) {
            result_ = Decode(*bytes_, maxSide_);
            return done_ = true;
        }
    }
    // After the last rows, turning the picture upright and shrinking it take a step each, so
    // that no step holds more than one of them.
    if (band_->taken) {
        result_ = Shrunk(std::move(band_->taken), maxSide_);
        band_.reset();
        return done_ = true;
    }
    // Reached on the call after the last rows; the shrinking waits for one more call.
    if (band_->decoder.done()) {
        auto texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGBA32);
        if (!band_->decoder.TakeInto(*texture)) {
            band_.reset();
            return done_ = true;
        }
        band_->taken = std::move(texture);
        return false;
    }
    // A failed band ends the work with result_ still empty, so Take gives none.
    if (!band_->decoder.DecodeRows(rows, error)) return done_ = true;
    return false;
}

} // namespace mireholt
