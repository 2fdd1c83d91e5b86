// Feeds arbitrary bytes to the preferences reader as the preferences file: it must refuse or
// read, never crash, and a file it reads must come back from a rewrite with every entry as it
// was (only the one the program set is new).
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/mireholt-prefs-fuzz-XXXXXX");
        if (!::mkdtemp(pattern.data())) abort();
        engine::Application::ConfigurePaths(pattern);
        return pattern;
    }();
    return folder;
}

nlohmann::json ParseOrNull(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return nlohmann::json::parse(in, nullptr, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;  // damaged files are reported; keep the run's output short
    quiet.Clear();
    const std::string path = engine::Application::prefsPath();
    (void)Folder();
    std::remove(path.c_str());
    for (const char* aside : {".corrupt", ".corrupt.2"}) std::remove((path + aside).c_str());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::PlayerPrefs::Unload();
    (void)engine::PlayerPrefs::GetInt("count");
    (void)engine::PlayerPrefs::GetFloat("volume");
    (void)engine::PlayerPrefs::GetString("name");
    const bool read = quiet.Count(engine::LogType::Warning) == 0;
    nlohmann::json before = read ? ParseOrNull(path) : nlohmann::json();
    engine::PlayerPrefs::SetInt("fuzz-probe", 1);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Unload();
    if (read && before.is_object()) {
        nlohmann::json after = ParseOrNull(path);
        if (!after.is_object() || after.size() != before.size() + !before.contains("fuzz-probe")) abort();
        for (const auto& [key, value] : before.items())
            if (key != "fuzz-probe" && after[key] != value) abort();
        if (engine::PlayerPrefs::GetInt("fuzz-probe") != 1) abort();
        engine::PlayerPrefs::Unload();
    }
    return 0;
}
