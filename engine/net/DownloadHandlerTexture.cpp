/*
 * Turns a completed body into a texture and hands it out only through a request that ended in
 * success.
 */
#include "engine/net/DownloadHandlerTexture.h"

#include "engine/net/WebRequest.h"

namespace engine {

bool DownloadHandlerTexture::CompleteContent(std::string& error) {
    std::string reason;
    auto texture = Texture2D::Create(1, 1);
    if (!ImageConversion::LoadImage(*texture, data(), limits_, reason)) {
        error = "the picture could not be decoded: " + reason;
        return false;
    }
    // Stored only after decoding succeeded, so a picture that fails never shows up as a half-made
    // texture.
    texture_ = std::move(texture);
    return true;
}

std::shared_ptr<Texture2D> DownloadHandlerTexture::GetContent(const WebRequest& request) {
    if (request.result() != WebRequest::Result::Success) return nullptr;
    auto* handler = dynamic_cast<const DownloadHandlerTexture*>(request.downloadHandler());
    return handler ? handler->texture() : nullptr;
}

} // namespace engine
