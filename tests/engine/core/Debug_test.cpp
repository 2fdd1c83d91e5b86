#include "engine/core/Debug.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

// Outside text inside a message (a file name, a server's answer) can neither split the line nor
// reach the terminal or the log file as a control sequence.
TEST(DebugLog, EveryMessageIsOneLineWithControlCharactersEscaped) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain text, é and ✓", "plain text, é and ✓"},
        {"evil\nwarning: forged", "evil\\nwarning: forged"},
        {"a\r\tb", "a\\r\\tb"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
        {"c1 \xc2\x9b" "31m and \xc2\x85 next", "c1 \\u009b31m and \\u0085 next"},
        {"not c1: \xc2\xa0 \xc3\x80", "not c1: \xc2\xa0 \xc3\x80"},
    };
    char path[] = "/tmp/mireholt-log-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(Debug::SetLogFile(path));
    {
        LogCapture capture;
        for (const Case& c : cases) Debug::LogWarning("Slot file '" + c.in + "'");
        ASSERT_EQ(capture.entries().size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(capture.entries()[i].message, "Slot file '" + cases[i].out + "'") << i;
    }
    Debug::SetLogFile("");
    std::ifstream in(path, std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    std::string expected;
    for (const Case& c : cases) expected += "warning: Slot file '" + c.out + "'\n";
    EXPECT_EQ(file.str(), expected);
    ::unlink(path);
}

} // namespace
} // namespace engine
