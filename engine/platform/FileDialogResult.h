#pragma once
#include <string>

#include "engine/platform/FileDialogStatus.h"

namespace engine {

// What a file dialog gave. `Path` is set only when Chosen, `Error` only when Failed.
struct FileDialogResult {
    FileDialogStatus Status = FileDialogStatus::None;
    std::string Path;
    std::string Error;

    static FileDialogResult Chosen(std::string path) { return {FileDialogStatus::Chosen, std::move(path), {}}; }
    static FileDialogResult Cancelled() { return {FileDialogStatus::Cancelled, {}, {}}; }
    static FileDialogResult Failed(std::string error) { return {FileDialogStatus::Failed, {}, std::move(error)}; }
};

} // namespace engine
