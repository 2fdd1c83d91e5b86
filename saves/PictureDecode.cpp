/*
 * Decodes a picture over repeated Step calls until either texture or failure is set. The first
 * call checks the header, then decodes the picture whole or starts the row decoder that later
 * calls continue. Both outcomes free the input bytes, and further calls return true without work.
 */
#include "saves/PictureDecode.h"

#include "saves/ImageMapImporter.h"
#include "saves/PictureImportTexts.h"

namespace mireholt {

namespace texts = picture_import;

PictureDecode::PictureDecode(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    // The width is the longer side, so it bounds both.
    limits_.maxSide = ImageMapImporter::PictureWidth;
    limits_.maxPixels = int64_t(ImageMapImporter::PictureWidth) * ImageMapImporter::PictureHeight;
}

bool PictureDecode::Step() {
    if (texture || failure) return true;
    std::string error;
    if (!started_) {
        started_ = true;
        engine::ImageInfo info;
        if (!engine::ImageConversion::ReadImageInfo(bytes_, info, error)) return Fail(texts::kNotAPicture);
        if (info.width != ImageMapImporter::PictureWidth || info.height != ImageMapImporter::PictureHeight)
            return Fail(texts::kWrongSize);
        // An interlaced PNG spreads its pixels over several passes, so it is decoded whole, not in
        // bands of rows.
        if (info.type != engine::ImageFileType::Png || engine::PngRowDecoder::IsInterlaced(bytes_)) {
            auto t = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGBA32);
            if (!engine::ImageConversion::LoadImage(*t, bytes_, limits_, error)) return Fail(texts::kNotAPicture);
            return Done(std::move(t));
        }
        if (!png_.Begin(bytes_, limits_, error)) return Fail(texts::kNotAPicture);
    }
    // The first call also gets here, so 1920 rows at 320 a call take six calls.
    if (!png_.DecodeRows(kRowsPerFrame, error)) return Fail(texts::kNotAPicture);
    if (!png_.done()) return false;
    auto t = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGBA32);
    if (!png_.TakeInto(*t)) return Fail(texts::kNotAPicture);
    return Done(std::move(t));
}

bool PictureDecode::Fail(std::string_view message) {
    failure = ImageImportResult::Failure(std::string(message));
    std::vector<uint8_t>().swap(bytes_);
    return true;
}

bool PictureDecode::Done(std::shared_ptr<engine::Texture2D> t) {
    t->SetFilterMode(engine::FilterMode::Point);
    texture = std::move(t);
    std::vector<uint8_t>().swap(bytes_);
    return true;
}

} // namespace mireholt
