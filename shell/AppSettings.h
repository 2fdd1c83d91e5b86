#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace mireholt {

// The user's few global options, kept in player preferences and read afresh on every call, and
// the build's fixed constants. Also the two functions every status text goes through, which
// hide full paths and exception texts in privacy mode. Main thread only.
class AppSettings {
public:
    // The extension of save-slot files, with its leading dot. Part of every slot file's name:
    // fixed for good.
    static constexpr std::string_view SaveFileExtension = ".mhsave";
    // The Steam integration is switched off in this build.
    static constexpr bool SteamBuild = false;
    // The presence service's application id (a deployment setting); 0 turns presence off.
    static int64_t DiscordApplicationId();

    static constexpr std::string_view PrefPrivacyMode = "Pref_PrivacyMode";
    static constexpr std::string_view PrefFullscreen = "Pref_Fullscreen";
    static constexpr std::string_view PrefWindowWidth = "Pref_WindowWidth";
    static constexpr std::string_view PrefWindowHeight = "Pref_WindowHeight";
    static constexpr std::string_view PrefWindowMaximized = "Pref_WindowMaximized";

    // Flags read as true only when the stored integer is exactly 1; setters store 1 or 0 and
    // save the preferences at once.
    static bool PrivacyMode();
    static void SetPrivacyMode(bool on);
    static bool Fullscreen();
    static void SetFullscreen(bool on);
    static bool WindowMaximized();
    static void SetWindowMaximized(bool on);
    // The stored window size as it is (1280 × 720 when nothing is stored).
    static int WindowWidth();
    static int WindowHeight();
    // Stores both; saves the preferences only when save is true.
    static void SaveWindowSize(int width, int height, bool save);

    // A path for a status line: on iPhone, or in privacy mode, a label and the file name alone;
    // otherwise a label and the whole path.
    static std::string FormatPathForDisplay(std::string_view path);
    // The error's own message, or fallback when there is no error or privacy mode is on.
    static std::string FormatErrorForDisplay(const std::exception* error, std::string_view fallback);

    static constexpr std::string_view IosPathLabel = "Saved in the app's files: ";
    static constexpr std::string_view PrivatePathLabel = "File: ";
    static constexpr std::string_view FullPathLabel = "Path: ";
};

} // namespace mireholt
