#include "scenes/TabBarLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Rect.h"

namespace mireholt {
namespace {

using L = TabBarLayout;
constexpr float kEps = 1e-3f;

// A button's box in the bar: x from the bar's left end, y down from its top.
engine::Rect Box(const L::Placement& p, float barWidth) {
    const float x = p.fromRight ? barWidth - p.inset - p.width : p.inset;
    return {x, p.top, p.width, L::ButtonHeight};
}

TEST(TabBarLayout, WideBarsKeepTheButtonsWhereTheyWereBuilt) {
    // Insets from the near end: tabs 82 apart from the left, the links and Quit from the right.
    const float builtInsets[L::ButtonCount] = {12, 94, 176, 258, 340, 422, 184, 84, 12};
    for (float width : {784.0f, 800.0f, 853.34f, 1200.0f}) {
        SCOPED_TRACE(width);
        const L::Plan plan = L::For(width);
        EXPECT_EQ(plan.rows, 1);
        EXPECT_EQ(plan.height, 44);
        for (int i = 0; i < L::ButtonCount; ++i) {
            const L::Placement& p = plan.buttons[static_cast<size_t>(i)];
            EXPECT_EQ(p.fromRight, i >= L::TabCount) << i;
            EXPECT_EQ(p.inset, builtInsets[i]) << i;
            EXPECT_EQ(p.top, 7) << i;
            EXPECT_EQ(p.width, L::Buttons[static_cast<size_t>(i)].width) << i;
            EXPECT_EQ(p.scale, 1) << i;
        }
    }
}

TEST(TabBarLayout, EveryWidthFitsItsButtonsWithoutOverlapInBarOrder) {
    const struct {
        float width;
        int rows;
        float minScale;  // the plan's scale is at least this
        float maxScale;  // and at most this
    } cases[] = {
        {1200, 1, 1, 1},
        {784, 1, 1, 1},
        {783, 1, 0.99f, 0.9999f},
        {640, 1, L::MinScale, 0.81f},  // 640 x 480
        {L::MinScale * 744 + 40, 1, L::MinScale, L::MinScale},
        {597, 2, 1, 1},               // the tabs alone still fit as built
        {480, 2, 0.9f, 0.95f},        // 480 x 480
        {320, 2, 0.6f, 0.61f},        // 480 x 720
        {293, 2, L::MinWrappedScale, 0.552f},
        {292, 3, 1, 1},               // two rows of tabs as built, under a hair less
        {240, 3, 0.84f, 0.85f},       // 400 x 800: the links' row is the fuller
        {120, 3, 0.3f, 0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("bar " + std::to_string(c.width) + " wide");
        const L::Plan plan = L::For(c.width);
        EXPECT_EQ(plan.rows, c.rows);
        EXPECT_FLOAT_EQ(plan.height, 2 * 7 + 30 * c.rows + 6 * (c.rows - 1));
        for (int i = 0; i < L::ButtonCount; ++i) {
            const L::Placement& p = plan.buttons[static_cast<size_t>(i)];
            SCOPED_TRACE("button " + std::to_string(i + 1));
            EXPECT_GE(p.scale, c.minScale - kEps);
            EXPECT_LE(p.scale, c.maxScale + kEps);
            EXPECT_FLOAT_EQ(p.scale, plan.buttons[0].scale) << "one scale for the whole bar";
            EXPECT_FLOAT_EQ(p.width, L::Buttons[static_cast<size_t>(i)].width * p.scale);
            const engine::Rect box = Box(p, c.width);
            EXPECT_GE(box.xMin(), L::EdgeMargin - kEps);
            EXPECT_LE(box.xMax(), c.width - L::EdgeMargin + kEps);
            EXPECT_GE(box.yMin(), L::RowPadding - kEps);
            EXPECT_LE(box.yMax(), plan.height - L::RowPadding + kEps);
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(box.Overlaps(Box(plan.buttons[static_cast<size_t>(j)], c.width))) << "and " << j + 1;
            // Reading order: along a row, then down to the next.
            if (i > 0) {
                const engine::Rect before = Box(plan.buttons[static_cast<size_t>(i - 1)], c.width);
                if (box.yMin() == before.yMin())
                    EXPECT_GE(box.xMin(), before.xMax() - kEps);
                else
                    EXPECT_GT(box.yMin(), before.yMin());
            }
        }
        // The links and Quit keep the right end, Quit outermost, on the last row.
        const L::Placement& quit = plan.buttons[L::ButtonCount - 1];
        EXPECT_TRUE(quit.fromRight);
        EXPECT_EQ(quit.inset, L::EdgeMargin);
        EXPECT_FLOAT_EQ(quit.top, plan.height - L::RowPadding - L::ButtonHeight);
    }
}

TEST(TabBarLayout, ABarTooNarrowForItsMarginsShrinksToNothingRatherThanBelow) {
    for (float width : {0.0f, 10.0f}) {
        const L::Plan plan = L::For(width);
        for (const L::Placement& p : plan.buttons) {
            EXPECT_EQ(p.scale, 0);
            EXPECT_EQ(p.width, 0);
        }
    }
}

} // namespace
} // namespace mireholt
