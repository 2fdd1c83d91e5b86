/*
 * Finds folders from the environment, the XDG user-dirs.dirs file and the account database.
 * Documents and Pictures go through Resolve, which tries the configured entry, then the default
 * name under the home folder, then the home folder itself. ProgramPictures builds on Pictures
 * unless a data folder override is in force.
 */
#include "shell/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/core/Application.h"

namespace mireholt {
namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// The value of `key` in user-dirs.dirs: a quoted absolute path or one starting with $HOME/.
// Empty when the file or the key is missing or the value takes another form.
std::string XdgUserDir(std::string_view key, const std::string& home) {
    std::ifstream in(EnvOr("XDG_CONFIG_HOME", home + "/.config") + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        std::string_view l(line);
        // The prefix test must run first: it proves the line is at least as long as the key,
        // without which the second substr could throw.
        if (l.substr(0, key.size()) != key || l.substr(key.size(), 2) != "=\"") continue;
        l.remove_prefix(key.size() + 2);
        const size_t end = l.find('"');
        if (end == std::string_view::npos) return {};
        std::string_view value = l.substr(0, end);
        if (value == "$HOME") return home;
        // Dropping 5 characters keeps the slash, so $HOME/Docs with home /h gives /h/Docs.
        if (value.substr(0, 6) == "$HOME/") return home + std::string(value.substr(5));
        if (!value.empty() && value.front() == '/') return std::string(value);
        return {};
    }
    return {};
}

std::string Resolve(std::string_view key, const char* defaultName) {
    const std::string home = UserFolders::Home();
    std::string dir = XdgUserDir(key, home);
    if (!dir.empty()) return dir;
    if (home.empty()) return {};
    std::error_code ec;
    const std::string fallback = home + "/" + defaultName;
    // The error_code overload reports a failed lookup as false instead of throwing, which leads to
    // the home folder.
    return std::filesystem::is_directory(fallback, ec) ? fallback : home;
}

} // namespace

std::string UserFolders::Home() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string UserFolders::Documents() { return Resolve("XDG_DOCUMENTS_DIR", "Documents"); }
std::string UserFolders::Pictures() { return Resolve("XDG_PICTURES_DIR", "Pictures"); }

std::string UserFolders::ProgramPictures() {
    // With an override, the empty string sends the result to the data folder and Pictures is not
    // consulted.
    const std::string pictures = engine::Application::hasDataDirOverride() ? std::string() : Pictures();
    if (pictures.empty())
        return (std::filesystem::path(engine::Application::persistentDataPath()) / "Pictures").string();
    return (std::filesystem::path(pictures) / engine::Application::productName()).string();
}

} // namespace mireholt
