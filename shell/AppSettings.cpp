/*
 * Reads and writes the global options straight through the player preferences, holding no copy
 * here, so a change stored elsewhere shows at the next call. The flag accessors share one pair of
 * helpers, and the two display functions ask PrivacyMode at the moment they build a text.
 */
#include "shell/AppSettings.h"

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/io/DeploymentSettings.h"

namespace mireholt {
namespace {

// A key that was never stored reads as 0 and so as off; a stored 2 is off as well.
bool GetFlag(std::string_view key) { return engine::PlayerPrefs::GetInt(std::string(key), 0) == 1; }

void SetFlag(std::string_view key, bool on) {
    engine::PlayerPrefs::SetInt(std::string(key), on ? 1 : 0);
    engine::PlayerPrefs::Save();
}

// The text after the last directory separator, as a file-name query gives it.
std::string_view FileNameOf(std::string_view path) {
    // For "/a/b.mhsave" the last slash is at 2, so the name is "b.mhsave". A path without a slash
    // comes back whole.
    size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

int64_t AppSettings::DiscordApplicationId() { return engine::DeploymentSettings::Get().presenceApplicationId; }

bool AppSettings::PrivacyMode() { return GetFlag(PrefPrivacyMode); }
void AppSettings::SetPrivacyMode(bool on) { SetFlag(PrefPrivacyMode, on); }
bool AppSettings::Fullscreen() { return GetFlag(PrefFullscreen); }
void AppSettings::SetFullscreen(bool on) { SetFlag(PrefFullscreen, on); }
bool AppSettings::WindowMaximized() { return GetFlag(PrefWindowMaximized); }
void AppSettings::SetWindowMaximized(bool on) { SetFlag(PrefWindowMaximized, on); }

int AppSettings::WindowWidth() { return engine::PlayerPrefs::GetInt(std::string(PrefWindowWidth), 1280); }
int AppSettings::WindowHeight() { return engine::PlayerPrefs::GetInt(std::string(PrefWindowHeight), 720); }

// The sizes are stored without a range check, so callers must pass values fit to be read back as a
// window size.
void AppSettings::SaveWindowSize(int width, int height, bool save) {
    engine::PlayerPrefs::SetInt(std::string(PrefWindowWidth), width);
    engine::PlayerPrefs::SetInt(std::string(PrefWindowHeight), height);
    if (save) engine::PlayerPrefs::Save();
}

std::string AppSettings::FormatPathForDisplay(std::string_view path) {
    std::string_view name = FileNameOf(path);
    // The platform test comes first, so an iPhone build never shows a full path.
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer)
        return std::string(IosPathLabel) + std::string(name);
    // Off iPhone, "/a/b.mhsave" gives "File: b.mhsave" in privacy mode and "Path: /a/b.mhsave"
    // otherwise.
    if (PrivacyMode()) return std::string(PrivatePathLabel) + std::string(name);
    return std::string(FullPathLabel) + std::string(path);
}

std::string AppSettings::FormatErrorForDisplay(const std::exception* error, std::string_view fallback) {
    // The null test also guards the what() call below.
    if (PrivacyMode() || !error) return std::string(fallback);
    return error->what();
}

} // namespace mireholt
