#pragma once
#include <string>
#include <vector>

namespace engine {

// One dialog as a backend shows it, taken from an OpenFileName record.
struct FileDialogRequest {
    struct Filter {
        std::string description;
        std::vector<std::string> patterns;  // "*.png", "*"
    };

    bool save = false;
    std::string title;
    std::vector<Filter> filters;
    // Which filter applies first (0-based).
    size_t filterIndex = 0;
    std::string initialDirectory;
    // A name, or a full path, to show at first; empty for none.
    std::string initialFile;
    std::string defaultExtension;
    bool fileMustExist = false;
    bool overwritePrompt = false;
};

} // namespace engine
