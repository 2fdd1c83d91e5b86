#pragma once
#include <string>

namespace engine {

// The user's preferences: one JSON file (Application::prefsPath()), loaded on first use and
// written atomically by Save and at a normal quit. A corrupt file gives defaults and one warning
// and is kept aside as "<file>.corrupt".
class PlayerPrefs {
public:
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
