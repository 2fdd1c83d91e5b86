#pragma once
#include <string>
#include <string_view>

#include "engine/platform/FileDialogResult.h"

namespace mireholt {

// The open dialog for a picture of a board (the picture-to-layout import), opening in the
// user's Pictures folder. Results as NativeFileDialog gives them.
class PictureFileDialog {
public:
    static constexpr std::string_view BoardPictureTitle = "Choose a picture of a board";
    // The extension a picture dialog adds to a bare name (shared with the custom-image dialog).
    static constexpr std::string_view PictureExtension = "png";

    // Pictures the engine's decoder reads (PNG and JPEG), then all files; NUL-separated pairs.
    static std::string PictureFilter();
    static engine::FileDialogResult OpenPicture();
};

} // namespace mireholt
