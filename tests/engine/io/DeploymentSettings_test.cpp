/*
 * Checks how deployment settings are read from JSON text, from a file and from the file that an
 * environment variable names, with defaults for whatever is absent or refused. FromJson returns a
 * separate object and lists its problems, while Load and LoadFromEnvironment replace the settings
 * that Get returns for the whole process and log problems as warnings. That shared state is why
 * the file tests use a fixture that restores it. Reports must name the key or the path but never
 * quote the value, because values can be keys and passphrases.
 */
#include "engine/io/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <map>

#include <cstdlib>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/io/Crypto.h"
#include "engine/io/TempDir.h"

using engine::DeploymentSettings;

namespace {

// 64 hex digits for a 32-byte key, in lower case because ToHex writes lower case and the result is
// compared as text.
const std::string kSecret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Looks for parts of lines, so a short piece of a value is enough to catch a report that quotes it
// cut off. An empty string would match every line.
bool MentionsAnyValue(const std::vector<std::string>& lines, std::initializer_list<std::string> values) {
    for (const std::string& line : lines)
        for (const std::string& v : values)
            if (line.find(v) != std::string::npos) return true;
    return false;
}

TEST(DeploymentSettings, DefaultsAreLongAndDistinct) {
    DeploymentSettings d = DeploymentSettings::Defaults();
    EXPECT_EQ(d.contentAesKey.size(), 32u);
    EXPECT_EQ(d.contentMacKey.size(), 32u);
    // Encryption and MAC must not share a key, and the same holds for the two passphrases below.
    EXPECT_NE(d.contentAesKey, d.contentMacKey);
    EXPECT_EQ(d.envelopeMagic.size(), 4u);
    EXPECT_GE(d.saveKeyPassphrase.size(), 32u);
    EXPECT_GE(d.saveMacPassphrase.size(), 32u);
    EXPECT_NE(d.saveKeyPassphrase, d.saveMacPassphrase);
    EXPECT_EQ(d.presenceApplicationId, 0);
    EXPECT_TRUE(d.feedUrl.empty());
}

TEST(DeploymentSettings, FileOverridesOnlyTheKeysItNames) {
    std::vector<std::string> problems;
    // The text starts with a UTF-8 byte order mark, which the reader must skip.
    DeploymentSettings s = DeploymentSettings::FromJson(
        "\xEF\xBB\xBF{\"contentMacKey\":\"" + kSecret + "\",\"envelopeMagic\":\"AABBCCDD\",\"saveMacPassphrase\":\"pass\","
        "\"presenceApplicationId\":1234567890123456789,\"feedUrl\":\"https://feed.example/f.json\","
        "\"links\":{\"guide\":\"https://docs.example/guide\"},\"feedLinkHosts\":[\"*.example.net\",\"one.example\"]}",
        &problems);
    EXPECT_TRUE(problems.empty());
    DeploymentSettings d = DeploymentSettings::Defaults();
    EXPECT_EQ(s.contentAesKey, d.contentAesKey);
    EXPECT_EQ(engine::Crypto::ToHex(s.contentMacKey), kSecret);
    EXPECT_EQ(s.envelopeMagic, (std::vector<uint8_t>{0xaa, 0xbb, 0xcc, 0xdd}));
    EXPECT_EQ(s.saveKeyPassphrase, d.saveKeyPassphrase);
    // A passphrase from the file may be shorter than the 32 characters that the defaults have.
    EXPECT_EQ(s.saveMacPassphrase, "pass");
    // The number is above 2^53, so reading it through a double would round it to
    // 1234567890123456768.
    EXPECT_EQ(s.presenceApplicationId, 1234567890123456789);
    EXPECT_EQ(s.feedUrl, "https://feed.example/f.json");
    EXPECT_EQ(s.links, (std::map<std::string, std::string>{{"guide", "https://docs.example/guide"}}));
    EXPECT_EQ(s.feedLinkHosts, (std::vector<std::string>{"*.example.net", "one.example"}));
    EXPECT_TRUE(d.links.empty() && d.feedLinkHosts.empty()) << "the program's own are the defaults";
}

TEST(DeploymentSettings, BadValuesKeepDefaultsAndAreReportedWithoutTheirValue) {
    struct Case {
        const char* what;
        std::string json;
        // Text that the report must contain: the key, a path such as links.guide for a nested
        // entry, or "not readable" when the JSON as a whole is refused.
        const char* key;
    } cases[] = {
        {"short key", R"({"contentAesKey":"abcdef0123456789hunter2"})", "contentAesKey"},
        {"not hex", "{\"contentMacKey\":\"" + std::string(63, 'a') + "z\"}", "contentMacKey"},
        {"magic of wrong length", R"({"envelopeMagic":"a1b2c3d4e5"})", "envelopeMagic"},
        {"passphrase not a text", R"({"saveKeyPassphrase":12345678})", "saveKeyPassphrase"},
        {"empty passphrase", R"({"saveMacPassphrase":""})", "saveMacPassphrase"},
        {"id as text", R"({"presenceApplicationId":"98765"})", "presenceApplicationId"},
        {"id as fraction", R"({"presenceApplicationId":1.5})", "presenceApplicationId"},
        {"id too large", R"({"presenceApplicationId":18446744073709551615})", "presenceApplicationId"},
        {"feed not a text", R"({"feedUrl":["hunter2"]})", "feedUrl"},
        {"link not https", R"({"links":{"guide":"http://hunter2.example"}})", "links.guide"},
        {"links not an object", R"({"links":["https://hunter2.example"]})", "links"},
        {"hosts with a path", R"({"feedLinkHosts":["hunter2.example/x"]})", "feedLinkHosts"},
        {"hosts not a list", R"({"feedLinkHosts":"hunter2.example"})", "feedLinkHosts"},
        {"unknown key", R"({"contentAesKeyTypo":"hunter2"})", "contentAesKeyTypo"},
        {"syntax error", R"({"saveKeyPassphrase":"hunter2" "x"})", "not readable"},
        {"not an object", R"(["hunter2"])", "not readable"},
    };
    DeploymentSettings d = DeploymentSettings::Defaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        DeploymentSettings s = DeploymentSettings::FromJson(c.json, &problems);
        // One fault gives exactly one report, so a value must not be reported again by a later
        // check.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.key), std::string::npos) << problems[0];
        // Pieces of the bad values above. Even the start of a value, such as "a1b2" from the
        // magic, counts as a leak.
        EXPECT_FALSE(MentionsAnyValue(problems, {"hunter2", "abcdef0123", "aaaaaaaa", "12345678", "98765", "a1b2"}))
            << problems[0];
        // All settings are compared in every case, so one bad value must not disturb the others
        // either.
        EXPECT_EQ(s.contentAesKey, d.contentAesKey);
        EXPECT_EQ(s.contentMacKey, d.contentMacKey);
        EXPECT_EQ(s.envelopeMagic, d.envelopeMagic);
        EXPECT_EQ(s.saveKeyPassphrase, d.saveKeyPassphrase);
        EXPECT_EQ(s.saveMacPassphrase, d.saveMacPassphrase);
        EXPECT_EQ(s.presenceApplicationId, 0);
        EXPECT_EQ(s.feedUrl, "");
        EXPECT_TRUE(s.links.empty());
        EXPECT_TRUE(s.feedLinkHosts.empty());
    }
}

// Gives each test its own folder and undoes its change to the process-wide settings, so that no
// test depends on the one before it.
class DeploymentSettingsFile : public testing::Test {
protected:
    // The variable has to go first. LoadFromEnvironment then finds no file to read and puts the
    // defaults back in force.
    void TearDown() override {
        ::unsetenv("MIREHOLT_SETTINGS");
        DeploymentSettings::LoadFromEnvironment();
    }
    TempDir dir_;
};

TEST_F(DeploymentSettingsFile, LoadPutsTheFileInForce) {
    std::string path = dir_.File("settings.json");
    // The unnamed stream closes at the end of the statement, so the file is complete before Load
    // opens it.
    std::ofstream(path) << R"({"saveKeyPassphrase":"from file","presenceApplicationId":77})";
    engine::LogCapture log;
    EXPECT_TRUE(DeploymentSettings::Load(path));
    EXPECT_EQ(DeploymentSettings::Get().saveKeyPassphrase, "from file");
    EXPECT_EQ(DeploymentSettings::Get().presenceApplicationId, 77);
    EXPECT_EQ(DeploymentSettings::Get().saveMacPassphrase, DeploymentSettings::Defaults().saveMacPassphrase);
    // A file without problems must load without any log entry.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(DeploymentSettingsFile, EnvironmentNamesTheFile) {
    std::string path = dir_.File("env.json");
    // Plain http is accepted for a feed on the local machine, while the guide link above was
    // refused for it.
    std::ofstream(path) << R"({"feedUrl":"http://127.0.0.1/feed"})";
    ::setenv("MIREHOLT_SETTINGS", path.c_str(), 1);
    EXPECT_TRUE(DeploymentSettings::LoadFromEnvironment());
    EXPECT_EQ(DeploymentSettings::Get().feedUrl, "http://127.0.0.1/feed");
    ::unsetenv("MIREHOLT_SETTINGS");
    // Having no variable is a success, not an error, and it also drops the feed set by the earlier
    // call.
    EXPECT_TRUE(DeploymentSettings::LoadFromEnvironment());
    EXPECT_EQ(DeploymentSettings::Get().feedUrl, "");
}

// A file that is missing, broken or really a folder makes Load return false, but the program still
// gets a complete set of defaults.
TEST_F(DeploymentSettingsFile, UnreadableFileGivesDefaultsAndAWarningWithoutValues) {
    struct Case {
        const char* what;
        std::string path;
        std::string content;  // written when not empty
    } cases[] = {
        {"missing", dir_.File("missing.json"), ""},
        {"broken", dir_.File("broken.json"), R"({"saveKeyPassphrase":"hunter2",)"},
        {"folder", dir_.path(), ""},
    };
    std::string good = dir_.File("good.json");
    // Holds a passphrase that differs from the default, so settings left over from this file can
    // be told from a real return to the defaults.
    std::ofstream(good) << R"({"saveKeyPassphrase":"earlier"})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.content.empty()) std::ofstream(c.path) << c.content;
        ASSERT_TRUE(DeploymentSettings::Load(good));  // what was in force before must not stay
        // Starts after the good file has loaded, so the one warning counted below belongs to the
        // failing call.
        engine::LogCapture log;
        EXPECT_FALSE(DeploymentSettings::Load(c.path));
        EXPECT_EQ(DeploymentSettings::Get().saveKeyPassphrase, DeploymentSettings::Defaults().saveKeyPassphrase);
        EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
        // The warning names the path, so that the operator can find the file, but nothing of its
        // content.
        EXPECT_TRUE(log.Contains(c.path));
        EXPECT_FALSE(log.Contains("hunter2"));
    }
}

TEST_F(DeploymentSettingsFile, ProblemsInAReadableFileAreLoggedByKey) {
    std::string path = dir_.File("settings.json");
    std::ofstream(path) << R"({"contentAesKey":"hunter2","feedUrl":"http://127.0.0.1/x"})";
    engine::LogCapture log;
    // A refused value does not make the file unreadable: Load still returns true, warns about that
    // key and applies the good one beside it.
    EXPECT_TRUE(DeploymentSettings::Load(path));
    EXPECT_EQ(log.Count(engine::LogType::Warning, "contentAesKey"), 1);
    EXPECT_FALSE(log.Contains("hunter2"));
    EXPECT_EQ(DeploymentSettings::Get().feedUrl, "http://127.0.0.1/x");
}

} // namespace
