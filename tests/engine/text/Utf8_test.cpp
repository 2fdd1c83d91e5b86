/*
 * Tests UTF-8 decoding, encoding, counting and repair, and also how JoinPath puts a name below a
 * folder. One table drives Decode and IsValid together, so the two must agree on what is well
 * formed. Ill-formed input is treated differently by the two conversions: ToCodePoints replaces
 * each bad byte, FromBytes each ill-formed subpart.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include "engine/io/PathJoin.h"

namespace engine {
namespace {

// Well-formed sequences decode; overlong forms, surrogates, values above U+10FFFF, stray and
// cut-off bytes are invalid one byte at a time.
TEST(Utf8, DecodesWellFormedSequencesOnly) {
    struct Case {
        const char* what;
        std::string text;
        char32_t first;
        size_t length;
    };
    const Case cases[] = {
        {"ASCII", "a", U'a', 1},
        {"two bytes", "\xC3\xA9", U'\u00E9', 2},
        {"three bytes", "\xE5\x9C\xB0", U'\u5730', 3},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"overlong two", "\xC0\xAF", Utf8::kInvalid, 1},
        {"overlong three", "\xE0\x80\xAF", Utf8::kInvalid, 1},
        {"surrogate", "\xED\xA0\x80", Utf8::kInvalid, 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", Utf8::kInvalid, 1},
        {"stray continuation", "\x80", Utf8::kInvalid, 1},
        {"cut off", "\xE5\x9C", Utf8::kInvalid, 1},
    };
    for (const Case& c : cases) {
        size_t length = 0;
        EXPECT_EQ(Utf8::Decode(c.text, 0, length), c.first) << c.what;
        EXPECT_EQ(length, c.length) << c.what;
        // This works because every text in the table holds a single sequence, so its first result
        // decides whether the whole is valid.
        EXPECT_EQ(Utf8::IsValid(c.text), c.first != Utf8::kInvalid) << c.what;
    }
    // The literal is split because b is a hex digit and would be read as part of the \x9C escape.
    EXPECT_EQ(Utf8::ToCodePoints("a\xE5\x9C" "b"), (std::u32string{U'a', 0xFFFD, 0xFFFD, U'b'}));
    EXPECT_EQ(Utf8::FromCodePoints(U"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
    // A stray byte counts as one: a, the two-byte letter, the four-byte sign and \x80 make 4.
    EXPECT_EQ(Utf8::Length("a\xC3\xA9\xF0\x9F\x98\x80\x80"), 4u);
    // Also 4, but for another reason: the sign beyond U+FFFF takes two UTF-16 units, so 1 + 1 + 2.
    EXPECT_EQ(Utf8::Utf16Length("a\xC3\xA9\xF0\x9F\x98\x80"), 4u);
}

TEST(Utf8, FileBytesLoseTheirMarkAndEachIllFormedSubpartBecomesOneReplacement) {
    auto bytes = [](std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    EXPECT_EQ(Utf8::FromBytes(bytes("\xEF\xBB\xBFok")), "ok");
    EXPECT_EQ(Utf8::FromBytes(bytes("a\xE5\x9C" "b")), "a\xEF\xBF\xBD" "b") << "a cut-off sequence is one U+FFFD";
    EXPECT_EQ(Utf8::FromBytes(bytes("\xC0\xAF")), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(PathJoin, JoinsBelowTheFolder) {
    EXPECT_EQ(JoinPath("/a/b", "c.txt"), "/a/b/c.txt");
    EXPECT_EQ(JoinPath("/a/b/", "c.txt"), "/a/b/c.txt");
    EXPECT_EQ(JoinPath("", "c.txt"), "c.txt");
    // A leading slash in the second part does not restart at the root; the result stays below the
    // folder.
    EXPECT_EQ(JoinPath("/a", "/etc/passwd"), "/a/etc/passwd");
}

} // namespace
} // namespace engine
