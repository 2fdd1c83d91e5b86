/*
 * Exercises the preference store through its real file: a test sets or plants values, saves, drops
 * the in-memory copy with Unload, and lets the next getter load from disk again. That order
 * matters, because until Unload the getters answer from memory and would not notice what the file
 * holds. Files written by hand are therefore put in place either before the first access or after
 * an Unload. Around this cycle the tests check what survives a quit, an abrupt end, damaged or
 * unreadable content, entries of foreign types and a symbolic link.
 */
#include "engine/core/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <fstream>
#include <sstream>

#include "CoreFixture.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

class PlayerPrefsTest : public CoreFixture {
protected:
    std::string prefsFile() const { return Application::prefsPath(); }
    // Binary mode keeps the bytes exact for comparison. A missing file yields an empty string just
    // as an empty one does, so tests that care about the difference check for existence
    // separately.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypesAcrossSaveAndLoad) {
    PlayerPrefs::SetInt("count", 3);
    // 0.25 has an exact binary form, so the plain equality after the reload is sound.
    PlayerPrefs::SetFloat("volume", 0.25f);
    // The quotes and the newline have to be escaped in JSON and restored on load.
    PlayerPrefs::SetString("name", "Ruth \"R\"\n");
    PlayerPrefs::Save();
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ruth \"R\"\n");
    // A value read as another type gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    // The stored int 3 is not turned into the text "3"; the type has to match.
    EXPECT_EQ(PlayerPrefs::GetString("count", "none"), "none");
    EXPECT_TRUE(PlayerPrefs::HasKey("name"));
    PlayerPrefs::DeleteKey("name");
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(PlayerPrefsTest, ANormalQuitWritesUnsavedPreferences) {
    PlayerPrefs::SetInt("unsaved", 11);
    // Setting a value does not touch the disk, so the file found further down must come from the
    // quit.
    EXPECT_FALSE(std::filesystem::exists(prefsFile()));
    Application::Quit();
    // Quit only files the request; the frame that follows carries it out.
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
    // Saving one value first gives a file whose bytes can be compared after the child has ended.
    const std::string before = Read(prefsFile());
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PlayerPrefs::SetInt("unsaved", 11);
        if (bySignal) raise(SIGKILL);
        // _exit skips exit handlers and static destructors. It also keeps the child from returning
        // into the test runner and running the remaining tests a second time.
        _exit(0);
    }
    int status = 0;
    // Waiting for the child to end keeps the file comparison below from racing with it.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (bySignal) EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    else EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read(prefsFile()), before);
    // The child changed its own copy of the memory, so the parent never held "unsaved". Unloading
    // makes the next two checks speak for the file.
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

// The brackets balance and the text is well-formed JSON, so its depth is the one thing to object
// to: 65 arrays inside one object make 66 levels.
const std::string kTooDeep = "{\"a\":" + std::string(65, '[') + std::string(65, ']') + "}";
// One byte more than the limit.
const std::string kTooLarge = std::string(PlayerPrefs::kMaxFileBytes + 1, '[');

// The last two entries point into the strings above, which have to be defined first: within one
// source file, such objects are initialized in order of definition.
const CorruptCase kCorrupt[] = {
    {"Truncated", "{\"volume\": {\"float\": 0.5"},
    {"NotJson", "\x01\x02garbage"},
    {"NotAnObject", "[1, 2, 3]"},
    {"Empty", ""},
    {"TooDeep", kTooDeep.c_str()},
    {"TooLarge", kTooLarge.c_str()},
};

class PlayerPrefsCorruptTest : public PlayerPrefsTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptTest, GivesDefaultsOneWarningAndIsMovedAside) {
    const std::string content = GetParam().content;
    // The temporary stream closes at the end of this statement, so the whole content is on disk
    // before the first getter loads it.
    std::ofstream(prefsFile(), std::ios::binary) << content;
    // Has to exist before the first getter, since that call loads the file and logs the warning.
    LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetInt("count", 4), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    // Three reads give one warning, so a failed load is not tried again on each access.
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

    // A second incident keeps the first one's copy and is kept under a name of its own.
    PlayerPrefs::Unload();
    // Replaces the good file saved above with damaged bytes; after the Unload the next getter
    // meets them.
    std::ofstream(prefsFile(), std::ios::binary | std::ios::trunc) << content;
    EXPECT_EQ(PlayerPrefs::GetInt("count", 4), 4);
    // Filtering by the new name leaves out the first incident's warning, which the same capture
    // still holds.
    EXPECT_EQ(capture.Count(LogType::Warning, "prefs.json.corrupt.2"), 1);
    EXPECT_EQ(Read(aside), content);
    EXPECT_EQ(Read(DataFile("prefs.json.corrupt.2")), content);
}

INSTANTIATE_TEST_SUITE_P(Core, PlayerPrefsCorruptTest, testing::ValuesIn(kCorrupt),
                         [](const auto& info) { return std::string(info.param.name); });

// A good file that cannot be read is no damaged one: it stays where it is, untouched and not
// written over for the rest of the run, and the warning says why.
TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsLeftAsItIsForTheRun) {
    namespace fs = std::filesystem;
    // `make` puts the obstacle at the preferences path, and `why` is text the warning must
    // contain.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* why;
    };
    const Case cases[] = {
        {"folder", [&] { fs::create_directory(prefsFile()); }, "folder"},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(prefsFile().c_str(), 0600), 0); }, "not a regular file"},
        {"link loop", [&] { fs::create_symlink(prefsFile(), prefsFile()); }, "symbolic links"},
        {"no permission", [&] {
             // The content is valid and holds 9, so a getter that returns its default of 4 shows
             // the file was not read.
             std::ofstream(prefsFile()) << R"({"count":{"int":9}})";
             fs::permissions(prefsFile(), fs::perms::none);
         }, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the value 5 set by the previous case and lets the store try the path afresh.
        PlayerPrefs::Unload();
        fs::remove_all(prefsFile());
        c.make();
        if (std::string(c.name) == "no permission" && ::access(prefsFile().c_str(), R_OK) == 0) {
            fs::permissions(prefsFile(), fs::perms::owner_all);
            continue;  // the superuser reads it anyway
        }
        // symlink_status looks at the link itself; following the looped link would fail.
        const fs::file_type type = fs::symlink_status(prefsFile()).type();
        LogCapture capture;
        EXPECT_EQ(PlayerPrefs::GetInt("count", 4), 4);
        // Must be an ASSERT, because the next line indexes the first entry.
        ASSERT_EQ(capture.Count(LogType::Warning), 1);
        EXPECT_NE(capture.entries()[0].message.find(c.why), std::string::npos) << capture.entries()[0].message;
        PlayerPrefs::SetInt("count", 5);
        EXPECT_EQ(PlayerPrefs::GetInt("count"), 5) << "settings still hold for this run";
        PlayerPrefs::Save();
        EXPECT_EQ(fs::symlink_status(prefsFile()).type(), type);
        EXPECT_FALSE(fs::exists(DataFile("prefs.json.corrupt")));
        std::error_code ec;
        // Gives back the permissions taken by the last case. The error_code form is needed for the
        // looped link, which cannot be followed and would make the other form throw.
        fs::permissions(prefsFile(), fs::perms::owner_all, ec);
        fs::remove_all(prefsFile());
    }
}

// Entries the program does not read or has not set are written back as they were read: a
// later version's settings, and numbers no type here holds (they once came back changed).
TEST_F(PlayerPrefsTest, RewritingKeepsEveryEntryItDidNotSet) {
    // 3000000000 is above the int maximum of 2147483647 and 1e39 is above the float maximum of
    // about 3.4e38, so both getters fall back to their defaults. -2147483648 is the lowest int and
    // still reads as itself.
    const std::string file = R"({"big":{"int":3000000000},"huge":{"float":1e39},"later":{"bool":true},)"
                             R"("list":[1,{"x":null}],"volume":{"float":0.1},"name":{"string":"é"},)"
                             R"("small":{"int":-2147483648}})";
    std::ofstream(prefsFile()) << file;
    EXPECT_EQ(PlayerPrefs::GetInt("big", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("huge", 1.0f), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("small"), INT32_MIN);
    // HasKey asks for presence alone, so it finds an entry that none of the typed getters used
    // here could read.
    EXPECT_TRUE(PlayerPrefs::HasKey("later"));
    PlayerPrefs::SetInt("count", 2);
    PlayerPrefs::Save();
    nlohmann::json written = nlohmann::json::parse(Read(prefsFile()));
    nlohmann::json expected = nlohmann::json::parse(file);
    expected["count"] = {{"int", 2}};
    // Comparing parsed documents ignores spacing and key order.
    EXPECT_EQ(written, expected);
    EXPECT_NE(Read(prefsFile()).find("3000000000"), std::string::npos);
    // The JSON library spells 1e39 with a plus sign when it writes it.
    EXPECT_NE(Read(prefsFile()).find("1e+39"), std::string::npos);

    // What the program sets replaces what was there; what it deletes goes.
    PlayerPrefs::SetInt("big", 5);
    PlayerPrefs::DeleteKey("later");
    PlayerPrefs::Save();
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("big"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("later"));
    EXPECT_TRUE(PlayerPrefs::HasKey("list"));
}

TEST_F(PlayerPrefsTest, ALinkedFileIsWrittenThroughToItsTarget) {
    namespace fs = std::filesystem;
    const std::string real = DataFile("elsewhere/prefs.json");
    fs::create_directories(fs::path(real).parent_path());
    std::ofstream(real) << R"({"count":{"int":1}})";
    fs::create_symlink(real, prefsFile());
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 1);
    PlayerPrefs::SetInt("count", 2);
    PlayerPrefs::Save();
    // A save that put a new file in place of the path would have turned the link into a regular
    // file.
    EXPECT_TRUE(fs::is_symlink(prefsFile()));
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 2);
    // The original text has no digit 2, so finding one proves the target was rewritten.
    EXPECT_NE(Read(real).find("2"), std::string::npos);
}

} // namespace
} // namespace engine
