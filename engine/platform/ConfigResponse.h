#pragma once
#include <map>
#include <string>

namespace engine {

// Where fetched remote configuration came from.
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

// A finished fetch of the remote configuration, as the fetch-completed event hands it out.
struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
    // The application configuration's values by key.
    std::map<std::string, std::string> configs;
};

} // namespace engine
