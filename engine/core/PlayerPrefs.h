#pragma once
#include <cstddef>
#include <string>

namespace engine {

// The user's preferences: one JSON file (Application::prefsPath()), loaded on first use and
// written atomically by Save and at a normal quit (through a symbolic link to its target).
// Entries this version does not read (unknown types, numbers out of range) are written back as
// they were read until the program sets them. A file that cannot be read (no permission, a
// folder, a pipe) is left as it is: defaults are used and nothing is saved in this run. A file
// that was read and is damaged (not JSON, not an object, nested deeper than JsonUtility allows,
// larger than kMaxFileBytes) is renamed to "<file>.corrupt" (".corrupt.2" and on when that is
// taken) and defaults are used. Either way one warning says why.
class PlayerPrefs {
public:
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file if anything changed since it was loaded or last saved.
    static void Save();

    // Forgets the loaded values (the next call loads the file again); for tests and start-up.
    static void Unload();
};

} // namespace engine
