/*
 * Checks the arithmetic that places a suffix after a text and the comparison that decides whether
 * it must be placed again, both on plain values without a scene.
 */
#include "calculators/SuffixPlacement.h"

#include <gtest/gtest.h>

using engine::Vector2;
using mireholt::SuffixPlacement;

namespace {

// The result is centre + extent + spacing, as in -5 + 15 + 8 = 18. With extent 0 the centre is
// left out.
TEST(SuffixPlacement, SuffixFollowsTheVisibleEnd) {
    struct Case {
        float centre, extent, spacing, x;
    } cases[] = {
        {0, 40, 8, 48},     // characters from -40 to 40
        {0, 0, 8, 8},       // nothing visible
        {12, 0, 8, 8},      // zero width, wherever it is
        {-5, 15, 8, 18},
        {100, 20, 0, 120},
        {0, 40, 3.5f, 43.5f},
    };
    for (const Case& c : cases) EXPECT_EQ(SuffixPlacement::SuffixX(c.centre, c.extent, c.spacing), c.x);
}

TEST(SuffixPlacement, ChangesOfTextOrSizeAtLeast1e5) {
    // 20.000005 lies about 0.000006 from 20 and counts as equal; 4.00003 lies 0.00003 from 4 and
    // counts as changed.
    const Vector2 size(20, 4);
    struct Case {
        const char* text;
        Vector2 size;
        bool changed;
    } cases[] = {
        {"Total: 50", size, false},
        {"Total: 52", size, true},
        {"Total: 50 ", size, true},
        {"Total: 50", Vector2(20.000005f, 4), false},
        {"Total: 50", Vector2(20, 4.00003f), true},
        {"Total: 50", Vector2(21, 4), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SuffixPlacement::Changed("Total: 50", size, c.text, c.size), c.changed) << c.text << " " << c.size.x;
}

} // namespace
