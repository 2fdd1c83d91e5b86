/*
 * Keeps preferences in memory as typed values beside the JSON entries they were read from, and
 * joins the two again when saving. Getters, setters and deletes first call Load, which reads the
 * file once until Unload and leaves no values when it is missing, unreadable or damaged. Changes
 * stay in memory and mark the store dirty; Save writes them out, unless the file is one that must
 * be kept. An entry still in asRead has not been changed since loading, and it wins over the typed
 * value on Save.
 */
#include "engine/core/PlayerPrefs.h"
#include "engine/core/StaticReset.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonUtility.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    bool dirty = false;
    // The file is there but could not be read: it is never written over in this run.
    bool keepFile = false;
    // What the getters see. A key that was read and understood is here and in asRead until it is
    // changed or deleted.
    std::map<std::string, Value> values;
    // Every entry as it stood in the file; an entry the program has not set since is written
    // back exactly so, whatever it holds (a later version's settings, a number no type here takes).
    nlohmann::json asRead = nlohmann::json::object();
};

Store& S() {
    static Store s;
    return s;
}

// The typed value of a file entry ({"int": 1} / {"float": 0.5} / {"string": "x"}), when it is
// one this version reads without changing it.
std::optional<Value> Typed(const nlohmann::json& v) {
    if (!v.is_object()) return std::nullopt;
    // An integer under "int" settles the result here: 3000000000 does not fit and gives nothing,
    // even with a "float" beside it.
    if (auto x = v.find("int"); x != v.end() && x->is_number_integer()) {
        // The parser keeps non-negative integers as unsigned; one above the int64_t range would
        // wrap if it were read as signed.
        if (x->is_number_unsigned()) {
            const uint64_t u = x->get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return Value(static_cast<int>(u));
        } else if (const int64_t i = x->get<int64_t>(); std::in_range<int>(i)) {
            return Value(static_cast<int>(i));
        }
        return std::nullopt;
    }
    if (auto x = v.find("float"); x != v.end() && x->is_number()) {
        const double d = x->get<double>();
        // Beyond FLT_MAX plus half a step the value would round to infinity.
        if (std::isfinite(d) && std::fabs(d) < 0x1.ffffffp+127) return Value(static_cast<float>(d));
        return std::nullopt;
    }
    if (auto x = v.find("string"); x != v.end() && x->is_string()) return Value(x->get<std::string>());
    return std::nullopt;
}

nlohmann::json Entry(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return {{"int", *i}};
    if (auto* f = std::get_if<float>(&v)) {
        // The double nearest the float's shortest text, so 0.1f is written "0.1".
        char buf[32];
        // Plain widening would put 0.10000000149011612 in the file for 0.1f. The text has no
        // terminating null, so end bounds the parse.
        auto end = std::to_chars(buf, buf + sizeof buf, *f).ptr;
        double d = 0.0;
        std::from_chars(buf, end, d);
        return {{"float", d}};
    }
    return {{"string", std::get<std::string>(v)}};
}

// Moves a damaged file out of the way under a name no earlier incident took:
// prefs.json.corrupt, then prefs.json.corrupt.2, .3, ... The name, or "" with *why set.
std::string SetAside(const std::string& path, std::string& why) {
    for (int n = 1; n <= 1000; ++n) {
        std::string aside = path + ".corrupt";
        if (n > 1) aside += "." + std::to_string(n);
        if (AtomicFile::RenameNoReplace(path, aside)) return aside;
        // Only a taken name leads on to the next number; any other error ends the search.
        if (errno != EEXIST) {
            why = std::strerror(errno);
            return {};
        }
    }
    why = "every name for it is taken";
    return {};
}

void Load() {
    Store& s = S();
    if (s.loaded) return;
    // Set before reading, so that a failed load is neither repeated nor warned about again on each
    // later call.
    s.loaded = true;
    s.values.clear();
    s.asRead = nlohmann::json::object();
    const std::string path = Application::prefsPath();
    // A save killed half-way leaves its temporary beside the file.
    AtomicFile::RemoveStaleTemporaries(std::filesystem::path(path).parent_path().string());

    auto keepAsIs = [&](const std::string& why) {
        s.keepFile = true;
        Debug::LogWarning("The preferences file " + path + " cannot be read (" + why +
                          "); defaults are used for this run and the file is left as it is");
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A missing file is no fault: there is no warning, and Save may create it.
        if (errno != ENOENT) keepAsIs(std::strerror(errno));
        return;
    }
    if (S_ISDIR(st.st_mode)) return keepAsIs("it is a folder");
    // stat follows symbolic links, so a link to a regular file passes this test.
    if (!S_ISREG(st.st_mode)) return keepAsIs("it is not a regular file");

    std::string damage;
    std::vector<uint8_t> bytes;
    // Tested before reading, so an oversized file is never loaded: 1048576 bytes are still
    // accepted, 1048577 count as damage.
    if (static_cast<uint64_t>(st.st_size) > PlayerPrefs::kMaxFileBytes) {
        damage = "larger than " + std::to_string(PlayerPrefs::kMaxFileBytes) + " bytes";
    } else {
        std::string error;
        // A failed read says nothing about the contents, so the file stays in place instead of
        // being set aside as damaged.
        if (!AtomicFile::ReadAll(path, bytes, PlayerPrefs::kMaxFileBytes, &error)) return keepAsIs(error);
        try {
            s.asRead = JsonUtility::ParseObject(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            // An entry that Typed rejects stays in asRead alone: getters return their default for
            // it, HasKey still finds it and Save writes it back.
            for (const auto& [key, entry] : s.asRead.items())
                if (auto v = Typed(entry)) s.values.emplace(key, std::move(*v));
            return;
        } catch (const std::exception& e) {
            damage = e.what();
        }
    }
    s.values.clear();
    s.asRead = nlohmann::json::object();
    std::string why;
    const std::string aside = SetAside(path, why);
    // The damaged file still sits at the path, where a save would replace it, so saving is
    // switched off too.
    if (aside.empty()) {
        keepAsIs(damage + ", and it could not be moved aside: " + why);
        return;
    }
    Debug::LogWarning("The preferences file was damaged (" + damage +
                      "); defaults are used and the file was kept as " +
                      std::filesystem::path(aside).filename().string());
}

void Set(const std::string& key, Value v) {
    Load();
    Store& s = S();
    auto it = s.values.find(key);
    // The comparison includes the type: int 1 over float 1 is a change, int 1 over int 1 is not.
    if (it != s.values.end() && it->second == v) return;
    s.values[key] = std::move(v);
    // Without this, Save would find the old entry and write it in place of the new value.
    s.asRead.erase(key);
    s.dirty = true;
}

} // namespace

int PlayerPrefs::GetInt(const std::string& key, int d) {
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end()) return d;
    // Nothing is converted: with {"float": 0.5} stored, GetInt returns d.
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
// JSON has no infinity or NaN. A NaN would also differ from itself, so Set would see a change
// every time.
void PlayerPrefs::SetFloat(const std::string& key, float v) { Set(key, std::isfinite(v) ? v : 0.0f); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { Set(key, v); }

bool PlayerPrefs::HasKey(const std::string& key) {
    Load();
    return S().values.count(key) > 0 || S().asRead.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Load();
    // Adding the counts, unlike ||, makes both erases run.
    const bool had = S().values.erase(key) + S().asRead.erase(key) > 0;
    if (had) S().dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Load();
    if (!S().values.empty() || !S().asRead.empty()) S().dirty = true;
    S().values.clear();
    S().asRead = nlohmann::json::object();
}

void PlayerPrefs::Save() {
    Store& s = S();
    if (!s.loaded || !s.dirty || s.keepFile) return;
    // Entries as read go first and only absent keys are added: with "a" read and "b" set, "a"
    // keeps its file form.
    nlohmann::json j = s.asRead;
    for (const auto& [k, v] : s.values)
        if (!j.contains(k)) j[k] = Entry(v);
    const std::string path = Application::prefsPath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    // The replace handler substitutes U+FFFD for invalid UTF-8, where the default one throws. A
    // failed write leaves dirty set, so the next Save tries again.
    if (AtomicFile::Write(path, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), &error)) s.dirty = false;
    else Debug::LogWarning("The preferences could not be saved: " + error);
}

// Drops unsaved changes; with keepFile cleared as well, the next Load judges the file afresh.
void PlayerPrefs::Unload() {
    S().loaded = false;
    S().dirty = false;
    S().keepFile = false;
    S().values.clear();
    S().asRead = nlohmann::json::object();
}

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&engine::PlayerPrefs::Unload);
