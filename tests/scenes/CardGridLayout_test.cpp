/*
 * Checks the card grid's plan for the two menu pages by passing view sizes and card specs straight
 * to the layout function, with no scene or window. The first test sweeps widths on both sides of
 * the column breakpoints and checks rules that hold for any plan, the second pins exact positions
 * at one wide size, and the third covers an empty grid and views with no width. Card rectangles
 * and page sizes are in unscaled page units, so they are multiplied by the plan's scale before
 * being compared with the view.
 */
#include "scenes/CardGridLayout.h"
#include "scenes/MenuCardSpecs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace mireholt {
namespace {

using G = CardGridLayout;
constexpr float kEps = 1e-3f;

// The preview tab's three cards and the links tab's four, as the menu builds them.
G::Spec PreviewCards() { return MenuCardSpecs::Preview(); }
G::Spec LinkCards() { return MenuCardSpecs::Links(); }

TEST(CardGridLayout, EveryWidthPlacesTheCardsInReadingOrderWithoutOverlap) {
    // The widths straddle the breakpoints: three preview cards need 24 + 3 * 236 + 2 * 16 + 24 =
    // 788, so 787 drops to two columns. Below one card plus margins (284, or 408 for links) the
    // page shrinks instead.
    const struct {
        const char* page;
        G::Spec spec;
        engine::Vector2 view;
        int columns;
        float scale;
        bool scrolls;
    } cases[] = {
        {"preview", PreviewCards(), {853.34f, 356}, 3, 1, false},  // 1280 x 720
        {"preview", PreviewCards(), {788, 356}, 3, 1, false},      // just wide enough for three
        {"preview", PreviewCards(), {787, 356}, 2, 1, false},
        {"preview", PreviewCards(), {640, 356}, 2, 1, false},      // 640 x 480
        {"preview", PreviewCards(), {535, 356}, 1, 1, true},
        {"preview", PreviewCards(), {480, 320}, 1, 1, true},       // 480 x 480
        {"preview", PreviewCards(), {284, 320}, 1, 1, true},       // one card between the margins
        {"preview", PreviewCards(), {240, 284}, 1, 240 / 284.0f, true},
        {"links", LinkCards(), {853.34f, 356}, 2, 1, false},
        {"links", LinkCards(), {780, 356}, 2, 1, false},
        {"links", LinkCards(), {779, 356}, 1, 1, true},        // four rows
        {"links", LinkCards(), {480, 320}, 1, 1, true},
        {"links", LinkCards(), {320, 300}, 1, 320 / 408.0f, false},  // shrunk, it all fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " at " + std::to_string(c.view.x) + " x " + std::to_string(c.view.y));
        const G::Plan plan = G::For(c.view, c.spec);
        EXPECT_EQ(plan.columns, c.columns);
        // Rounds up, so a part-filled last row counts: three cards in two columns give (3 + 2 - 1)
        // / 2 = 2 rows.
        EXPECT_EQ(plan.rows, (c.spec.count + c.columns - 1) / c.columns);
        EXPECT_NEAR(plan.scale, c.scale, kEps);
        EXPECT_NEAR(plan.pageSize.x * plan.scale, c.view.x, kEps);
        EXPECT_GE(plan.pageSize.y * plan.scale, c.view.y - kEps);
        EXPECT_EQ(plan.pageSize.y * plan.scale > c.view.y + kEps, c.scrolls);
        ASSERT_EQ(plan.cards.size(), static_cast<size_t>(c.spec.count));
        for (size_t i = 0; i < plan.cards.size(); ++i) {
            SCOPED_TRACE("card " + std::to_string(i + 1));
            const engine::Rect& r = plan.cards[i];
            EXPECT_EQ(r.size(), c.spec.cardSize);
            EXPECT_GE(r.xMin(), c.spec.left - kEps);
            EXPECT_LE(r.xMax(), plan.pageSize.x - c.spec.right + kEps);
            EXPECT_GE(r.yMin(), c.spec.top - kEps);
            EXPECT_LE(r.yMax(), plan.footTop - c.spec.footGap + kEps) << "above the parts under the cards";
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(r.Overlaps(plan.cards[j])) << "and card " << j + 1;
            if (i > 0) {
                const engine::Rect& before = plan.cards[i - 1];
                // Exact equality is meant: cards of one row must share the very same y, or a
                // neighbour would be checked as the start of a new row.
                if (r.y == before.y)
                    EXPECT_NEAR(r.xMin(), before.xMax() + c.spec.gap.x, kEps);
                else
                    EXPECT_NEAR(r.yMin(), before.yMax() + c.spec.gap.y, kEps) << "the next row";
            }
        }
        // The parts under the cards and the bottom margin must fit inside the page, or scrolling
        // could not reach them.
        EXPECT_LE(plan.footTop + c.spec.footHeight + c.spec.bottom, plan.pageSize.y + kEps);
    }
}

TEST(CardGridLayout, WidePagesKeepTheBuiltPlaces) {
    const G::Plan preview = G::For({800, 356}, PreviewCards());
    for (size_t i = 0; i < preview.cards.size(); ++i)
        EXPECT_TRUE(preview.cards[i].Equals({24 + 252.0f * static_cast<float>(i), 8, 236, 132})) << i;
    // The cards end at 8 + 132 = 140, and the foot starts 16 below.
    EXPECT_EQ(preview.footTop, 156);
    const G::Plan links = G::For({800, 356}, LinkCards());
    // Two columns fill row by row: index 3 lands at x = 24 + 372 = 396, y = 8 + 76 = 84.
    for (size_t i = 0; i < links.cards.size(); ++i)
        EXPECT_TRUE(links.cards[i].Equals({24 + 372.0f * static_cast<float>(i % 2), 8 + 76.0f * static_cast<float>(i / 2), 360, 64}))
            << i;
    EXPECT_EQ(links.footTop, 168);
}

TEST(CardGridLayout, NoCardsOrNoRoomGiveAPlanWithoutNaN) {
    G::Spec none = LinkCards();
    none.count = 0;
    const G::Plan empty = G::For({480, 320}, none);
    EXPECT_TRUE(empty.cards.empty());
    EXPECT_EQ(empty.rows, 0);
    // With no rows, neither a card height nor a negative row gap may enter the sum.
    EXPECT_EQ(empty.footTop, none.top + none.footGap);
    for (engine::Vector2 view : {engine::Vector2(0, 0), engine::Vector2(-10, 50)}) {
        const G::Plan plan = G::For(view, PreviewCards());
        EXPECT_EQ(plan.scale, 0);
        // A zero scale makes dividing the view's height by it 0 / 0 for the first view, which is
        // NaN.
        EXPECT_FALSE(std::isnan(plan.pageSize.y));
        EXPECT_EQ(plan.columns, 1);
    }
}

} // namespace
} // namespace mireholt
