#include "engine/core/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CoreFixture.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

class PlayerPrefsTest : public CoreFixture {
protected:
    std::string prefsFile() const { return Application::prefsPath(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypesAcrossSaveAndLoad) {
    PlayerPrefs::SetInt("count", 3);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", "Ruth \"R\"\n");
    PlayerPrefs::Save();
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ruth \"R\"\n");
    // A value read as another type gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("count", "none"), "none");
    EXPECT_TRUE(PlayerPrefs::HasKey("name"));
    PlayerPrefs::DeleteKey("name");
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(PlayerPrefsTest, ANormalQuitWritesUnsavedPreferences) {
    PlayerPrefs::SetInt("unsaved", 11);
    EXPECT_FALSE(std::filesystem::exists(prefsFile()));
    Application::Quit();
    Step(1);
    ASSERT_TRUE(runtime().finished());
    ASSERT_TRUE(std::filesystem::exists(prefsFile()));
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("unsaved"), 11);
}

// A process that ends without quitting (killed, or crashed) leaves no preferences behind.
class PlayerPrefsKillTest : public PlayerPrefsTest, public testing::WithParamInterface<bool> {};

TEST_P(PlayerPrefsKillTest, AKilledProcessWritesNothing) {
    const bool bySignal = GetParam();
    PlayerPrefs::SetInt("before", 1);
    PlayerPrefs::Save();
    const std::string before = Read(prefsFile());
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PlayerPrefs::SetInt("unsaved", 11);
        if (bySignal) raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (bySignal) EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    else EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read(prefsFile()), before);
    PlayerPrefs::Unload();
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_EQ(PlayerPrefs::GetInt("before"), 1);
}

INSTANTIATE_TEST_SUITE_P(Core, PlayerPrefsKillTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SigKill" : "Exit"; });

struct CorruptCase {
    const char* name;
    const char* content;
};

const CorruptCase kCorrupt[] = {
    {"Truncated", "{\"volume\": {\"float\": 0.5"},
    {"NotJson", "\x01\x02garbage"},
    {"NotAnObject", "[1, 2, 3]"},
    {"Empty", ""},
};

class PlayerPrefsCorruptTest : public PlayerPrefsTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptTest, GivesDefaultsOneWarningAndIsMovedAside) {
    const std::string content = GetParam().content;
    std::ofstream(prefsFile(), std::ios::binary) << content;
    LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetInt("count", 4), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    EXPECT_EQ(capture.entries().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(prefsFile()));
    const std::string aside = DataFile("prefs.json.corrupt");
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(Read(aside), content);

    // New values go to a fresh file.
    PlayerPrefs::SetInt("count", 5);
    PlayerPrefs::Save();
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 5);
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
}

INSTANTIATE_TEST_SUITE_P(Core, PlayerPrefsCorruptTest, testing::ValuesIn(kCorrupt),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
