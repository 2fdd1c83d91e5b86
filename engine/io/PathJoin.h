#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// folder/name. The name is taken below the folder even when it starts with a slash, so a name
// read from outside can never join to a path elsewhere.
inline std::string JoinPath(std::string_view folder, std::string_view name) {
    return (std::filesystem::path(folder) / std::filesystem::path(name).relative_path()).string();
}

} // namespace engine
