#pragma once
#include <memory>
#include <string>

#include "engine/net/DownloadHandlerTexture.h"
#include "engine/net/WebRequest.h"

namespace engine {

// Requests for pictures: the body is decoded into a texture (see DownloadHandlerTexture).
class WebRequestTexture {
public:
    static std::unique_ptr<WebRequest> GetTexture(std::string url, ImageLimits limits = {}) {
        return std::make_unique<WebRequest>(std::move(url), std::make_unique<DownloadHandlerTexture>(limits));
    }
};

} // namespace engine
