#pragma once
#include <map>
#include <string>

namespace engine {

// The remote configuration values of the last fetch.
class RuntimeConfig {
public:
    RuntimeConfig() = default;
    explicit RuntimeConfig(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    bool HasKey(const std::string& key) const { return values_.contains(key); }
    // The value under `key`, or `defaultValue` when the key is missing.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const {
        auto it = values_.find(key);
        return it == values_.end() ? defaultValue : it->second;
    }

private:
    std::map<std::string, std::string> values_;
};

} // namespace engine
