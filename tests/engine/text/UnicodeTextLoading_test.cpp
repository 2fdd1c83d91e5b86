#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/text/UnicodeText.h"

namespace engine {
namespace {

bool IcuMapped() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/libicuuc.so") != std::string::npos) return true;
    return false;
}

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::exit(1);
}

// In a freshly started copy of this program ("threadsafe" death tests re-execute it), so what
// other tests did before cannot show.
TEST(UnicodeTextLoading, IcuIsMappedOnlyOnceACharacterBeyondAsciiNeedsItsClass) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (IcuMapped()) Fail("ICU is mapped at start");
            if (!UnicodeText::IsLetterOrDigit(U'a') || UnicodeText::IsLetterOrDigit(U'-') ||
                UnicodeText::Fold("Map 7") != "MAP 7")
                Fail("ASCII is classified wrongly");
            if (IcuMapped()) Fail("ASCII text mapped ICU");
            if (!UnicodeText::IsLetterOrDigit(U'\u00e9') || !UnicodeText::IsLetterOrDigit(U'\u0663'))
                Fail("a letter or digit beyond ASCII is not one");
            // A letter number: the C library's class would take it, the general category does not.
            if (UnicodeText::IsLetterOrDigit(U'\u216B')) Fail("a letter number counts as a letter");
            if (!IcuMapped()) Fail("ICU is not mapped after classifying beyond ASCII");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace engine
