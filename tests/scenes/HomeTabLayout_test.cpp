#include "scenes/HomeTabLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace mireholt {
namespace {

using L = HomeTabLayout;
using engine::Rect;
using engine::Vector2;
constexpr float kEps = 1e-3f;

// A text of `words` words, each `wordWidth` wide with 4 between, broken greedily into lines.
L::TextMeasure FakeText(int words, float wordWidth, float lineHeight) {
    return [=](float wrap) {
        const int perLine = std::max(1, static_cast<int>((wrap + 4) / (wordWidth + 4)));
        const int lines = (words + perLine - 1) / perLine;
        const int widest = std::min(words, perLine);
        return Vector2(static_cast<float>(widest) * (wordWidth + 4) - 4, static_cast<float>(lines) * lineHeight);
    };
}

// Roughly the menu's own texts: the subtitle breaks into two lines as built, the tip fits one.
L::Content MenuContent(float feedHeight = 286, bool feedShown = true) {
    L::Content c;
    c.feedHeight = feedHeight;
    c.feedShown = feedShown;
    c.titleWidth = 150;
    c.subtitle = FakeText(14, 30, 18);
    c.tip = FakeText(11, 28, 15);
    return c;
}

// What a text covers: its box, only as wide as its words.
Rect Inked(const Rect& box, const L::TextMeasure& m, float wrap) { return {box.x, box.y, std::min(box.width, m(wrap).x), box.height}; }

bool Overlap(const Rect& a, const Rect& b) {
    return Rect::MinMaxRect(a.xMin() + kEps, a.yMin() + kEps, a.xMax() - kEps, a.yMax() - kEps).Overlaps(b);
}

TEST(HomeTabLayout, WideViewsKeepThePartsWhereTheyWereBuilt) {
    for (float width : {768.0f, 800.0f, 853.34f, 1120.0f}) {
        SCOPED_TRACE(width);
        const L::Plan plan = L::For({width, 436}, MenuContent());
        EXPECT_EQ(plan.arrangement, L::Arrangement::Built);
        EXPECT_EQ(plan.scale, 1);
        EXPECT_TRUE(plan.pageSize == Vector2(width, 436)) << "the page is the view: nothing scrolls";
        EXPECT_TRUE(plan.title.Equals({28, 28, 380, 44}));
        EXPECT_TRUE(plan.subtitle.Equals({28, 76, 360, 44}));
        for (int i = 0; i < L::ShortcutCount; ++i)
            EXPECT_TRUE(plan.shortcuts[static_cast<size_t>(i)].Equals({28, 128 + 40.0f * static_cast<float>(i), 200, 34})) << i;
        EXPECT_TRUE(plan.tip.Equals({28, 292, 400, 20}));
        EXPECT_NEAR(plan.card.xMax(), width - 32, kEps);
        EXPECT_TRUE(plan.card.Equals({plan.card.x, 24, 346, 288}));
        // Along the foot: the version line 14 above the bottom edge, the switches 11.
        const float foot[L::FootCount][4] = {{28, 404, 100, 18}, {150, 401, 230, 24}, {388, 401, 130, 24}};
        for (size_t i = 0; i < plan.foot.size(); ++i)
            EXPECT_TRUE(plan.foot[i].Equals({foot[i][0], foot[i][1], foot[i][2], foot[i][3]})) << i;
        EXPECT_EQ(plan.subtitleWrap, 360);
        EXPECT_EQ(plan.tipWrap, 400);
    }
}

TEST(HomeTabLayout, EveryViewShowsEveryPartWholeAndClearOfTheOthers) {
    const struct {
        Vector2 view;
        L::Arrangement arrangement;
        float scale;
        bool scrolls;
        float feedHeight = 286;
        bool feedShown = true;
    } cases[] = {
        {{853.34f, 436}, L::Arrangement::Built, 1, false},        // 1280 x 720
        {{800, 436}, L::Arrangement::Built, 1, true, 486},         // a feed of ten entries
        {{768, 436}, L::Arrangement::Built, 1, false},            // 1440 x 900: the tip just clears the card
        {{757, 436}, L::Arrangement::TwoColumns, 1, false},       // the tip no longer clears it
        {{640, 436}, L::Arrangement::TwoColumns, 1, false},       // 800 x 600
        {{610, 436}, L::Arrangement::TwoColumns, 1, false},       // the shortcuts just fit beside the card
        {{609, 436}, L::Arrangement::OneColumn, 1, true},
        {{600, 436}, L::Arrangement::OneColumn, 1, true},         // 1280 x 1024
        {{480, 400}, L::Arrangement::OneColumn, 1, true},         // 480 x 480
        {{480, 400}, L::Arrangement::OneColumn, 1, false, 286, false},  // without the feed it all fits
        {{402, 400}, L::Arrangement::OneColumn, 1, true},
        {{320, 364}, L::Arrangement::OneColumn, 320 / 402.0f, true},  // 480 x 720
        {{240, 364}, L::Arrangement::OneColumn, 240 / 402.0f, true},  // 400 x 800
        {{120, 364}, L::Arrangement::OneColumn, 120 / 402.0f, false},  // shrunk so far that it all fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.view.x) + " x " + std::to_string(c.view.y) + (c.feedShown ? "" : ", feed hidden"));
        const L::Content content = MenuContent(c.feedHeight, c.feedShown);
        const L::Plan plan = L::For(c.view, content);
        EXPECT_EQ(plan.arrangement, c.arrangement);
        EXPECT_NEAR(plan.scale, c.scale, kEps);
        EXPECT_NEAR(plan.pageSize.x * plan.scale, c.view.x, kEps) << "as wide as the view";
        EXPECT_GE(plan.pageSize.y * plan.scale, c.view.y - kEps);
        EXPECT_EQ(plan.pageSize.y * plan.scale > c.view.y + kEps, c.scrolls);

        // In reading order: the left column, the card, the foot.
        std::vector<std::pair<std::string, Rect>> parts = {
            {"title", {plan.title.x, plan.title.y, std::min(plan.title.width, content.titleWidth), plan.title.height}},
            {"subtitle", Inked(plan.subtitle, content.subtitle, plan.subtitleWrap)}};
        for (size_t i = 0; i < plan.shortcuts.size(); ++i) parts.push_back({"shortcut " + std::to_string(i + 1), plan.shortcuts[i]});
        parts.push_back({"tip", Inked(plan.tip, content.tip, plan.tipWrap)});
        if (c.feedShown) parts.push_back({"card", plan.card});
        const char* footNames[] = {"version", "privacy", "full screen"};
        for (size_t i = 0; i < plan.foot.size(); ++i) parts.push_back({footNames[i], plan.foot[i]});

        for (size_t i = 0; i < parts.size(); ++i) {
            const auto& [name, r] = parts[i];
            SCOPED_TRACE(name);
            EXPECT_GE(r.xMin(), L::LeftX - kEps);
            EXPECT_LE(r.xMax(), plan.pageSize.x - L::RightMargin + kEps);
            EXPECT_GE(r.yMin(), 0);
            EXPECT_LE(r.yMax(), plan.pageSize.y - L::FootBottomInset + kEps);
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(r, parts[j].second)) << "over " << parts[j].first;
        }
        // The texts' boxes hold their wrapped lines.
        EXPECT_GE(plan.subtitle.height, content.subtitle(plan.subtitleWrap).y - kEps);
        EXPECT_GE(plan.tip.height, content.tip(plan.tipWrap).y - kEps);
        EXPECT_LE(plan.subtitleWrap, plan.subtitle.width + kEps);
        // The foot keeps to the page's bottom edge, under everything else.
        float footTop = plan.pageSize.y, footBottom = 0;
        for (const Rect& r : plan.foot) {
            footTop = std::min(footTop, r.yMin());
            footBottom = std::max(footBottom, r.yMax());
        }
        EXPECT_NEAR(footBottom, plan.pageSize.y - L::FootBottomInset, kEps);
        for (size_t i = 0; i + plan.foot.size() < parts.size(); ++i)
            EXPECT_LT(parts[i].second.yMax(), footTop) << parts[i].first << " above the foot";
        if (c.arrangement == L::Arrangement::OneColumn) {
            EXPECT_NEAR(plan.card.xMin(), L::LeftX, kEps);
            EXPECT_GT(plan.card.yMin(), plan.tip.yMax()) << "the card under the tip";
        }
    }
}

TEST(HomeTabLayout, NarrowerTextsPushTheShortcutsAndTipDown) {
    const L::Content content = MenuContent();
    const L::Plan plan = L::For({640, 436}, content);
    ASSERT_EQ(plan.arrangement, L::Arrangement::TwoColumns);
    // Beside the card: 640 - 378 - 4 - 28.
    EXPECT_NEAR(plan.subtitleWrap, 230, kEps);
    EXPECT_NEAR(plan.tipWrap, 230, kEps);
    EXPECT_NEAR(plan.subtitle.height, 54, kEps) << "three lines";
    EXPECT_NEAR(plan.shortcuts[0].y, 76 + 54 + 8, kEps);
    EXPECT_NEAR(plan.tip.y, plan.shortcuts.back().yMax() + L::TipGap, kEps);
    EXPECT_NEAR(plan.tip.height, 30, kEps) << "two lines";
}

TEST(HomeTabLayout, AHiddenFeedLeavesNoGapInOneColumn) {
    const L::Plan shown = L::For({480, 200}, MenuContent(286, true));
    const L::Plan hidden = L::For({480, 200}, MenuContent(286, false));
    EXPECT_NEAR(shown.pageSize.y - hidden.pageSize.y, L::CardHeight(286) + L::StackGap, kEps);
    // Beside the left column the card's place does not change, shown or not.
    const L::Plan wide = L::For({800, 436}, MenuContent(286, false));
    EXPECT_TRUE(wide.pageSize == Vector2(800, 436));
}

TEST(HomeTabLayout, MissingMeasuresAndEmptyViewsGiveAPlanWithoutNaN) {
    L::Content bare;
    for (Vector2 view : {Vector2(0, 0), Vector2(-5, 100), Vector2(800, 436)}) {
        const L::Plan plan = L::For(view, bare);
        EXPECT_FALSE(std::isnan(plan.scale));
        EXPECT_GE(plan.scale, 0);
        EXPECT_LE(plan.scale, 1);
        EXPECT_FALSE(std::isnan(plan.pageSize.y));
        EXPECT_EQ(plan.subtitle.height, L::SubtitleSize.y);
    }
}

} // namespace
} // namespace mireholt

namespace mireholt {
namespace {

// However the view is shaped, a decoration (jittered to its limits) lies whole in the view and
// covers no part of the page and no other decoration; a view with room keeps most of them.
TEST(HomeTabLayout, DecorationsFindRoomAndCoverNothing) {
    const std::array<Vector2, L::DecorationCount> preferred = {
        Vector2{-245, -120}, Vector2{-75, 48}, Vector2{150, 82}, Vector2{330, -28}, Vector2{255, -118}, Vector2{55, -82}};
    struct Case {
        Vector2 view;
        size_t least;  // decorations that must find room
    };
    for (const Case& c : {Case{{853.3f, 436}, 5}, Case{{640, 436}, 2}, Case{{1120, 436}, 5}, Case{{560, 436}, 0}}) {
        SCOPED_TRACE(c.view.x);
        const L::Plan plan = L::For(c.view, MenuContent());
        const auto places = L::DecorationPlaces(c.view, plan, preferred);
        std::vector<Rect> parts = {plan.title, plan.subtitle, plan.tip, plan.card};
        parts.insert(parts.end(), plan.shortcuts.begin(), plan.shortcuts.end());
        parts.insert(parts.end(), plan.foot.begin(), plan.foot.end());
        for (Rect& r : parts) r = {r.x * plan.scale, r.y * plan.scale, r.width * plan.scale, r.height * plan.scale};
        std::vector<Rect> placed;
        for (const auto& p : places) {
            if (!p) continue;
            // From the centred form (y up) to the view's top left (y down), at its widest.
            const Vector2 centre{c.view.x / 2 + p->x, c.view.y / 2 - p->y};
            const Vector2 half{L::DecorationReach + L::DecorationJitter.x, L::DecorationReach + L::DecorationJitter.y};
            const Rect box{centre.x - half.x, centre.y - half.y, 2 * half.x, 2 * half.y};
            EXPECT_TRUE(box.xMin() >= 0 && box.yMin() >= 0 && box.xMax() <= c.view.x && box.yMax() <= c.view.y);
            for (const Rect& part : parts) EXPECT_FALSE(Overlap(box, part)) << p->x << "," << p->y;
            for (const Rect& other : placed) EXPECT_FALSE(Overlap(box, other));
            placed.push_back(box);
        }
        EXPECT_GE(placed.size(), c.least);
    }
}

} // namespace
} // namespace mireholt
