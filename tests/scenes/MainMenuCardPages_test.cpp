// The main menu's preview and links tabs as the program builds them, in headless windows of many
// shapes: the heading and every card across the screen and clear of the others, every card
// brought into the tab's view by the wheel, and their buttons working when clicked there; and
// the saves tab's heading whole over the save browser's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "scenes/CardGridFitter.h"
#include "shell/MainMenuTabs.h"

namespace mireholt {
namespace {

struct Part {
    std::string name;
    bool text;
};

const struct PageCase {
    const char* tab;
    const char* view;
    std::vector<Part> parts;
    // Clicked where they are.
    std::vector<std::string> buttons;
} kPages[] = {
    {"Tab5Button",
     "PreviewView",
     {{"Heading", true},
      {"Subheading", true},
      {"PreviewCatalogueButtonCard", false},
      {"PreviewSearchButtonCard", false},
      {"PreviewFigureButtonCard", false}},
     {}},
    {"Tab6Button",
     "LinksView",
     {{"Heading", true},
      {"Subheading", true},
      {"LinkButton1Card", false},
      {"LinkButton2Card", false},
      {"LinkButton3Card", false},
      {"LinkButton4Card", false},
      {"CreditsButton", false},
      {"StorePageButton", false}},
     {"LinkButton1", "LinkButton2", "LinkButton3", "LinkButton4", "CreditsButton", "StorePageButton"}},
};

const struct WindowCase {
    int width, height;
    // The preview's and the links' columns.
    int previewColumns, linkColumns;
} kWindows[] = {
    {1280, 720, 3, 2}, {960, 576, 3, 2}, {1440, 900, 2, 1}, {800, 600, 2, 1},
    {640, 480, 2, 1},  {480, 480, 1, 1}, {480, 720, 1, 1},  {400, 800, 1, 1},
};

using MainMenuCardPages = MainMenuFixture;

TEST_F(MainMenuCardPages, EveryCardIsAcrossTheScreenClearOfTheOthersReachableAndWorking) {
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(std::to_string(w.width) + " x " + std::to_string(w.height));
        Open(w.width, w.height);
        for (const PageCase& page : kPages) {
            SCOPED_TRACE(page.view);
            ClickObject(page.tab);
            Wait(MainMenuTabs::OverlaySeconds + MainMenuTabs::DelayedContentSeconds + 0.1);
            auto* fitter = Object(page.view)->GetComponent<CardGridFitter>();
            ASSERT_NE(fitter, nullptr);
            EXPECT_EQ(fitter->plan().columns, page.view == std::string("PreviewView") ? w.previewColumns : w.linkColumns);
            const ScreenBox view = ScreenRect(page.view);
            EXPECT_TRUE(OnScreen(view));
            std::vector<ScreenBox> seen;
            for (const Part& part : page.parts) {
                SCOPED_TRACE(part.name);
                const ScreenBox box = Seen(part.name, part.text);
                EXPECT_GE(box.xMin(), -kPixel);
                EXPECT_LE(box.xMax(), static_cast<float>(width_) + kPixel);
                for (size_t j = 0; j < seen.size(); ++j)
                    EXPECT_FALSE(Overlap(box, seen[j])) << "over " << page.parts[j].name;
                seen.push_back(box);
            }
            // Measured together above; the wheel moves the page from here on.
            for (const Part& part : page.parts) {
                if (!part.text) {
                    EXPECT_TRUE(ScrollIntoView(page.view, part.name)) << part.name << " never comes into view";
                }
            }
            // The heading stays put over the view.
            EXPECT_GE(Seen("Subheading", true).yMin(), view.yMax() - kPixel);

            std::vector<std::string> opened;
            engine::Application::SetUrlOpener([&](const std::string& url) {
                opened.push_back(url);
                return true;
            });
            for (const std::string& button : page.buttons) {
                SCOPED_TRACE(button);
                ASSERT_TRUE(ScrollIntoView(page.view, button));
                const size_t before = opened.size();
                ClickObject(button);
                EXPECT_EQ(opened.size(), before + 1) << "its link opened";
            }
            engine::Application::SetUrlOpener(nullptr);
            ScrollToTop(page.view);
        }
        // The saves tab has the same heading over the save browser's place.
        ClickObject("SavesTabButton");
        Wait(MainMenuTabs::OverlaySeconds + MainMenuTabs::DelayedContentSeconds + 0.1);
        const ScreenBox heading = Seen("Heading", true), subheading = Seen("Subheading", true);
        EXPECT_FALSE(Overlap(heading, subheading)) << "saves heading";
        EXPECT_LE(subheading.xMax(), static_cast<float>(width_) + kPixel) << "saves subheading";
        EXPECT_LE(ScreenRect("SaveBrowserRoot").yMax(), subheading.yMin() + kPixel) << "the save browser under it";

        // Last, since it leaves the menu: a preview start button works where it is.
        ClickObject("Tab5Button");
        Wait(MainMenuTabs::OverlaySeconds + MainMenuTabs::DelayedContentSeconds + 0.1);
        ASSERT_TRUE(ScrollIntoView("PreviewView", "PreviewFigureButton"));
        ClickObject("PreviewFigureButton");
        Frame();
        const bool loading = engine::GameObject::Find("LoadingRoot") != nullptr;
        engine::GameObject* status = engine::GameObject::Find("PreviewStatus");
        const bool told = status && !status->GetComponent<engine::TMP_Text>()->text().empty();
        EXPECT_TRUE(loading || told) << "the start button did nothing";
    }
}

} // namespace
} // namespace mireholt
