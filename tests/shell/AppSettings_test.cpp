#include "shell/AppSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ShellFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "shell/PersistentObject.h"

namespace mireholt {
namespace {

using engine::PlayerPrefs;

class AppSettingsTest : public ShellFixture {};

struct FlagCase {
    int stored;
    bool expected;
};

TEST_F(AppSettingsTest, AFlagIsOnOnlyWhenTheStoredNumberIsExactlyOne) {
    const FlagCase cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    struct Flag {
        std::string_view key;
        bool (*read)();
    };
    const Flag flags[] = {{AppSettings::PrefPrivacyMode, &AppSettings::PrivacyMode},
                          {AppSettings::PrefFullscreen, &AppSettings::Fullscreen},
                          {AppSettings::PrefWindowMaximized, &AppSettings::WindowMaximized}};
    for (const Flag& flag : flags) {
        EXPECT_FALSE(flag.read()) << flag.key << " with nothing stored";
        for (const FlagCase& c : cases) {
            PlayerPrefs::SetInt(std::string(flag.key), c.stored);
            EXPECT_EQ(flag.read(), c.expected) << flag.key << " stored as " << c.stored;
        }
    }
}

TEST_F(AppSettingsTest, FlagSettersStoreOneOrZeroAndSaveAtOnce) {
    struct Setter {
        std::string_view key;
        void (*set)(bool);
    };
    const Setter setters[] = {{AppSettings::PrefPrivacyMode, &AppSettings::SetPrivacyMode},
                              {AppSettings::PrefFullscreen, &AppSettings::SetFullscreen},
                              {AppSettings::PrefWindowMaximized, &AppSettings::SetWindowMaximized}};
    for (const Setter& s : setters) {
        PlayerPrefs::SetInt(std::string(s.key), 2);
        s.set(true);
        PlayerPrefs::Unload();  // what is read next comes from the file
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(s.key), -5), 1) << s.key;
        s.set(false);
        PlayerPrefs::Unload();
        EXPECT_EQ(PlayerPrefs::GetInt(std::string(s.key), -5), 0) << s.key;
    }
}

TEST_F(AppSettingsTest, WindowSizeIsReturnedAsStoredWithDefaultsWhenAbsent) {
    EXPECT_EQ(AppSettings::WindowWidth(), 1280);
    EXPECT_EQ(AppSettings::WindowHeight(), 720);
    AppSettings::SaveWindowSize(100, 50, false);
    EXPECT_EQ(AppSettings::WindowWidth(), 100);
    EXPECT_EQ(AppSettings::WindowHeight(), 50);
}

TEST_F(AppSettingsTest, SaveWindowSizeFlushesOnlyWhenAsked) {
    AppSettings::SaveWindowSize(1000, 700, false);
    PlayerPrefs::Unload();
    EXPECT_EQ(AppSettings::WindowWidth(), 1280);
    AppSettings::SaveWindowSize(1000, 700, true);
    PlayerPrefs::Unload();
    EXPECT_EQ(AppSettings::WindowWidth(), 1000);
    EXPECT_EQ(AppSettings::WindowHeight(), 700);
}

TEST_F(AppSettingsTest, PathsForDisplayHideTheFolderInPrivacyMode) {
    const std::string longPath = "/home/user/" + std::string(5000, 'x') + "/slot.mhsave";
    struct Case {
        bool privacy;
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {false, "/data/saves/slot.mhsave", std::string(AppSettings::FullPathLabel) + "/data/saves/slot.mhsave"},
        {false, longPath, std::string(AppSettings::FullPathLabel) + longPath},
        {false, "/data/saves/", std::string(AppSettings::FullPathLabel) + "/data/saves/"},
        {true, "/data/saves/slot.mhsave", std::string(AppSettings::PrivatePathLabel) + "slot.mhsave"},
        {true, "/data/saves/", std::string(AppSettings::PrivatePathLabel)},
        {true, "slot.mhsave", std::string(AppSettings::PrivatePathLabel) + "slot.mhsave"},
        {true, "", std::string(AppSettings::PrivatePathLabel)},
    };
    for (const Case& c : cases) {
        AppSettings::SetPrivacyMode(c.privacy);
        EXPECT_EQ(AppSettings::FormatPathForDisplay(c.path), c.expected)
            << "privacy " << c.privacy << ", path " << c.path.substr(0, 40);
    }
}

TEST_F(AppSettingsTest, ErrorsForDisplayShowTheMessageOnlyOutsidePrivacyMode) {
    const std::runtime_error error("disk full at /home/user/saves");
    AppSettings::SetPrivacyMode(false);
    EXPECT_EQ(AppSettings::FormatErrorForDisplay(&error, "Saving failed."), "disk full at /home/user/saves");
    EXPECT_EQ(AppSettings::FormatErrorForDisplay(nullptr, "Saving failed."), "Saving failed.");
    AppSettings::SetPrivacyMode(true);
    EXPECT_EQ(AppSettings::FormatErrorForDisplay(&error, "Saving failed."), "Saving failed.");
    EXPECT_EQ(AppSettings::FormatErrorForDisplay(nullptr, "Saving failed."), "Saving failed.");
}

TEST_F(AppSettingsTest, APersistentObjectSurvivesASingleSceneLoad) {
    engine::SceneManager::RegisterScene(0, "First", [] {
        engine::GameObject::New("Kept")->AddComponent<PersistentObject>();
        engine::GameObject::New("Dropped");
    });
    engine::SceneManager::RegisterScene(1, "Second", [] {});
    runtime().Boot(0);
    Step(1);
    engine::SceneManager::LoadScene(1);
    Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Second");
    EXPECT_NE(engine::GameObject::Find("Kept"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Dropped"), nullptr);
}

} // namespace
} // namespace mireholt
