/*
 * Checks how raw bytes become text: well-formed UTF-8 passes unchanged, a leading byte-order mark
 * is dropped and ill-formed input becomes U+FFFD, while the asset keeps its bytes as given.
 */
#include "engine/assets/TextAsset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Copies the string by its iterators, so an embedded NUL reaches the decoder.
std::string Text(const std::string& bytes) {
    return TextAsset::TextFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(TextAssetTest, Utf8IsKeptAndEachIllFormedPartBecomesOneReplacement) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // A form that is merely cut short gives one replacement: E2 82 becomes one. In the surrogate
    // ED A0 80, A0 may not follow ED, so no valid beginning exists and each byte is replaced on
    // its own, giving three.
    const Case cases[] = {
        {"ascii", "id\tname\n", "id\tname\n"},
        {"two, three and four byte forms", "\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"byte-order mark dropped", "\xEF\xBB\xBFid", "id"},
        {"only a leading mark is dropped", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
        {"stray continuation", "a\x80z", "a" + R + "z"},
        {"overlong lead bytes", "\xC0\xAF\xC1\xBF", R + R + R + R},
        {"truncated three-byte form at the end", "a\xE2\x82", "a" + R},
        {"truncated form before ascii", "\xE2\x82z", R + "z"},
        {"surrogate", "\xED\xA0\x80", R + R + R},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"bytes that never occur", "\xFE\xFF", R + R},
        {"overlong three-byte form", "\xE0\x80\xAF", R + R + R},
        {"embedded NUL survives", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.bytes), c.text) << c.name;
}

TEST(TextAssetTest, KeepsTheBytesAsGiven) {
    TextAsset asset("Table", {0xEF, 0xBB, 0xBF, 'x'});
    EXPECT_EQ(asset.bytes().size(), 4u);
    EXPECT_EQ(asset.text(), "x");
    EXPECT_EQ(asset.name(), "Table");
}

} // namespace
} // namespace engine
