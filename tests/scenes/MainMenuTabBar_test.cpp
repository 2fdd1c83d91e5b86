// The main menu's tab bar as the program builds it, in headless windows of many shapes: every
// button on screen, none over another, captions inside their buttons, the page below the bar,
// and every button doing its job when clicked where a user would click it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/ui/TMP_Text.h"
#include "shell/MainMenuTabs.h"

namespace mireholt {
namespace {

// In bar order.
const std::vector<std::string> kButtons = {"HomeTabButton",   "SavesTabButton", "Tab3Button",
                                           "Tab4Button",      "Tab5Button",     "Tab6Button",
                                           "FirstLinkButton", "SecondLinkButton", "QuitButton"};

using MainMenuTabBar = MainMenuFixture;

// The row count follows the window's shape: one row from 4 : 3 upwards, two for 1 : 1 and 2 : 3,
// three for 1 : 2. That is why 1024 x 1024 needs two rows and 640 x 480 only one.
const struct WindowCase {
    int width, height;
    int rows;
    // Every button is clicked in this window too (one window of each kind of bar suffices).
    bool clicked;
} kWindows[] = {
    {1680, 720, 1, false}, {1280, 720, 1, true},  {960, 576, 1, false}, {800, 600, 1, true},
    {640, 480, 1, true},   {480, 720, 2, true},   {480, 480, 2, true},  {400, 800, 3, true},
    {1024, 1024, 2, false},
};

TEST_F(MainMenuTabBar, EveryButtonIsWholeOnScreenAndClearOfTheOthers) {
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(std::to_string(w.width) + " x " + std::to_string(w.height));
        Open(w.width, w.height);
        // Pixels per canvas unit, the canvas being 480 units high in every window. At 720 pixels a
        // unit is 1.5, so a button of 30 units is 45 pixels high.
        const float unit = static_cast<float>(w.height) / 480.0f;
        std::vector<ScreenBox> boxes;
        for (const std::string& name : kButtons) {
            SCOPED_TRACE(name);
            const ScreenBox box = ScreenRect(name);
            EXPECT_TRUE(OnScreen(box)) << box.xMin() << ".." << box.xMax() << " x " << box.yMin() << ".." << box.yMax();
            EXPECT_NEAR(box.height, 30 * unit, kPixel) << "rows keep the buttons' height";
            // Boxes are pushed in the order of kButtons, so the index j also names the button that
            // is overlapped.
            for (size_t j = 0; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(box, boxes[j])) << "over " << kButtons[j];
            boxes.push_back(box);
            // The caption is not cut: its text needs no more than its rect, which lies in the button.
            engine::TMP_Text* caption = Object(name + "Label")->GetComponent<engine::TMP_Text>();
            const engine::Vector2 needed = caption->GetPreferredValues();
            const engine::Rect rect = caption->rectTransform()->rect();
            // Both widths are in the caption's own units, before any scaling to the screen, so
            // unit plays no part here. The edges below are compared in screen pixels.
            EXPECT_LE(needed.x, rect.width + kPixel) << caption->text() << " at size " << caption->fontSize();
            const ScreenBox captionBox = ScreenRect(name + "Label");
            EXPECT_GE(captionBox.xMin(), box.xMin() - kPixel);
            EXPECT_LE(captionBox.xMax(), box.xMax() + kPixel);
        }
        const ScreenBox bar = ScreenRect("TabBar");
        // 14 units of margin, 30 for each row and 6 between rows: 44 units for one row, 80 for
        // two, 116 for three. One row at 720 pixels high is 44 x 1.5 = 66 pixels.
        EXPECT_NEAR(bar.height, (14 + 30 * w.rows + 6 * (w.rows - 1)) * unit, kPixel) << "rows";
        // Screen y grows upwards, so the window's top edge is at its full height.
        EXPECT_NEAR(bar.yMax(), static_cast<float>(w.height), kPixel);
        // The pages start right under the bar.
        EXPECT_NEAR(ScreenRect("MenuContent").yMax(), bar.yMin(), kPixel);
    }
}

TEST_F(MainMenuTabBar, EveryButtonWorksWhenClickedAtItsCentre) {
    // Home stands last because it is the page already showing after Open; clicked first, it would
    // have nothing to change.
    const std::vector<std::pair<std::string, std::string>> tabs = {
        {"SavesTabButton", "SavesPanel"}, {"Tab3Button", "Tab3Panel"}, {"Tab4Button", "Tab4Panel"},
        {"Tab5Button", "Tab5Panel"},      {"Tab6Button", "Tab6Panel"}, {"HomeTabButton", "MenuHomeGroup"}};
    const std::vector<std::string> pages = {"SavesPanel", "Tab3Panel", "Tab4Panel", "Tab5Panel", "Tab6Panel",
                                            "MenuHomeGroup"};
    for (const WindowCase& w : kWindows) {
        if (!w.clicked) continue;
        SCOPED_TRACE(std::to_string(w.width) + " x " + std::to_string(w.height));
        Open(w.width, w.height);
        for (const auto& [button, page] : tabs) {
            SCOPED_TRACE(button);
            ClickObject(button);
            // Past the transition overlay, when the page itself shows.
            Wait(MainMenuTabs::OverlaySeconds + 0.05);
            // Checks every page, not just the chosen one, so a page left showing behind the new
            // one fails too.
            for (const std::string& p : pages) EXPECT_EQ(Active(p), p == page) << p;
        }
        std::vector<std::string> opened;
        engine::Application::SetUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        ClickObject("FirstLinkButton");
        ClickObject("SecondLinkButton");
        engine::Application::SetUrlOpener(nullptr);
        // Comparing the whole list settles the addresses, their order and that each click opened
        // just one link.
        EXPECT_EQ(opened, (std::vector<std::string>{std::string(MainMenuTabs::FirstLinkAddress),
                                                    std::string(MainMenuTabs::SecondLinkAddress)}));
        // The quit request is global and outlives the window. It is checked to be unset before the
        // click and reset afterwards, or the next window would start with it already set.
        EXPECT_FALSE(engine::Application::isQuitRequested());
        ClickObject("QuitButton");
        EXPECT_TRUE(engine::Application::isQuitRequested());
        engine::Application::ResetQuit();
    }
}

TEST_F(MainMenuTabBar, FollowsTheWindowNarrowerAndBackToItsBuiltPlaces) {
    Open(1280, 720);
    std::vector<ScreenBox> built;
    for (const std::string& name : kButtons) built.push_back(ScreenRect(name));
    const float builtCaption = Object("Tab5ButtonLabel")->GetComponent<engine::TMP_Text>()->fontSize();
    const ScreenBox builtContent = ScreenRect("MenuContent");

    Resize(480, 480);
    // At 480 pixels high a unit is one pixel, so two rows take 14 + 60 + 6 = 80 pixels and the
    // content's top edge lies at 480 - 80 = 400.
    EXPECT_NEAR(ScreenRect("TabBar").height, 80, kPixel) << "two rows";
    EXPECT_NEAR(ScreenRect("MenuContent").yMax(), 400, kPixel);
    EXPECT_GT(ScreenRect("Tab6Button").yMin(), ScreenRect("QuitButton").yMax()) << "the tabs over the links";
    EXPECT_LT(Object("Tab5ButtonLabel")->GetComponent<engine::TMP_Text>()->fontSize(), builtCaption);
    // Clicking after the resize shows that the button takes clicks at its new place. The longer
    // wait also covers the part of this page that appears late.
    ClickObject("Tab4Button");
    Wait(1);
    EXPECT_TRUE(Active("Tab4DelayedContent"));

    Resize(1280, 720);
    // The places are compared with those measured before the resize, so fitting must start from
    // the built layout each time and not add to the previous fit.
    for (size_t i = 0; i < kButtons.size(); ++i)
        EXPECT_TRUE(ScreenRect(kButtons[i]).Equals(built[i])) << kButtons[i] << " is where it was built";
    // Compared exactly: the caption has to get its built size back, not one worked out to be close
    // to it.
    EXPECT_EQ(Object("Tab5ButtonLabel")->GetComponent<engine::TMP_Text>()->fontSize(), builtCaption);
    EXPECT_TRUE(ScreenRect("MenuContent").Equals(builtContent));
}

} // namespace
} // namespace mireholt
