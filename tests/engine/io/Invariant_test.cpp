/*
 * Checks that number and local time text does not depend on the machine's settings. Scoped objects
 * set a decimal comma locale or the TZ variable, both process-wide state, and reset it in their
 * destructors. The parsers return a bool and write through an output argument, so the tables of
 * bad input preload that argument with a marker and check that it is unchanged.
 */
#include "engine/io/Invariant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

using engine::Invariant;

namespace {

// Runs a test under a fixed time zone, written as a POSIX rule so no zone database is needed.
class TimeZone {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    explicit TimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        if (old) old_ = old;
        hadOld_ = old != nullptr;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // An unset TZ and an empty one mean different things to the C library, hence hadOld_. tzset
    // makes it read the variable again.
    ~TimeZone() {
        if (hadOld_) ::setenv("TZ", old_.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

// A decimal comma locale, when the machine has one, must change nothing.
class CommaLocale {
public:
    // setlocale returns null for a locale that is not installed, so the first available name wins.
    // C.UTF-8 uses a decimal point, so with that one the tests still run but do not exercise the
    // comma.
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"})
            if (std::setlocale(LC_ALL, name)) break;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
};

TEST(InvariantNumbers, FormatShortestRoundTripText) {
    CommaLocale locale;
    struct Case {
        float value;
        const char* text;
    } floats[] = {
        {0.1f, "0.1"}, {1.0f, "1"}, {-2.5f, "-2.5"}, {-0.0f, "-0"}, {1e20f, "1e+20"},
        {3.4028235e38f, "3.4028235e+38"}, {1e-45f, "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : floats) EXPECT_EQ(Invariant::FormatFloat(c.value), c.text);
    // All 17 digits are needed: 0.3 would read back as a different double.
    EXPECT_EQ(Invariant::FormatDouble(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(Invariant::FormatDouble(1234567.0), "1234567");
    // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal.
    EXPECT_EQ(Invariant::FormatInt(-9223372036854775807 - 1), "-9223372036854775808");
    EXPECT_EQ(Invariant::FormatInt(1234567), "1234567");
}

TEST(InvariantNumbers, ParseAcceptsWholeNumbersOnly) {
    CommaLocale locale;
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0.1", true, 0.1}, {"-2.5", true, -2.5}, {"+3", true, 3}, {" 4.5\t", true, 4.5},
        {"1e3", true, 1000}, {".5", true, 0.5}, {"5.", true, 5}, {"-0", true, -0.0},
        {"Infinity", true, INFINITY}, {"-inf", true, -INFINITY},
        {"", false, 0}, {" ", false, 0}, {"1,5", false, 0}, {"1.5x", false, 0}, {"x1", false, 0},
        {"+-1", false, 0}, {"--1", false, 0}, {"1 000", false, 0}, {"0x10", false, 0},
        {"1e", false, 0}, {"1e400", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double d = 42;
        EXPECT_EQ(Invariant::ParseDouble(c.text, d), c.ok);
        if (c.ok) {
            EXPECT_EQ(d, c.value);
            // -0.0 == 0.0 holds, so the sign of zero needs its own check.
            EXPECT_EQ(std::signbit(d), std::signbit(c.value));
        } else {
            EXPECT_EQ(d, 42);
        }
    }
    float f = 7;
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so it is refused rather than
    // turned into infinity.
    EXPECT_FALSE(Invariant::ParseFloat("1e39", f));
    EXPECT_EQ(f, 7);
    EXPECT_TRUE(Invariant::ParseFloat("NaN", f));
    EXPECT_TRUE(std::isnan(f));
    EXPECT_TRUE(Invariant::ParseFloat(Invariant::FormatFloat(0.3f), f));
    EXPECT_EQ(f, 0.3f);
}

TEST(InvariantNumbers, ParseIntegersWithinRange) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0}, {"-17", true, -17}, {"+17", true, 17}, {" 5 ", true, 5},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0}, {"1.0", false, 0}, {"1e3", false, 0}, {"", false, 0},
        {"+", false, 0}, {"+-1", false, 0}, {"12a", false, 0}, {"0x1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 99 appears in no case, so an output touched by a failed parse is noticed.
        int i = 99;
        EXPECT_EQ(Invariant::ParseInt(c.text, i), c.ok);
        EXPECT_EQ(i, c.ok ? c.value : 99);
    }
    int64_t big = 0;
    EXPECT_TRUE(Invariant::ParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(Invariant::ParseInt64("9223372036854775808", big));
}

constexpr const char* kStamp = "yyyy-MM-dd_HH-mm-ss";

TEST(InvariantTime, FormatsLocalTime) {
    TimeZone zone("XST-3");  // three hours east of UTC
    std::time_t t = 1709294645;  // 2024-03-01 12:04:05 UTC
    // 12:04:05 UTC plus three hours is 15:04:05. POSIX offsets count westward, which is why -3
    // means east.
    EXPECT_EQ(Invariant::FormatLocalTime(t, kStamp), "2024-03-01_15-04-05");
    // Single letters drop the leading zero. In the pattern after this one, quoted text is copied
    // as it stands, even 'yyyy'.
    EXPECT_EQ(Invariant::FormatLocalTime(t, "d.M.yyyy H:m:s"), "1.3.2024 15:4:5");
    EXPECT_EQ(Invariant::FormatLocalTime(t, "'at' HH'h' 'yyyy'"), "at 15h yyyy");
}

TEST(InvariantTime, ParsesExactlyAndRoundTrips) {
    TimeZone zone("XST-3");
    std::time_t t = 0;
    ASSERT_TRUE(Invariant::ParseExactLocalTime("2024-03-01_15-04-05", kStamp, t));
    EXPECT_EQ(t, 1709294645);
    ASSERT_TRUE(Invariant::ParseExactLocalTime("2024-02-29_00-00-00", kStamp, t));
    EXPECT_EQ(Invariant::FormatLocalTime(t, kStamp), "2024-02-29_00-00-00");
    ASSERT_TRUE(Invariant::ParseExactLocalTime("1.3.2024 15:4:5", "d.M.yyyy H:m:s", t));
    EXPECT_EQ(t, 1709294645);
    // These are the epoch, 2000-02-29 00:00:00 UTC, and the last second of 2024 in UTC, which in
    // this zone is already 02:59:59 on 1 January 2025.
    for (std::time_t s : {std::time_t(0), std::time_t(951782400), std::time_t(1735689599)}) {
        // -1 matches none of the times, so an unset result cannot pass for 0.
        std::time_t back = -1;
        ASSERT_TRUE(Invariant::ParseExactLocalTime(Invariant::FormatLocalTime(s, kStamp), kStamp, back));
        EXPECT_EQ(back, s);
    }
}

TEST(InvariantTime, RefusesAnythingButAnExactMatch) {
    TimeZone zone("UTC0");
    const char* bad[] = {
        "",
        "2024-03-01_15-04-0",     // short
        "2024-03-01_15-04-055",   // long
        "2024-03-01 15-04-05",    // wrong separator
        "2024-3-01_15-04-05",     // missing leading zero
        "24-03-01_15-04-05",      // two-digit year
        "2024-13-01_15-04-05",    // month
        "2024-00-01_15-04-05",
        "2023-02-29_15-04-05",    // not a leap year
        "2024-04-31_15-04-05",
        "2024-03-00_15-04-05",
        "2024-03-01_24-00-00",
        "2024-03-01_15-60-05",
        "2024-03-01_15-04-60",
        "2024-03-01_15-04-05 ",
        " 2024-03-01_15-04-05",
        "2024-03-01_+5-04-05",
        "slot.json",
    };
    for (const char* text : bad) {
        std::time_t t = 123;
        EXPECT_FALSE(Invariant::ParseExactLocalTime(text, kStamp, t)) << text;
        EXPECT_EQ(t, 123);
    }
    // Century years are leap years when divisible by 400: 2000 has a 29 February, 1900 does not.
    // 1900 also lies before the epoch, so a negative time must not be taken for a failure.
    std::time_t t = 0;
    EXPECT_TRUE(Invariant::ParseExactLocalTime("1900-02-28_00-00-00", kStamp, t));
    EXPECT_FALSE(Invariant::ParseExactLocalTime("1900-02-29_00-00-00", kStamp, t));
    EXPECT_TRUE(Invariant::ParseExactLocalTime("2000-02-29_00-00-00", kStamp, t));
}

} // namespace
