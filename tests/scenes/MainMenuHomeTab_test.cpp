// The main menu's home tab as the program builds it, in headless windows of many shapes: every
// part across the screen and clear of the others, every part brought into the tab's view by the
// wheel where the page is taller than the view, and the shortcuts, switches and feed rows doing
// their job when clicked there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/ui/Toggle.h"
#include "scenes/HomeTabFitter.h"
#include "shell/AppSettings.h"
#include "shell/CommunityFeedPanel.h"
#include "shell/LinkNotice.h"
#include "shell/MainMenuTabs.h"

namespace mireholt {
namespace {

using Arrangement = HomeTabLayout::Arrangement;

// An object of the tab, found by its scene name. The name is a borrowed pointer: the table holds
// literals, and a Part built from a string's c_str() may be used only while that string lives.
struct Part {
    const char* name;
    // Texts count by their words, not their boxes: a built box may pass the feed card's edge.
    bool text;
};
// In reading order.
const std::vector<Part> kParts = {
    {"HomeTitle", true},       {"HomeSubtitle", true},      {"OpenSavesButton", false}, {"OpenValuesButton", false},
    {"OpenTiersButton", false}, {"OpenPreviewButton", false}, {"MenuHomeExtra", true},    {"FeedBackdrop", false},
    {"VersionLabel", true},    {"PrivacyToggle", false},    {"FullscreenToggle", false},
};

// Expected arrangements follow the window's shape, not its pixel count: the cases at 1.6 : 1 and
// wider expect Built, the two at 4 : 3 TwoColumns, and those at 1.25 : 1 and narrower OneColumn.
// So 1280 x 1024 stacks its parts while the smaller 640 x 480 keeps two columns. In this table the
// OneColumn cases are the ones that scroll.
const struct WindowCase {
    int width, height;
    Arrangement arrangement;
    bool scrolls;
    // Every shortcut, switch and a feed row is clicked in this window too.
    bool clicked;
} kWindows[] = {
    {1680, 720, Arrangement::Built, false, false},     {1280, 720, Arrangement::Built, false, true},
    {1440, 900, Arrangement::Built, false, false},     {960, 576, Arrangement::Built, false, false},
    {800, 600, Arrangement::TwoColumns, false, false}, {640, 480, Arrangement::TwoColumns, false, true},
    {1280, 1024, Arrangement::OneColumn, true, false}, {1024, 1024, Arrangement::OneColumn, true, false},
    {480, 480, Arrangement::OneColumn, true, true},    {480, 720, Arrangement::OneColumn, true, true},
    {400, 800, Arrangement::OneColumn, true, true},
};

class MainMenuHomeTab : public MainMenuFixture {
protected:
    // Hides the fixture's Open to add a check that the feed is there, since feed parts are
    // measured and clicked afterwards. A failed ASSERT leaves only this function; the calling test
    // goes on.
    void Open(int w, int h) {
        MainMenuFixture::Open(w, h);
        // The built-in feed has its rows by now.
        Wait(0.2);
        ASSERT_TRUE(Active("FeedRow1"));
    }
    // Null when the group is not found or carries no fitter. It is looked up afresh on each call,
    // so call it again after Open rather than keeping the pointer.
    static HomeTabFitter* Fitter() {
        engine::GameObject* home = Object("MenuHomeGroup");
        return home ? home->GetComponent<HomeTabFitter>() : nullptr;
    }
    // The group is the fixed window onto the page, and the same name is what the fixture's
    // scrolling is given. Parts are therefore judged against the box they scroll within.
    ScreenBox View() { return ScreenRect("MenuHomeGroup"); }

    // The qualified call is needed: this Seen hides the fixture's, and an unqualified one would
    // find only this overload.
    static ScreenBox Seen(const Part& part) { return MainMenuFixture::Seen(part.name, part.text); }
    bool ScrollIntoView(const Part& part) { return MainMenuFixture::ScrollIntoView("MenuHomeGroup", part.name, part.text); }
};

TEST_F(MainMenuHomeTab, EveryPartIsAcrossTheScreenClearOfTheOthersAndReachable) {
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(std::to_string(w.width) + " x " + std::to_string(w.height));
        Open(w.width, w.height);
        HomeTabFitter* fitter = Fitter();
        ASSERT_NE(fitter, nullptr);
        EXPECT_EQ(fitter->plan().arrangement, w.arrangement);
        EXPECT_EQ(Active("HomeScrollbar"), w.scrolls) << "the scroll bar shows when the page scrolls";
        const ScreenBox view = View();
        EXPECT_TRUE(OnScreen(view));

        // Boxes of the parts already visited. One is pushed per part, so seen[j] belongs to
        // kParts[j], and each pair is compared once: 55 pairs for the 11 parts.
        std::vector<ScreenBox> seen;
        for (const Part& part : kParts) {
            SCOPED_TRACE(part.name);
            const ScreenBox box = Seen(part);
            // Asked first because a part clipped away to nothing could meet the edge and overlap
            // checks without being visible.
            EXPECT_GT(box.width, 1) << "something of it shows";
            // Only the sides are checked for every window. A scrolling page may well have parts
            // above or below the view, so height is checked separately.
            EXPECT_GE(box.xMin(), view.xMin() - kPixel);
            EXPECT_LE(box.xMax(), view.xMax() + kPixel);
            for (size_t j = 0; j < seen.size(); ++j) EXPECT_FALSE(Overlap(box, seen[j])) << "over " << kParts[j].name;
            seen.push_back(box);
            // Without scrolling everything is in view at once; with it, the wheel brings it there.
            if (!w.scrolls) {
                EXPECT_TRUE(Within(box, view)) << box.yMin() << ".." << box.yMax();
            }
        }
        if (w.scrolls) {
            // Runs in reading order, so the scrolling starts from wherever the previous part left
            // the page.
            for (const Part& part : kParts) EXPECT_TRUE(ScrollIntoView(part)) << part.name << " never comes into view";
            // The last part came into view from the first: the page moved, all of it together.
            ScrollToTop("MenuHomeGroup");
            EXPECT_TRUE(Within(Seen(kParts.front()), View())) << "back at the top";
        }
    }
}

// Goes through one or more windows of each arrangement. Every target is scrolled into view before
// its click, as a part outside the view has no place to be clicked.
TEST_F(MainMenuHomeTab, ShortcutsSwitchesAndFeedRowsWorkWhenClickedInView) {
    const std::vector<std::pair<std::string, std::string>> shortcuts = {{"OpenSavesButton", "SavesPanel"},
                                                                        {"OpenValuesButton", "Tab3Panel"},
                                                                        {"OpenTiersButton", "Tab4Panel"},
                                                                        {"OpenPreviewButton", "Tab5Panel"}};
    for (const WindowCase& w : kWindows) {
        if (!w.clicked) continue;
        SCOPED_TRACE(std::to_string(w.width) + " x " + std::to_string(w.height));
        Open(w.width, w.height);
        for (const auto& [button, panel] : shortcuts) {
            SCOPED_TRACE(button);
            ASSERT_TRUE(ScrollIntoView({button.c_str(), false}));
            ClickObject(button);
            // The page changes behind a transition overlay, so its state is read just after that
            // has run out.
            Wait(MainMenuTabs::OverlaySeconds + 0.05);
            EXPECT_TRUE(Active(panel));
            EXPECT_FALSE(Active("MenuHomeGroup"));
            // Each shortcut leaves the home tab, so the next one can be reached only after coming
            // back. The ASSERT below stops the test if that fails.
            ClickObject("HomeTabButton");
            Wait(MainMenuTabs::OverlaySeconds + 0.05);
            ASSERT_TRUE(Active("MenuHomeGroup"));
        }
        for (const auto& [name, caption] : {std::pair{"PrivacyToggle", "PrivacyLabel"}, std::pair{"FullscreenToggle", "FullscreenLabel"}}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(ScrollIntoView({name, false}));
            engine::Toggle* toggle = Object(name)->GetComponent<engine::Toggle>();
            // The starting state is read, not assumed. The two clicks flip the switch and flip it
            // back, which the last step relies on: with privacy mode left on, the feed and its
            // rows would be hidden.
            const bool was = toggle->isOn();
            // The box and the caption beside it both take the click.
            ClickObject(std::string(name) + "Background");
            EXPECT_NE(toggle->isOn(), was);
            ClickObject(caption);
            EXPECT_EQ(toggle->isOn(), was);
        }
        std::vector<std::string> opened;
        // The opener holds a reference to the local list, so it has to be removed before the list
        // goes out of scope. Returning true reports the link as opened.
        engine::Application::SetUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        ASSERT_TRUE(ScrollIntoView({"FeedRow1", false}));
        ClickObject("FeedRow1");
        engine::Application::SetUrlOpener(nullptr);
        EXPECT_EQ(opened.size(), 1u) << "the row's link opened";
    }
}

TEST_F(MainMenuHomeTab, FollowsTheWindowNarrowerAndBackToItsBuiltPlaces) {
    Open(1280, 720);
    std::vector<ScreenBox> built;
    // Whole rects are kept here, not the visible parts that Seen gives, so the comparison at the
    // end covers each part's full place and size.
    for (const Part& part : kParts) built.push_back(ScreenRect(part.name));

    Resize(480, 480);
    EXPECT_EQ(Fitter()->plan().arrangement, Arrangement::OneColumn);
    // Screen y grows upwards, so the feed lies below when its top edge is under the tip's bottom
    // edge.
    EXPECT_LT(ScreenRect("FeedBackdrop").yMax(), ScreenRect("MenuHomeExtra").yMin()) << "the feed under the tip";
    // The page is left where this scroll took it. Widening the window must then undo the scroll
    // offset too, or the boxes below would not match.
    ASSERT_TRUE(ScrollIntoView({"FullscreenToggle", false}));

    Resize(1280, 720);
    EXPECT_EQ(Fitter()->plan().arrangement, Arrangement::Built);
    EXPECT_FALSE(Active("HomeScrollbar"));
    for (size_t i = 0; i < kParts.size(); ++i)
        EXPECT_TRUE(ScreenRect(kParts[i].name).Equals(built[i])) << kParts[i].name << " is where it was built";
}

TEST_F(MainMenuHomeTab, AFeedRowShowsItsWholeTextUnderThePointer) {
    Open(1280, 720);
    EXPECT_FALSE(Active("FeedTooltip"));
    const ScreenBox row = ScreenRect("FeedRow2");
    MoveTo(row.center().x, row.center().y);
    // The tooltip's state is read two frames after the pointer moves, both here and when it leaves
    // the row.
    Frame(2);
    ASSERT_TRUE(Active("FeedTooltip"));
    // The row's own label supplies the expected text, so the test does not depend on what the feed
    // says.
    const std::string full = Object("FeedRow2")->transform()->Find("Label")->gameObject()->GetComponent<engine::TMP_Text>()->text();
    EXPECT_EQ(Object("FeedTooltip")->GetComponentInChildren<engine::TMP_Text>()->text(), full);
    EXPECT_NE(full.find('\n'), std::string::npos) << "the message has a line of its own";
    const ScreenBox tip = ScreenRect("FeedTooltip");
    EXPECT_LE(tip.yMax(), row.yMin() + 0.5f) << "under the row (rects grow upwards), clear of it";
    // A point near the window's lower left corner, away from the row.
    MoveTo(5, 5);
    Frame(2);
    EXPECT_FALSE(Active("FeedTooltip"));
}

// An opener that returns false stands for a system where no browser could be started. The notice
// is tried twice: with the address shown, then with privacy mode on.
TEST_F(MainMenuHomeTab, ALinkWithNoBrowserSaysSoOnScreen) {
    Open(1280, 720);
    engine::Application::SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Active("LinkNoticeBox"));
    ClickObject("FeedRow2");
    ASSERT_TRUE(Active("LinkNoticeBox"));
    const std::string shown = Object("LinkNoticeText")->GetComponent<engine::TMP_Text>()->text();
    EXPECT_NE(shown.find("https://community.example.com/"), std::string::npos) << shown;
    // The notice must be gone before the second half, or its box could still be the one from the
    // first click.
    Wait(LinkNotice::ShowSeconds + 0.1);
    EXPECT_FALSE(Active("LinkNoticeBox")) << "it goes by itself";
    // The setting is shared by the whole process. It is switched back right after the click, ahead
    // of the ASSERT, which could otherwise leave the test with privacy mode still on. The link
    // comes from the tab bar because privacy mode hides the feed.
    AppSettings::SetPrivacyMode(true);
    ClickObject("SecondLinkButton");
    AppSettings::SetPrivacyMode(false);
    ASSERT_TRUE(Active("LinkNoticeBox"));
    EXPECT_EQ(Object("LinkNoticeText")->GetComponent<engine::TMP_Text>()->text(), LinkNotice::PrivateFailed)
        << "privacy mode keeps the address off the screen";
    engine::Application::SetUrlOpener(nullptr);
}

TEST_F(MainMenuHomeTab, HidingTheFeedClosesItsGapInOneColumn) {
    Open(480, 480);
    // The page height with the feed in it, in the fitter's own units. Only the direction of the
    // change is tested, not its amount.
    const float shown = Fitter()->plan().pageSize.y;
    Object("CommunityFeedPanel")->SetActive(false);
    // The new plan is read after one frame, not straight after the panel is hidden.
    Frame();
    EXPECT_LT(Fitter()->plan().pageSize.y, shown);
    EXPECT_FALSE(Active("FeedBackdrop"));
    EXPECT_TRUE(ScrollIntoView({"FullscreenToggle", false}));
}

// The save browser's start-up comes after the built-in feed's first refresh has ended.
TEST_F(MainMenuHomeTab, TheFeedsTitleNamesItsRowsOnceTheyAreIn) {
    Open(1280, 720);
    auto* panel = Object("CommunityFeedPanel")->GetComponent<CommunityFeedPanel>();
    // Checks both the component and its label, as the next line dereferences them. No further wait
    // is needed: Open has already seen the first row.
    ASSERT_TRUE(panel && panel->StatusText);
    EXPECT_EQ(panel->StatusText->text(), CommunityFeedPanel::PinnedTitle);
}

} // namespace
} // namespace mireholt
