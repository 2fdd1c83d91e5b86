#pragma once
#include "engine/platform/FileDialogRequest.h"
#include "engine/platform/FileDialogResult.h"

namespace engine {

// What shows a file dialog. Run blocks until the dialog is closed.
class FileDialogBackend {
public:
    virtual ~FileDialogBackend() = default;
    virtual FileDialogResult Run(const FileDialogRequest& request) = 0;
};

} // namespace engine
