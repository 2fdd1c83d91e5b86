#pragma once
#include <memory>

#include "engine/net/DownloadHandler.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"

namespace engine {

class WebRequest;

// Decodes a downloaded PNG or JPEG into a texture once the response is complete. The picture's
// header is checked against the limits before any pixel memory is taken, so a small file that
// declares a huge picture fails the request instead of exhausting memory.
class DownloadHandlerTexture : public DownloadHandler {
public:
    explicit DownloadHandlerTexture(ImageLimits limits = {}) : limits_(limits) {}

    const ImageLimits& limits() const { return limits_; }
    // The decoded picture; null until a successful request decoded one.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

    // The texture of a finished, successful texture request; null in every other case.
    static std::shared_ptr<Texture2D> GetContent(const WebRequest& request);

protected:
    bool CompleteContent(std::string& error) override;

private:
    ImageLimits limits_;
    std::shared_ptr<Texture2D> texture_;
};

} // namespace engine
