#include "engine/core/PlayerPrefs.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/io/AtomicFile.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;
};

Store& S() {
    static Store s;
    return s;
}

// File form: {"key": {"int": 1}} / {"float": 0.5} / {"string": "x"}, so types survive.
void Load() {
    Store& s = S();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    const std::string path = Application::prefsPath();
    // A save killed half-way leaves its temporary beside the file.
    AtomicFile::RemoveStaleTemporaries(std::filesystem::path(path).parent_path().string());
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::vector<uint8_t> bytes;
    std::string error;
    bool ok = AtomicFile::ReadAll(path, bytes, 16 * 1024 * 1024, &error);
    try {
        if (!ok) throw std::runtime_error(error);
        auto j = nlohmann::json::parse(bytes.begin(), bytes.end());
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.items()) {
            if (!v.is_object()) continue;
            if (v.contains("int") && v["int"].is_number_integer()) s.values[k] = v["int"].get<int>();
            else if (v.contains("float") && v["float"].is_number()) s.values[k] = v["float"].get<float>();
            else if (v.contains("string") && v["string"].is_string()) s.values[k] = v["string"].get<std::string>();
        }
    } catch (const std::exception& e) {
        s.values.clear();
        std::string aside = path + ".corrupt";
        std::filesystem::rename(path, aside, ec);
        Debug::LogWarning("The preferences file could not be read (" + std::string(e.what()) +
                          "); defaults are used and the file was kept aside as prefs.json.corrupt");
    }
}

void Set(const std::string& key, Value v) {
    Load();
    Store& s = S();
    auto it = s.values.find(key);
    if (it != s.values.end() && it->second == v) return;
    s.values[key] = std::move(v);
    s.dirty = true;
}

} // namespace

int PlayerPrefs::GetInt(const std::string& key, int d) {
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end()) return d;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return d;
}

float PlayerPrefs::GetFloat(const std::string& key, float d) {
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end()) return d;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return d;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end()) return d;
    if (auto* str = std::get_if<std::string>(&it->second)) return *str;
    return d;
}

void PlayerPrefs::SetInt(const std::string& key, int v) { Set(key, v); }
void PlayerPrefs::SetFloat(const std::string& key, float v) { Set(key, std::isfinite(v) ? v : 0.0f); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { Set(key, v); }

bool PlayerPrefs::HasKey(const std::string& key) {
    Load();
    return S().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Load();
    if (S().values.erase(key)) S().dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Load();
    if (!S().values.empty()) S().dirty = true;
    S().values.clear();
}

void PlayerPrefs::Save() {
    Store& s = S();
    if (!s.loaded || !s.dirty) return;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) j[k] = {{"float", *f}};
        else j[k] = {{"string", std::get<std::string>(v)}};
    }
    const std::string path = Application::prefsPath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    if (AtomicFile::Write(path, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), &error)) s.dirty = false;
    else Debug::LogWarning("The preferences could not be saved: " + error);
}

void PlayerPrefs::Unload() {
    S().loaded = false;
    S().dirty = false;
    S().values.clear();
}

} // namespace engine
