/*
 * Loads sealed text tables by key and checks what comes back, what is cached and what is logged. A
 * key is looked up in the addressable store first and then in the built content; the bytes found
 * are opened by the codec and the plain text is kept for later loads. Damaged or unsealed data
 * gives a warning, an unknown key just gives false.
 */
#include "shell/TextTableCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "support/fakes/FakeAddressableStore.h"
#include "engine/core/Debug.h"
#include "engine/io/EncryptedTextCodec.h"

namespace mireholt {
namespace {

using engine::LogCapture;
using engine::LogType;
namespace fs = std::filesystem;

const char kTable[] = "Tests/Tables/Sample";

// Binary mode keeps line ends as they are, so texts compare byte for byte. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TextTableCacheTest : public ShellFixture {};

// The content tool sealed the table at build time; the cache opens it with the same keys.
TEST_F(TextTableCacheTest, TheToolsSealedTableComesBackAsItsSource) {
    std::optional<std::string> text;
    ASSERT_TRUE(TextTableCache::TryLoad(kTable, text));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, ReadFile(ContentSource("tables/tests_sample.tsv")));
    // Keys ignore letter case: three spellings in this test lead to the same entry.
    EXPECT_TRUE(TextTableCache::IsCached("tests/tables/SAMPLE"));
    std::optional<std::string> again;
    EXPECT_TRUE(TextTableCache::TryLoad("TESTS/TABLES/SAMPLE", again));
    EXPECT_EQ(again, text);
}

TEST_F(TextTableCacheTest, AFlippedByteFailsWithOneWarningAndNoCacheEntry) {
    // The damage is done to a copy, so the built content stays intact for other tests.
    const fs::path copy = fs::path(dataDir()) / "content";
    fs::copy(BuiltContent(), copy, fs::copy_options::recursive);
    const fs::path sealed = copy / "tables" / "tests_sample.bytes";
    std::string bytes = ReadFile(sealed.string());
    ASSERT_GT(bytes.size(), 40u);
    // One bit changes and the length does not, so the file still looks like an envelope and it is
    // the MAC check that rejects it.
    bytes[40] = static_cast<char>(bytes[40] ^ 0x01);
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the index is loaded.
    std::ofstream(sealed, std::ios::binary | std::ios::trunc) << bytes;
    engine::Resources::LoadIndex(copy.string());

    // The second pass shows that a failure is not remembered: the load is tried and warned about
    // again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        LogCapture capture;
        // A value left from earlier must be emptied by a failed load.
        std::optional<std::string> text = "stale";
        EXPECT_FALSE(TextTableCache::TryLoad(kTable, text));
        EXPECT_FALSE(text.has_value());
        EXPECT_EQ(capture.Count(LogType::Warning), 1);
        EXPECT_TRUE(capture.Contains(engine::EncryptedTextCodec::EnvelopeMacError));
        EXPECT_FALSE(TextTableCache::IsCached(kTable));
    }
}

TEST_F(TextTableCacheTest, APlainTextAssetIsRefusedWithAWarningEveryTime) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        LogCapture capture;
        std::optional<std::string> text;
        EXPECT_FALSE(TextTableCache::TryLoad("Tests/Text/Sample", text));
        EXPECT_EQ(capture.Count(LogType::Warning), 1);
        EXPECT_TRUE(capture.Contains(engine::EncryptedTextCodec::EnvelopeHeaderError));
    }
}

TEST_F(TextTableCacheTest, AMissingKeyIsFalseWithoutAWarning) {
    LogCapture capture;
    std::optional<std::string> text;
    EXPECT_FALSE(TextTableCache::TryLoad("Tables/Nowhere", text));
    // An empty key and a path that climbs out of the content are treated like any unknown key.
    EXPECT_FALSE(TextTableCache::TryLoad("", text));
    EXPECT_FALSE(TextTableCache::TryLoad("../tables/tests_sample.bytes", text));
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(TextTableCacheTest, TheAddressableStoreComesFirst) {
    auto store = std::make_shared<engine::FakeAddressableStore>();
    engine::Addressables::SetStore(store);
    const std::vector<uint8_t> iv(16, 7);
    std::vector<uint8_t> sealed = engine::EncryptedTextCodec::Encrypt("from the store", iv, engine::EncryptedTextCodec::DeploymentKeys());
    // The same key exists in the built content too, so the text tells which source answered.
    store->Add<engine::TextAsset>(kTable, std::make_shared<engine::TextAsset>("Sample", sealed));
    std::optional<std::string> text;
    ASSERT_TRUE(TextTableCache::TryLoad(kTable, text));
    EXPECT_EQ(*text, "from the store");
    EXPECT_EQ(store->liveHandles(), 1);
}

TEST_F(TextTableCacheTest, LoadRoutineReportsZeroThenOneAFrameLater) {
    std::vector<std::pair<float, long long>> reports;
    auto* host = engine::GameObject::New("Host")->AddComponent<CoroutineHost>();
    // The frame is noted with each value, as the timing is part of the check.
    std::function<void(float)> onProgress = [&](float p) { reports.emplace_back(p, engine::Time::frameCount()); };
    const long long start = engine::Time::frameCount();
    // The routine runs to its first wait at once, hence 0 in the starting frame. A key that is not
    // found still ends at 1, and the spare frames would reveal a further report.
    host->StartCoroutine(TextTableCache::LoadRoutine("Tables/Nowhere", onProgress));
    Step(3);
    EXPECT_EQ(reports, (std::vector<std::pair<float, long long>>{{0.0f, start}, {1.0f, start + 1}}));
}

} // namespace
} // namespace mireholt
