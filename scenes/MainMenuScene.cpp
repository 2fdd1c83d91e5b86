// Scene 0, the main menu: a tab bar over six pages on one canvas of 800 × 480 reference units,
// matched on height. Tabs: home (title, community feed, decorations), saves (the save browser's
// place), value calculator, tier calculator, item preview start options, links.
#include <array>
#include <string>

#include "calculators/CalculatorPanelBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "shell/LoadErrorNotice.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/CardGridFitter.h"
#include "scenes/CardGridLayout.h"
#include "scenes/HomeTabFitter.h"
#include "scenes/HomeTabLayout.h"
#include "scenes/MenuCardSpecs.h"
#include "scenes/MenuWidgets.h"
#include "scenes/PageHeadingFitter.h"
#include "scenes/SavesTabScene.h"
#include "scenes/Scenes.h"
#include "scenes/TabBarFitter.h"
#include "scenes/TabBarLayout.h"
#include "shell/AppSettings.h"
#include "shell/CommunityFeedPanel.h"
#include "shell/LinkNotice.h"
#include "shell/KeyBindings.h"
#include "shell/LinksPanel.h"
#include "saves/SaveBrowserMenu.h"
#include "shell/MainMenuTabs.h"
#include "shell/MenuDecoration.h"
#include "shell/MenuObjectNames.h"
#include "shell/PreviewStartPanel.h"
#include "shell/SafeAreaFitter.h"
#include "shell/UpdateNotice.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::TextAlignmentOptions;
using engine::Vector2;
using W = MenuWidgets;
using Style = MenuWidgets::ButtonStyle;

// One row, until the bar's fitter sees its width.
constexpr float kTabBarHeight = TabBarLayout::HeightFor(1);
// Side inset in canvas units, shared by the headings, the save list, the rows under the cards and
// the update notice so that their edges line up.
constexpr float kMargin = 24;
// The pages' heading and subheading, above what they show.
constexpr float kHeadingHeight = 80;

// A string view does not convert to std::string implicitly, so the copy is spelled out once here.
std::string Name(std::string_view n) { return std::string(n); }

// A page under the tab bar: a panel with its delayed content, both filling the content area.
struct Page {
    // Pages with a heading attach it here, outside content, so it does not depend on content being
    // active.
    RectTransform* panel;
    // A child of panel that holds the list, cards or calculator. It can be switched separately,
    // while hiding the panel hides both.
    RectTransform* content;
};

Page MakePage(const std::string& panelName, const std::string& contentName, engine::Transform* parent) {
    RectTransform* panel = W::Fill(panelName, parent);
    RectTransform* content = W::Fill(contentName, panel);
    return {panel, content};
}

// A view under a page's heading, in which its cards scroll; the fitter places them.
CardGridFitter* CardView(RectTransform* content, const std::string& prefix, const CardGridLayout::Spec& spec) {
    // The view catches drags and the wheel between the cards.
    RectTransform* view = W::Fill(prefix + "View", content, {0, 0}, {0, -kHeadingHeight});
    // Zero alpha draws nothing but still gives the view a graphic for pointer events to land on.
    W::Paint(view, Color(0, 0, 0, 0), true);
    // Clips the cards at the view's edges, so that they do not slide over the heading when
    // scrolled.
    view->gameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* page = W::Fill(prefix + "Page", view);
    auto* fitter = view->gameObject()->AddComponent<CardGridFitter>();
    // The fitter is returned half filled: the caller still adds Cards and Foot and then calls
    // Refit(true). The cards are created at 0, 0, so without that call they would start on top of
    // each other.
    fitter->Spec = spec;
    fitter->Page = page;
    W::Scrolling(view, page, prefix + "Scrollbar");
    return fitter;
}

// The subheading runs across the page, so that a narrow window wraps it rather than cutting it;
// the fitter moves what lies under the heading down by the lines wrapping adds.
PageHeadingFitter* PageHeading(RectTransform* page, const std::string& title, const std::string& subtitle) {
    W::Label(W::TopLeft("Heading", page, kMargin, 18, 600, 30), title, 22, W::Text, TextAlignmentOptions::Left);
    using F = PageHeadingFitter;
    // The anchors span the page's width and the negative width takes a margin off both sides: a
    // page 800 wide leaves 800 - 48 = 752 for the text.
    RectTransform* rt =
        W::Rect("Subheading", page, {0, 1}, {1, 1}, {0, 1}, {kMargin, -F::SubheadingTop}, {-2 * kMargin, F::SubheadingHeight});
    auto* fitter = page->gameObject()->AddComponent<PageHeadingFitter>();
    // The caller must still list in Below whatever has to move with the wrapping, and then refit.
    fitter->Subheading = W::Label(rt, subtitle, 13, W::DimText, TextAlignmentOptions::Left);
    return fitter;
}

// The bar's buttons are placed by its fitter, which follows the bar's width from here on.
void BuildTabBar(MainMenuTabs& tabs, engine::Transform* root, RectTransform* content) {
    RectTransform* bar = W::Rect("TabBar", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTabBarHeight});
    W::Paint(bar, W::TabBar, true);
    W::Paint(W::Rect("TabBarEdge", bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 1}), W::CardEdge);
    struct ButtonSpec {
        // A pointer to a member, so that one loop can fill a different field of the tabs for each
        // entry.
        engine::Ref<engine::Button> MainMenuTabs::*field;
        const char* name;
        const char* caption;
        Style style;
    };
    // In the fitter's order.
    const std::array<ButtonSpec, TabBarLayout::ButtonCount> specs = {{
        {&MainMenuTabs::HomeTabButton, "HomeTabButton", "Home", Style::Tab},
        {&MainMenuTabs::SavesTabButton, "SavesTabButton", "Saves", Style::Tab},
        {&MainMenuTabs::Tab3Button, "Tab3Button", "Values", Style::Tab},
        {&MainMenuTabs::Tab4Button, "Tab4Button", "Tiers", Style::Tab},
        {&MainMenuTabs::Tab5Button, "Tab5Button", "Preview", Style::Tab},
        {&MainMenuTabs::Tab6Button, "Tab6Button", "Links", Style::Tab},
        {&MainMenuTabs::FirstLinkButton, "FirstLinkButton", "Website", Style::Plain},
        {&MainMenuTabs::SecondLinkButton, "SecondLinkButton", "Community", Style::Plain},
        {&MainMenuTabs::QuitButton, "QuitButton", "Quit", Style::Quit},
    }};
    auto* fitter = bar->gameObject()->AddComponent<TabBarFitter>();
    // The content area's top was set for a bar of one row, so the fitter needs it when the number
    // of rows changes.
    fitter->Content = content;
    // This table and TabBarLayout::Buttons run in parallel: the name, caption and field come from
    // here, the width and font size from there. A new button needs an entry at the same index in
    // both. With too few entries here the code would still compile, and the rest would hold null
    // names.
    for (size_t i = 0; i < specs.size(); ++i) {
        const TabBarLayout::ButtonSpec& size = TabBarLayout::Buttons[i];
        RectTransform* rt = W::Rect(specs[i].name, bar, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {size.width, TabBarLayout::ButtonHeight});
        tabs.*specs[i].field = W::Button(rt, specs[i].caption, specs[i].style, size.fontSize);
        fitter->Buttons[i] = rt;
    }
    // Comes after the loop because the buttons were all created in the bar's top left corner; this
    // first pass needs the full list to spread them out.
    fitter->Refit(true);
}

// The six decorations, at their fixed places until the home tab's fitter finds room for them.
void BuildDecorations(engine::Transform* parent, HomeTabFitter& fitter) {
    // One index ties together the name, position, angle and sprite of a decoration. The tables
    // count from zero and the sprites from one, so entry 0 shows Menu/Decoration1.
    for (size_t i = 0; i < MenuObjectNames::Decorations.size(); ++i) {
        RectTransform* rt = W::Rect(Name(MenuObjectNames::Decorations[i]), parent, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, SaveBrowserMenu::decorationPositions[i],
                                    {HomeTabLayout::DecorationSize, HomeTabLayout::DecorationSize});
        engine::Image* image = W::Paint(rt, Color(1, 1, 1, 0.55f));
        image->SetSprite(W::Sprite("Menu/Decoration" + std::to_string(i + 1)));
        auto* decoration = rt->gameObject()->AddComponent<MenuDecoration>();
        // The base position repeats the place the object was built at, so the two must come from
        // the same entry.
        decoration->SetBase(SaveBrowserMenu::decorationPositions[i], SaveBrowserMenu::decorationAngles[i]);
        fitter.Decorations[i] = decoration;
    }
}

// The version line and the privacy and full-screen switches, along the foot of the home page.
void BuildHomeFoot(MainMenuTabs& tabs, engine::Transform* page, HomeTabFitter& fitter) {
    using L = HomeTabLayout;
    RectTransform* version = W::Rect(Name(MenuObjectNames::VersionLabel), page, {0, 0}, {0, 0}, {0, 0},
                                     {L::BuiltFootX[0], 14}, {L::FootWidths[0], L::FootHeights[0]});
    W::Label(version, "Version " + engine::Application::version(), 12, W::DimText, TextAlignmentOptions::Left);
    // Both toggles hand their label back through this one variable. The first label has to be
    // renamed before the second call overwrites it.
    engine::TMP_Text* label = nullptr;
    RectTransform* privacy = W::Rect(Name(MenuObjectNames::PrivacyToggle), page, {0, 0}, {0, 0}, {0, 0},
                                     {L::BuiltFootX[1], 11}, {L::FootWidths[1], L::FootHeights[1]});
    engine::Toggle* privacyToggle = W::Toggle(privacy, "Hide paths and error details", &label);
    label->gameObject()->SetName(Name(MenuObjectNames::PrivacyLabel));
    // Shows the stored setting without raising a change event, so that building the page does not
    // count as the user flipping the switch.
    privacyToggle->SetIsOnWithoutNotify(AppSettings::PrivacyMode());
    RectTransform* full = W::Rect(Name(MenuObjectNames::FullscreenToggle), page, {0, 0}, {0, 0}, {0, 0},
                                  {L::BuiltFootX[2], 11}, {L::FootWidths[2], L::FootHeights[2]});
    engine::Toggle* fullToggle = W::Toggle(full, "Full screen", &label);
    label->gameObject()->SetName(Name(MenuObjectNames::FullscreenLabel));
    fullToggle->SetIsOnWithoutNotify(AppSettings::Fullscreen());
    tabs.HomeOnlyObject0 = version->gameObject();
    tabs.HomeOnlyObject1 = privacy->gameObject();
    tabs.HomeOnlyObject2 = full->gameObject();
    // Same order as the indices into BuiltFootX, FootWidths and FootHeights: 0 is the version, 1
    // privacy, 2 full screen. Swapping two here would pair them with each other's sizes.
    fitter.Foot = {version, privacy, full};
}

// The home tab's parts, on a page that scrolls in the tab's view when the window is too small
// for it; the fitter on the view places them.
void BuildHome(MainMenuTabs& tabs, engine::Transform* content) {
    // Created before the home view, so the decorations draw behind it. As a sibling of the view
    // rather than a child, they neither scroll with the page nor get clipped by its mask.
    RectTransform* decorations = W::Fill("MenuDecorations", content);

    // The view catches drags and the wheel over the page's empty places.
    RectTransform* home = W::Fill(Name(MenuObjectNames::HomeGroup), content);
    W::Paint(home, Color(0, 0, 0, 0), true);
    home->gameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* page = W::Fill("HomePage", home);
    // The fitter is added early because the steps below hand it their parts one at a time; nothing
    // is placed by it until the Refit at the end.
    auto* fitter = home->gameObject()->AddComponent<HomeTabFitter>();
    fitter->Page = page;
    BuildDecorations(decorations, *fitter);

    using L = HomeTabLayout;
    fitter->Title = W::Label(W::TopLeft("HomeTitle", page, L::LeftX, L::TitleTop, L::TitleSize.x, L::TitleSize.y),
                             "Mireholt", 36, W::Text, TextAlignmentOptions::Left);
    fitter->Subtitle = W::Label(W::TopLeft("HomeSubtitle", page, L::LeftX, 76, L::SubtitleSize.x, L::SubtitleSize.y),
                                "Plan layouts, keep them in save slots, and work out values and tiers.", 14, W::DimText,
                                TextAlignmentOptions::TopLeft);

    // Ways in, each a shortcut to its tab.
    struct Shortcut {
        const char* name;
        const char* caption;
        MainMenuTabs::Tab tab;
        Style style;
    };
    // Sized by the layout's own count, because the loop below writes one fitter entry for each
    // shortcut. Raising that count without adding a row here would leave null names.
    const Shortcut shortcuts[L::ShortcutCount] = {
        {"OpenSavesButton", "Open your saves", MainMenuTabs::Tab::Saves, Style::Primary},
        {"OpenValuesButton", "Value calculator", MainMenuTabs::Tab::Tab3, Style::Plain},
        {"OpenTiersButton", "Tier calculator", MainMenuTabs::Tab::Tab4, Style::Plain},
        {"OpenPreviewButton", "Item preview", MainMenuTabs::Tab::Tab5, Style::Plain}};
    for (size_t i = 0; i < std::size(shortcuts); ++i) {
        const Shortcut& s = shortcuts[i];
        // Rows start at 128 and go down by one step each: with a step of 40 the tops would be 128,
        // 168, 208 and 248.
        RectTransform* rt = W::TopLeft(s.name, page, L::LeftX, 128 + L::ShortcutStep * static_cast<float>(i),
                                       L::ShortcutSize.x, L::ShortcutSize.y);
        engine::Button* b = W::Button(rt, s.caption, s.style);
        // Copied out so that the listener holds the value itself. The shortcuts array is local and
        // gone by the time a button is pressed.
        const MainMenuTabs::Tab tab = s.tab;
        // The target comes back as a plain engine::Object and the cast is not checked at run time,
        // so the object passed here and the type in the cast must agree.
        b->onClick().AddPersistentListener(&tabs, "OnTabButton", [tab](engine::Object* target) {
            static_cast<MainMenuTabs*>(target)->OnTabButton(tab);
        });
        fitter->Shortcuts[i] = rt;
    }

    // The feed's title line is its own text; its rows hang below it.
    RectTransform* feed = W::Rect(Name(MenuObjectNames::FeedPanel), page, {1, 1}, {1, 1}, {1, 1},
                                  {-L::CardRightInset - L::CardInset, -L::CardTop - L::CardInset},
                                  {CommunityFeedPanel::PanelWidth, CommunityFeedPanel::EmptyHeight});
    engine::TMP_Text* status =
        W::Label(feed, std::string(CommunityFeedPanel::LoadingStatus), 16, W::Text, TextAlignmentOptions::TopLeft);
    // The title stays on one line and ends in an ellipsis when too long, since a second line would
    // run into the rows hanging below it.
    status->SetEnableWordWrapping(false);
    status->SetOverflowMode(engine::TextOverflowModes::Ellipsis);
    // The scene gives the feed an opaque card as its backdrop, so the decorations stay behind it.
    RectTransform* backdrop = W::Rect(std::string(CommunityFeedPanel::BackdropName), page, {1, 1}, {1, 1}, {1, 1}, {}, {});
    // The backdrop was created after the feed and would draw over it. Taking the feed's index
    // pushes the feed one place later: with the feed at 6 and the backdrop at 7, they end up the
    // other way round.
    backdrop->SetSiblingIndex(feed->GetSiblingIndex());
    W::Frame(backdrop);
    auto* panel = feed->gameObject()->AddComponent<CommunityFeedPanel>();
    panel->Backdrop = backdrop->gameObject();
    panel->BackdropRect = backdrop;
    // The backdrop was built with no size or offset, so this call gives it its first layout. It
    // needs both references above to be set.
    panel->UpdateBackdropLayout();
    fitter->Feed = panel;

    RectTransform* extra = W::TopLeft(Name(MenuObjectNames::HomeExtra), page, L::LeftX, 292, L::TipSize.x, L::TipSize.y);
    fitter->Tip = W::Label(extra, "Tip: in the editor, Ctrl+wheel zooms and the wheel pans.", 12, W::DimText,
                           TextAlignmentOptions::Left);

    BuildHomeFoot(tabs, page, *fitter);

    W::Scrolling(home, page, "HomeScrollbar");

    // Has to be last: the title, subtitle, shortcuts, feed, tip, foot and decorations are all in
    // the fitter's hands only now.
    fitter->Refit(true);
}

// The loading overlay and its bar are built once by the scene and shared with the preview page, so
// neither page owns them.
void BuildSaves(Page page, engine::Transform* canvas, engine::GameObject* loadingRoot, engine::Slider* bar) {
    PageHeadingFitter* heading =
        PageHeading(page.panel, "Saves", "Your layouts, newest first. Open one to carry on in the editor.");
    // Leaves the margin at each side, 12 below and the heading's height above: a content area 400
    // high gives the list 400 - 80 - 12 = 308.
    RectTransform* root =
        W::Fill(Name(MenuObjectNames::SaveBrowserRoot), page.content, {kMargin, 12}, {-kMargin, -kHeadingHeight});
    // Registered before the refit, so that a subheading that wraps at once already moves the list
    // down.
    heading->Below.emplace_back(root);
    heading->Refit(true);
    BuildSavesTab(root, canvas, loadingRoot, bar);
}

// The flag only picks the builder. Both calculators get the content alone, and unlike the saves,
// preview and links pages no heading is added to the panel here.
void BuildCalculator(Page page, bool tiers) {
    if (tiers)
        BuildTierCalculatorPanel(page.content);
    else
        BuildValueCalculatorPanel(page.content);
}

void BuildPreview(Page page, engine::GameObject* loadingRoot, engine::Slider* bar) {
    PageHeadingFitter* heading =
        PageHeading(page.panel, "Item preview", "Browse the catalogue by category or search it by item id. Start anywhere.");
    // Sits on the content object and is the target of the three start buttons, so it has to exist
    // before the cards are wired.
    auto* launcher = page.content->gameObject()->AddComponent<PreviewStartPanel>();
    launcher->LoadingRoot = loadingRoot;
    launcher->ProgressBar = bar;
    struct Option {
        const char* name;
        const char* title;
        const char* text;
        const char* option;
    };
    const Option options[] = {{"PreviewCatalogueButton", "Catalogue", "Every category, item by item.", "Catalogue"},
                              {"PreviewSearchButton", "Search", "Find an item by its id.", "Search"},
                              {"PreviewFigureButton", "Figure", "Pick the figure's layout, then items.", "Figure"}};
    const CardGridLayout::Spec spec = MenuCardSpecs::Preview();
    CardGridFitter* fitter = CardView(page.content, "Preview", spec);
    // The whole scrolling view moves below a wrapped subheading, not the single cards, which the
    // grid's own fitter places inside it.
    heading->Below.emplace_back(fitter->rectTransform());
    heading->Refit(true);
    // The fitter places the cards and the row under them.
    RectTransform* cards = fitter->Page.get();
    for (const Option& o : options) {
        // Position 0, 0 is a placeholder until the refit, but the size is real and must be the one
        // in the spec the fitter was given.
        RectTransform* card = W::Card(std::string(o.name) + "Card", cards, 0, 0, spec.cardSize.x, spec.cardSize.y);
        fitter->Cards.emplace_back(card);
        W::Label(W::TopLeft("Title", card, 16, 14, 200, 24), o.title, 18, W::Text, TextAlignmentOptions::Left);
        W::Label(W::TopLeft("Text", card, 16, 42, 204, 36), o.text, 13, W::DimText, TextAlignmentOptions::TopLeft);
        engine::Button* b = W::Button(W::TopLeft(o.name, card, 16, 86, 120, 30), "Start", Style::Primary, 14);
        // An owned copy for the listener to capture, as the options array does not outlive this
        // function.
        const std::string option = o.option;
        b->onClick().AddPersistentListener(launcher, "StartPreview", [option](engine::Object* target) {
            static_cast<PreviewStartPanel*>(target)->StartPreview(option);
        });
    }
    RectTransform* status = W::TopLeft("PreviewStatus", cards, kMargin, 0, 600, spec.footHeight);
    // Starts empty; the launcher keeps the reference so that it can write messages here. The row
    // keeps its height from the spec even without text.
    launcher->StatusText = W::Label(status, "", 13, Color(1, 0.92156863f, 0.015686275f, 1), TextAlignmentOptions::Left);
    fitter->Foot.emplace_back(status);
    fitter->Refit(true);
}

// The four card buttons are only stored in the panel's fields, with no listener added here. The
// credits and store buttons have no field filled and get their listeners below instead.
void BuildLinks(Page page) {
    PageHeadingFitter* heading = PageHeading(page.panel, "Links", "Guides, news and the community, opened in your browser.");
    auto* links = page.content->gameObject()->AddComponent<LinksPanel>();
    struct LinkSpec {
        engine::Ref<engine::Button> LinksPanel::*field;
        const char* name;
        const char* title;
        const char* text;
    };
    const LinkSpec specs[] = {{&LinksPanel::LinkButton1, "LinkButton1", "Guide", "How the editor, saves and tools work."},
                              {&LinksPanel::LinkButton2, "LinkButton2", "News", "What changed in each version."},
                              {&LinksPanel::LinkButton3, "LinkButton3", "Community", "Layouts and tier sheets others shared."},
                              {&LinksPanel::LinkButton4, "LinkButton4", "Feedback", "Tell us what to fix or add."}};
    const CardGridLayout::Spec grid = MenuCardSpecs::Links();
    CardGridFitter* fitter = CardView(page.content, "Links", grid);
    heading->Below.emplace_back(fitter->rectTransform());
    heading->Refit(true);
    // The fitter places the cards and the row under them.
    RectTransform* cards = fitter->Page.get();
    // The bound is written out, so a fifth entry in specs would get no card until it is raised as
    // well.
    for (int i = 0; i < 4; ++i) {
        RectTransform* card = W::Card(std::string(specs[i].name) + "Card", cards, 0, 0, grid.cardSize.x, grid.cardSize.y);
        fitter->Cards.emplace_back(card);
        W::Label(W::TopLeft("Title", card, 16, 10, 220, 22), specs[i].title, 17, W::Text, TextAlignmentOptions::Left);
        W::Label(W::TopLeft("Text", card, 16, 34, 236, 20), specs[i].text, 12, W::DimText, TextAlignmentOptions::Left);
        // Anchored to the middle of the card's right edge, the button spans from 98 to 14 units in
        // from that edge, whatever the card's width.
        links->*specs[i].field =
            W::Button(W::Rect(specs[i].name, card, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-14, 0}, {84, 30}), "Open", Style::Plain, 14);
    }
    RectTransform* creditsRt = W::TopLeft("CreditsButton", cards, kMargin, 0, 120, grid.footHeight);
    // The offset is the credits button's width of 120 plus a gap of 8: credits runs from 24 to 144
    // and this one starts at 152. Widening the first means moving the second.
    RectTransform* storeRt = W::TopLeft("StorePageButton", cards, kMargin + 128, 0, 150, grid.footHeight);
    fitter->Foot = {creditsRt, storeRt};
    // The fitter needs only the two rects, so the buttons can be put on them afterwards.
    fitter->Refit(true);
    engine::Button* credits = W::Button(creditsRt, "Credits", Style::Plain, 14);
    credits->onClick().AddPersistentListener(links, "OpenLink5",
                                             [](engine::Object* t) { static_cast<LinksPanel*>(t)->OpenLink5(); });
    engine::Button* store = W::Button(storeRt, "Store page", Style::Plain, 14);
    store->onClick().AddPersistentListener(links, "OpenStorePage",
                                           [](engine::Object* t) { static_cast<LinksPanel*>(t)->OpenStorePage(); });
}

// The component goes on an object of its own rather than on the panel. The panel starts hidden,
// and a component on an inactive object would not run and so could not show it.
engine::GameObject* BuildUpdateNotice(engine::Transform* root) {
    RectTransform* panel = W::Rect("UpdateNoticePanel", root, {1, 0}, {1, 0}, {1, 0}, {-kMargin, 14}, {300, 34});
    W::Paint(panel, Color(0.243f, 0.475f, 0.851f, 0.95f), true);
    engine::TMP_Text* text = W::Label(W::Fill("UpdateNoticeText", panel, {12, 0}, {-12, 0}), "", 13, W::Text,
                                      TextAlignmentOptions::Left);
    panel->gameObject()->SetActive(false);
    auto* notice = engine::GameObject::New("UpdateNotice")->AddComponent<UpdateNotice>();
    notice->NoticePanel = panel->gameObject();
    notice->NoticeText = text;
    return panel->gameObject();
}

// Says, over the foot of every page, that a link could not be opened.
void BuildLinkNotice(engine::Transform* root) {
    // The holder has no size and stays active, so the component on it keeps running while only the
    // box inside is shown and hidden.
    RectTransform* holder = W::Rect(std::string(LinkNotice::ObjectName), root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 44},
                                    {0, 0});
    RectTransform* box = W::Rect("LinkNoticeBox", holder, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {}, {620, 34});
    W::Paint(box, Color(0.62f, 0.22f, 0.20f, 0.96f), true);
    engine::TMP_Text* text = W::Label(W::Fill("LinkNoticeText", box, {12, 0}, {-12, 0}), "", 13, W::Text,
                                      TextAlignmentOptions::Center);
    // The box has a fixed height with room for one line, so a long message is cut with an ellipsis
    // instead of wrapping out of it.
    text->SetEnableWordWrapping(false);
    text->SetOverflowMode(engine::TextOverflowModes::Ellipsis);
    auto* notice = holder->gameObject()->AddComponent<LinkNotice>();
    notice->Box = box->gameObject();
    notice->Text = text;
    box->gameObject()->SetActive(false);
}

// A save the editor could not open: its name and the reason in red, over the foot of the page,
// until closed.
void BuildLoadErrorNotice(engine::Transform* root) {
    // Covers 8 to 64 units above the foot, which overlaps the link notice's 44 to 78. It is built
    // later under the same parent, so it draws on top when both show.
    RectTransform* panel = W::Rect("LoadErrorPanel", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 8}, {620, 56});
    W::Paint(panel, Color(0.18f, 0.06f, 0.07f, 1), true);
    // The right inset of 96 keeps the text clear of the close button: 80 for the button, 8 to the
    // edge and 8 between.
    engine::TMP_Text* text = W::Label(W::Fill("LoadErrorText", panel, {12, 0}, {-96, 0}), "", 13, Color(1.0f, 0.45f, 0.45f, 1),
                                      TextAlignmentOptions::Left);
    auto* notice = engine::GameObject::New("LoadErrorNotice")->AddComponent<LoadErrorNotice>();
    engine::Button* close =
        W::Button(W::Rect("LoadErrorCloseButton", panel, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-8, 0}, {80, 28}), "Close", Style::Plain, 13);
    // The notice lives on a separate object from the button, so the listener holds a Ref and tests
    // it instead of keeping a raw pointer that could outlive its object.
    close->onClick().AddListener([n = engine::Ref<LoadErrorNotice>(notice)] {
        if (n) n->Close();
    });
    panel->gameObject()->SetActive(false);
    notice->NoticePanel = panel->gameObject();
    notice->NoticeText = text;
}

// Gives back two things: the slider as the result and the overlay object through loadingRoot,
// which is overwritten whatever it held.
engine::Slider* BuildLoadingRoot(engine::Transform* canvas, engine::GameObject*& loadingRoot) {
    RectTransform* root = W::Fill(Name(MenuObjectNames::LoadingRoot), canvas);
    // Nearly opaque and painted to take presses, so the page underneath cannot be used during
    // loading.
    W::Paint(root, Color(0.055f, 0.071f, 0.098f, 0.96f), true);
    W::Label(W::Rect("LoadingText", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 24}, {300, 30}), "Loading\u2026", 18,
             W::Text, TextAlignmentOptions::Center);
    RectTransform* barRt = W::Rect("ProgressBar", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -8}, {320, 8});
    W::Paint(barRt, W::CardFace);
    auto* slider = barRt->gameObject()->AddComponent<engine::Slider>();
    RectTransform* fillArea = W::Fill("ProgressFillArea", barRt);
    RectTransform* fill = W::Fill("ProgressFill", fillArea);
    W::Paint(fill, W::Accent);
    // The slider stretches this rect to match its value: with a range of 0 to 1, 0.25 covers 80 of
    // the bar's 320 units.
    slider->SetFillRect(fill);
    // The slider serves as a progress bar only, so it takes no input. Turning the transition off
    // as well keeps it from being tinted with a disabled look.
    slider->SetInteractable(false);
    slider->SetTransition(engine::Selectable::Transition::None);
    slider->SetValueWithoutNotify(0);
    loadingRoot = root->gameObject();
    loadingRoot->SetActive(false);
    return slider;
}

} // namespace

// The order of the calls matters twice. Later siblings draw over earlier ones, so pages come
// first, then the transition overlay, then the notices. Later steps also use what earlier ones
// made: the tabs component comes before the pages, and the loading overlay before the two pages
// that keep references to it.
void BuildMainMenuScene() {
    auto* cameraObject = engine::GameObject::New("MainCamera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5);
    camera->SetBackgroundColor(MenuWidgets::Backdrop);

    engine::GameObject::New("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject::New("KeyBindings")->AddComponent<KeyBindings>();

    engine::GameObject* canvasObject = engine::GameObject::NewWith<RectTransform>("MenuCanvas");
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({800, 480});
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // A match of 1 scales by height alone, so the canvas is always 480 units high and its width
    // varies. A window of 1200 × 960 has a scale of 2 and is only 600 units wide, which is why the
    // pages need fitters.
    scaler->SetMatchWidthOrHeight(1);
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    engine::Transform* canvas = canvasObject->transform();
    // Placed on the canvas and not in the safe area, so the colour reaches the screen's edges;
    // being first, it lies behind everything.
    W::Paint(W::Fill("MenuBackground", canvas), MenuWidgets::Backdrop);

    RectTransform* safe = W::Fill("SafeArea", canvas);
    safe->gameObject()->AddComponent<SafeAreaFitter>();
    RectTransform* menu = W::Fill("MainMenu", safe);
    auto* tabs = menu->gameObject()->AddComponent<MainMenuTabs>();
    // The tab bar is a sibling of this area, not a part of it, so whatever fills the content
    // leaves the tabs uncovered.
    RectTransform* content = W::Fill("MenuContent", menu, {0, 0}, {0, -kTabBarHeight});

    BuildHome(*tabs, content);
    engine::GameObject* loadingRoot = nullptr;
    // Must run before BuildSaves and BuildPreview, which store the pointer; until this call
    // loadingRoot is null.
    engine::Slider* bar = BuildLoadingRoot(canvas, loadingRoot);

    Page saves = MakePage("SavesPanel", "SavesDelayedContent", content);
    BuildSaves(saves, canvas, loadingRoot, bar);
    Page values = MakePage("Tab3Panel", "Tab3DelayedContent", content);
    BuildCalculator(values, false);
    Page tiers = MakePage("Tab4Panel", "Tab4DelayedContent", content);
    BuildCalculator(tiers, true);
    Page preview = MakePage("Tab5Panel", "Tab5DelayedContent", content);
    BuildPreview(preview, loadingRoot, bar);
    Page links = MakePage("Tab6Panel", "Tab6DelayedContent", content);
    BuildLinks(links);
    // Panel and delayed content are handed over as a pair for each of these five tabs. The home
    // tab has no such pair here; BuildHome passes its three foot objects instead.
    tabs->SavesPanel = saves.panel->gameObject();
    tabs->SavesDelayedContent = saves.content->gameObject();
    tabs->Tab3Panel = values.panel->gameObject();
    tabs->Tab3DelayedContent = values.content->gameObject();
    tabs->Tab4Panel = tiers.panel->gameObject();
    tabs->Tab4DelayedContent = tiers.content->gameObject();
    tabs->Tab5Panel = preview.panel->gameObject();
    tabs->Tab5DelayedContent = preview.content->gameObject();
    tabs->Tab6Panel = links.panel->gameObject();
    tabs->Tab6DelayedContent = links.content->gameObject();

    // Covers the content while one page gives way to the next.
    RectTransform* overlay = W::Fill("TransitionOverlay", content);
    // Painted to take presses, so the pages cannot be clicked through it while it shows.
    W::Paint(overlay, Color(0.078f, 0.098f, 0.133f, 0.85f), true);
    W::Paint(W::Rect("TransitionBar", overlay, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2}), MenuWidgets::Accent);
    overlay->gameObject()->SetActive(false);
    tabs->TransitionOverlay = overlay->gameObject();

    // The notices come after the overlay, so a message stays readable during a change of page.
    BuildUpdateNotice(content);
    BuildLinkNotice(content);
    BuildLoadErrorNotice(content);
    BuildTabBar(*tabs, menu, content);
    // The loading overlay draws above everything.
    loadingRoot->transform()->SetAsLastSibling();
}

} // namespace mireholt
