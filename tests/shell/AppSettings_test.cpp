/*
 * Pins down how the settings are stored as preferences and how paths and error texts are worded
 * for the screen. Each fixture test points the application at a fresh temporary folder, so stored
 * values neither carry over between tests nor touch the user's own. Unloading the preferences
 * drops what is held in memory, so a read after it shows just what was saved.
 */
#include "shell/AppSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"

using engine::PlayerPrefs;
using mireholt::AppSettings;

namespace {

class AppSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp writes the unique suffix over the
        // six X's in place, so the pattern must be a writable string, and dir_ is copied from it
        // only afterwards.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/mireholt-appsettings-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        engine::Application::ConfigurePaths(dir_);
        // Drops values loaded under an earlier path, so the next read comes from the new folder.
        PlayerPrefs::Unload();
    }
    void TearDown() override {
        PlayerPrefs::Unload();
        std::error_code ec;
        // With an error_code the removal doesn't throw when it fails, so cleaning up can't fail a
        // test.
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
};

TEST_F(AppSettingsTest, FlagsAreTrueOnlyForOne) {
    for (int stored : {0, 2, -1, 100}) {
        PlayerPrefs::SetInt("Pref_PrivacyMode", stored);
        EXPECT_FALSE(AppSettings::PrivacyMode()) << stored;
    }
    PlayerPrefs::SetInt("Pref_PrivacyMode", 1);
    EXPECT_TRUE(AppSettings::PrivacyMode());
    // Flags that were never stored read as false.
    EXPECT_FALSE(AppSettings::Fullscreen());
    EXPECT_FALSE(AppSettings::WindowMaximized());
}

TEST_F(AppSettingsTest, SettersStoreZeroOrOneAndSaveAtOnce) {
    AppSettings::SetPrivacyMode(true);
    AppSettings::SetFullscreen(true);
    AppSettings::SetWindowMaximized(false);
    PlayerPrefs::Unload();  // what was saved is what the next run sees
    // The default of -5 is a value no setter stores, so a key that wasn't saved can't pass for 0
    // or 1.
    EXPECT_EQ(PlayerPrefs::GetInt("Pref_PrivacyMode", -5), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Pref_Fullscreen", -5), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Pref_WindowMaximized", -5), 0);
    AppSettings::SetPrivacyMode(false);
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("Pref_PrivacyMode", -5), 0);
}

TEST_F(AppSettingsTest, WindowSizeAsStored) {
    EXPECT_EQ(AppSettings::WindowWidth(), 1280);
    EXPECT_EQ(AppSettings::WindowHeight(), 720);
    // The last argument decides whether the size is saved at once. With false, 100 x 50 is visible
    // until the unload, after which the default width of 1280 returns.
    AppSettings::SaveWindowSize(100, 50, false);
    EXPECT_EQ(AppSettings::WindowWidth(), 100);
    EXPECT_EQ(AppSettings::WindowHeight(), 50);
    PlayerPrefs::Unload();
    EXPECT_EQ(AppSettings::WindowWidth(), 1280) << "not saved";
    AppSettings::SaveWindowSize(1920, 1080, true);
    PlayerPrefs::Unload();
    EXPECT_EQ(AppSettings::WindowWidth(), 1920);
}

TEST_F(AppSettingsTest, PathsForDisplay) {
    const std::string path = "/home/someone/.local/share/mireholt/Saves/Slots/My Map.mhsave";
    EXPECT_EQ(AppSettings::FormatPathForDisplay(path), std::string(AppSettings::FullPathLabel) + path);
    std::string longPath(5000, 'a');
    EXPECT_EQ(AppSettings::FormatPathForDisplay(longPath), std::string(AppSettings::FullPathLabel) + longPath);
    AppSettings::SetPrivacyMode(true);
    EXPECT_EQ(AppSettings::FormatPathForDisplay(path), std::string(AppSettings::PrivatePathLabel) + "My Map.mhsave");
    // In privacy mode only what follows the last slash is shown. This path ends in a slash, so the
    // label stands alone.
    EXPECT_EQ(AppSettings::FormatPathForDisplay("/a/folder/"), std::string(AppSettings::PrivatePathLabel));
    EXPECT_EQ(AppSettings::FormatPathForDisplay("bare.png"), std::string(AppSettings::PrivatePathLabel) + "bare.png");
}

TEST_F(AppSettingsTest, ErrorsForDisplay) {
    std::runtime_error error("cannot write /home/someone/file: No space left on device");
    EXPECT_EQ(AppSettings::FormatErrorForDisplay(&error, "Saving failed."), error.what());
    // Without an error the fallback text is used, even with privacy mode off.
    EXPECT_EQ(AppSettings::FormatErrorForDisplay(nullptr, "Saving failed."), "Saving failed.");
    AppSettings::SetPrivacyMode(true);
    // An error's own text may contain a path, as this one does, so privacy mode shows the fallback
    // instead.
    EXPECT_EQ(AppSettings::FormatErrorForDisplay(&error, "Saving failed."), "Saving failed.");
}

// Users' slot files carry it: it never changes.
TEST(AppSettingsConstants, TheSaveFileExtensionIsFixed) {
    EXPECT_EQ(AppSettings::SaveFileExtension, ".mhsave");
    EXPECT_FALSE(AppSettings::SteamBuild);
}

} // namespace
