#pragma once

namespace engine {

enum class FileDialogStatus {
    None = 0,       // an unset result; never returned
    Chosen = 1,     // the path holds the user's file
    Cancelled = 2,  // no file, and nothing went wrong
    Failed = 3,     // no file; the error says why, for the caller to show
};

} // namespace engine
