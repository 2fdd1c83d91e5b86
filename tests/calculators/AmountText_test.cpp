/*
 * Checks amounts in both directions: text read into 64-bit whole numbers, and doubles written as
 * whole numbers with grouped digits. Both tests hold a CommaLocale while they run, so a dependence
 * on the C library's locale would show up as a wrong result.
 */
#include "calculators/AmountText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using mireholt::AmountText;

namespace {

// A decimal-comma locale, when the machine has one, must change nothing.
class CommaLocale {
public:
    // setlocale returns null for a locale the machine lacks, so the loop stops at the first one
    // present. With none of them the locale stays as it was and the test still runs.
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"})
            if (std::setlocale(LC_ALL, name)) break;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
};

TEST(AmountText, ParsesIntegersWithWhiteSpaceAndOneSign) {
    CommaLocale locale;
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {" 42 ", true, 42},
        {"\t-7\r\n", true, -7},
        {"+5", true, 5},
        {"-0", true, 0},
        {"007", true, 7},
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"- 1", false, 0},
        {"1 2", false, 0},
        {"1,000", false, 0},
        {"1.000", false, 0},
        {"1.5", false, 0},
        {"abc", false, 0},
        {"12a", false, 0},
        {"0x1F", false, 0},
        {"\xC2\xA0" "5", false, 0},    // no-break space is not white space here
        {"\xD9\xA3", false, 0},         // an Arabic-Indic digit
    };
    for (const Case& c : cases) {
        // No row expects -99, so finding it afterwards proves that a refused text leaves the
        // output untouched.
        int64_t v = -99;
        EXPECT_EQ(AmountText::TryParse(c.text, v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : -99) << '"' << c.text << '"';
    }
}

TEST(AmountText, FormatsWholeNumbersRoundingHalvesToEven) {
    CommaLocale locale;
    // Halves go to the even neighbour: 50.5 gives 50, but 51.5 gives 52. A value that rounds to
    // zero shows no minus sign. 9223372036854775808 is one more than a signed 64-bit integer holds
    // and must still print in full.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.4, "0"},
        {-0.4, "0"},
        {0.5, "0"},
        {1.5, "2"},
        {50.5, "50"},
        {51.5, "52"},
        {52.5, "52"},
        {-2.5, "-2"},
        {-3.5, "-4"},
        {999.0, "999"},
        {1000.0, "1,000"},
        {1010.0, "1,010"},
        {-1010.5, "-1,010"},
        {123456.0, "123,456"},
        {1234567.0, "1,234,567"},
        {196098039.0, "196,098,039"},
        {9223372036854775808.0, "9,223,372,036,854,775,808"},
        {1e20, "100,000,000,000,000,000,000"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(AmountText::Format(c.value), c.text) << c.value;
}

} // namespace
