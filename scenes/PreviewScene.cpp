// Scene 2, the item preview: a canvas of 800 × 600 reference units matched on height. The
// loading screen runs the start-up and then shows the content: the toolbar and the search box
// along the top, the figure panel (first the layout choice) on the left, and the catalogue on
// the right, 24 category tabs over a scrolling grid of entries. The figure itself lives in the
// world; a camera of its own draws it into the panel's open middle.
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_Dropdown.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "preview/CatalogDatabaseHolder.h"
#include "preview/CatalogEntryButton.h"
#include "preview/CatalogueNames.h"
#include "preview/CategoryCatalogView.h"
#include "preview/ItemSearchPanel.h"
#include "preview/ItemSlotComposer.h"
#include "preview/LoadingScreen.h"
#include "preview/PreviewIntroPanel.h"
#include "preview/PreviewToolbar.h"
#include "preview/ScreenshotCapture.h"
#include "scenes/FigureViewFitter.h"
#include "scenes/PreviewFigure.h"
#include "scenes/MenuWidgets.h"
#include "scenes/Scenes.h"
#include "shell/SafeAreaFitter.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAlignmentOptions;
using engine::Vector2;
using W = MenuWidgets;
using Style = MenuWidgets::ButtonStyle;

// Lengths here are canvas reference units. Between a 600-unit-high window's left edge and the
// catalogue lie 12 + 250 + 12 = 274 units, and another 12 stay free on the right, so an 800-unit
// canvas leaves the catalogue 514.
constexpr float kMargin = 12;
constexpr float kTopBar = 48;
constexpr float kFigureWidth = 250;
// Eight tabs of 60 with seven gaps of 4 take 508 units, which just fits the 514 the catalogue has
// on an 800-unit canvas. A ninth column or wider tabs would run past the panel's edge.
constexpr int kTabColumns = 8;
constexpr float kTabHeight = 26;
constexpr float kTabGap = 4;
constexpr Vector2 kEntrySize{88, 70};
constexpr float kIconScale = 0.4f;

// A full-window panel with a title, a line under it and a progress bar; returns the bar.
engine::Slider* ProgressPanel(RectTransform* root, const std::string& prefix, const std::string& title,
                              const std::string& line, float backdropAlpha) {
    // The alpha decides whether the panel hides what lies under it: the start-up screen passes 1.0
    // and the leaving overlay 0.97. The prefix goes into every object name below, which keeps the
    // two panels' objects apart.
    W::Paint(root, Color(0.055f, 0.071f, 0.098f, backdropAlpha), true);
    W::Label(W::Rect(prefix + "Title", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 44}, {420, 34}), title, 22,
             W::Text, TextAlignmentOptions::Center);
    W::Label(W::Rect(prefix + "Text", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 14}, {420, 22}), line, 14,
             W::DimText, TextAlignmentOptions::Center);
    RectTransform* barRt = W::Rect(prefix + "Bar", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -14}, {360, 10});
    W::Paint(barRt, W::CardFace);
    auto* slider = barRt->gameObject()->AddComponent<engine::Slider>();
    // The fill gets an area of its own inside the bar because a slider moves its fill by changing
    // the fill's anchors within its parent. At value 0.25 the fill covers the left quarter of that
    // area.
    RectTransform* fill = W::Fill(prefix + "BarFill", W::Fill(prefix + "BarFillArea", barRt));
    W::Paint(fill, W::Accent);
    slider->SetFillRect(fill);
    // The bar is display only, so the user must not be able to drag it. Turning the transition off
    // as well keeps the slider from being tinted with the disabled state's colour.
    slider->SetInteractable(false);
    slider->SetTransition(engine::Selectable::Transition::None);
    // Sets the start value without raising the change event. Later progress is written through the
    // returned slider.
    slider->SetValueWithoutNotify(0);
    return slider;
}

// The templates the catalogue and the search clone, kept on a shelf that is never shown.
struct Templates {
    // Goes to the catalogue view as containerPrefab: an empty grid that the view fills with copies
    // of the entry.
    GameObject* container;
    GameObject* entry;
    // Goes to the search panel as rowPrefab. The catalogue does not use it.
    GameObject* row;
};

// Builds the three templates as ordinary objects under one shelf and returns them by pointer. It
// must run before BuildCatalogue and BuildSearch, which store these pointers, and the shelf has to
// stay alive as long as either of them still makes copies.
Templates BuildTemplates(engine::Transform* canvas) {
    RectTransform* shelf = W::Fill("PreviewTemplates", canvas);
    // A container fills its view's width and grows downwards with its entries.
    RectTransform* container = W::Rect("CategoryContainer", shelf, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* grid = container->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize(kEntrySize);
    grid->SetSpacing({6, 6});
    grid->SetPadding(engine::RectOffset(8, 8, 8, 8));
    auto* fitter = container->gameObject()->AddComponent<engine::ContentSizeFitter>();
    // Fits the height alone; the width keeps following the anchors. With five columns, twelve
    // entries make three rows, so the container becomes 3 × 70 + 2 × 6 + 16 = 238 units high, and
    // the scroll view takes its range from that.
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);

    RectTransform* entry = W::TopLeft("CatalogEntry", shelf, 0, 0, kEntrySize.x, kEntrySize.y);
    // The button helper adds a caption named after its object plus "Label". The entry has a label
    // of its own further down, so the caption is removed, and at once rather than at the end of
    // the frame, so that no copy of the template can carry it.
    engine::Button* entryButton = W::Button(entry, "", Style::Plain, 10);
    GameObject* caption = entry->Find("CatalogEntryLabel")->gameObject();
    engine::Object::DestroyImmediate(caption);
    // Icons take their native size (100 units for a 32-texel cell); the scale draws them at 40.
    RectTransform* iconRect = W::Rect("Icon", entry, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -7}, {100, 100});
    // Scaling works around the pivot, here the middle of the top edge. The icon therefore stays 7
    // units below the entry's top and shrinks towards that point, covering 7 to 47 of the entry's
    // 70 units.
    iconRect->SetLocalScale({kIconScale, kIconScale, 1});
    auto* icon = W::Paint(iconRect, Color::white());
    engine::TMP_Text* label =
        W::Label(W::Rect("Label", entry, {0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-8, 20}), "", 10, W::DimText,
                 TextAlignmentOptions::Center);
    // A name stays on one line and ends in an ellipsis when it is wider than the 80 units the
    // label has (88 less 8). Wrapped text would run out of its 20-unit strip.
    label->SetEnableWordWrapping(false);
    label->SetOverflowMode(engine::TextOverflowModes::Ellipsis);
    auto* button = entry->gameObject()->AddComponent<CatalogEntryButton>();
    // Later code reaches the entry's parts through these three fields and not by object name, so a
    // part that is replaced above must be assigned here again.
    button->iconImage = icon;
    button->button = entryButton;
    button->label = label;

    RectTransform* row = W::TopLeft("SearchRow", shelf, 0, 0, 260, 26);
    W::Button(row, "", Style::Plain, 13);
    // Here the helper's caption is kept and serves as the row's text. It is looked up as the row's
    // name plus "Label", so renaming the row means changing this string too.
    row->Find("SearchRowLabel")->GetComponent<engine::TMP_Text>()->SetAlignment(TextAlignmentOptions::Left);

    // Hides the shelf alone. The templates keep their own active flags, so a copy placed under an
    // active parent shows without being switched on.
    shelf->gameObject()->SetActive(false);
    return {container->gameObject(), entry->gameObject(), row->gameObject()};
}

// A scroll view over the catalogue's containers, which the view makes as its children.
CategoryCatalogView* BuildCatalogue(RectTransform* panel, const Templates& t, CatalogDatabaseHolder* holder,
                                    ItemSlotComposer* composer) {
    // Rounds up, so a partly filled last row still gets its height. For 24 categories this is (24
    // + 7) / 8 = 3 rows, and tabsHeight is 3 × 30 − 4 = 86, the last row having no gap under it.
    const int rows = (CatalogueNames::CategoryCount + kTabColumns - 1) / kTabColumns;
    const float tabsHeight = static_cast<float>(rows) * (kTabHeight + kTabGap) - kTabGap;
    RectTransform* tabs = W::Rect("CategoryTabs", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, tabsHeight});
    auto* tabGrid = tabs->gameObject()->AddComponent<engine::GridLayoutGroup>();
    tabGrid->SetCellSize({60, kTabHeight});
    tabGrid->SetSpacing({kTabGap, kTabGap});
    tabGrid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    tabGrid->SetConstraintCount(kTabColumns);

    // Starts 8 units below the tabs, so the frame follows by itself when the number of tab rows
    // changes. With three rows its top lies 94 units under the panel's top.
    RectTransform* frame = W::Fill("CatalogueFrame", panel, {0, 0}, {0, -(tabsHeight + 8)});
    // The edge is four strips rather than a panel under the view, which would hide all of it
    // but its outer unit and still be filled every frame (an eighth of the screen's drawing).
    W::Paint(W::Rect("CatalogueFrameLeft", frame, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1, 0}), W::CardEdge);
    W::Paint(W::Rect("CatalogueFrameRight", frame, {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {1, 0}), W::CardEdge);
    W::Paint(W::Rect("CatalogueFrameTop", frame, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1}), W::CardEdge);
    W::Paint(W::Rect("CatalogueFrameBottom", frame, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 1}), W::CardEdge);
    // Inset by one unit on each side so that the view does not cover the four edge strips.
    RectTransform* viewport = W::Fill("CatalogueView", frame, {1, 1}, {-1, -1});
    W::Paint(viewport, W::CardFace, true);
    // Clips the entries to the view. Without it, those scrolled out would be drawn over the tabs
    // and below the frame.
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    // Stops the list dead at its first and last row instead of letting it be pulled past them and
    // spring back.
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(30);
    RectTransform* bar = W::Rect("CatalogueScrollbar", viewport, {1, 0}, {1, 1}, {1, 0.5f}, {-3, 0}, {6, -8});
    W::Paint(bar, Color(0.055f, 0.071f, 0.098f, 0.6f), true);
    auto* scrollbar = bar->gameObject()->AddComponent<engine::Scrollbar>();
    RectTransform* handle = W::Fill("CatalogueScrollbarHandle", bar);
    scrollbar->SetTargetGraphic(W::Paint(handle, W::CardEdge, true));
    scrollbar->SetHandleRect(handle);
    // A scroll view counts its vertical position as 1 at the top and 0 at the bottom. This
    // direction makes the handle agree: it sits at the top when the list does.
    scrollbar->SetDirection(engine::Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(scrollbar);
    scroll->SetVerticalScrollbarVisibility(engine::ScrollRect::ScrollbarVisibility::AutoHide);
    // Starts hidden so that it does not flash up beside an empty list. With AutoHide the scroll
    // view shows it once the content is taller than the view.
    bar->gameObject()->SetActive(false);

    // The view gets the scroll rect with no content set, together with the templates it makes its
    // containers and entries from. The holder and the composer are shared with the search panel.
    auto* view = viewport->gameObject()->AddComponent<CategoryCatalogView>();
    view->holder = holder;
    view->scrollRect = scroll;
    view->containerPrefab = t.container;
    view->entryPrefab = t.entry;
    view->composer = composer;
    // The shown category's tab is the one that cannot be clicked, in the accent colour.
    auto buttons = std::make_shared<std::vector<engine::Ref<engine::Button>>>();
    // Object names count from 1 while the index counts from 0: category 0 is "TabButton1". That
    // first tab starts out disabled, which marks it as the one shown. The same order is kept in
    // both lists, so an index means the same category in each.
    for (int k = 0; k < CatalogueNames::CategoryCount; ++k) {
        RectTransform* rt = W::TopLeft("TabButton" + std::to_string(k + 1), tabs, 0, 0, 60, kTabHeight);
        engine::Button* b =
            W::Button(rt, std::string(CatalogueNames::CategoryTitles[static_cast<size_t>(k)]), Style::Tab, 11);
        b->SetInteractable(k != 0);
        buttons->emplace_back(b);
        view->tabButtons.emplace_back(b);
    }
    // Each handler holds the shared list, which keeps it alive after this function returns. A
    // click on the third tab (k = 2) disables button 2 and enables the others, so exactly one
    // stays marked. The handlers change just the tabs' look; the buttons also go to the view
    // through tabButtons. Buttons that no longer exist are skipped.
    for (int k = 0; k < CatalogueNames::CategoryCount; ++k)
        (*buttons)[static_cast<size_t>(k)]->onClick().AddListener([buttons, k] {
            for (size_t i = 0; i < buttons->size(); ++i)
                if ((*buttons)[i]) (*buttons)[i]->SetInteractable(static_cast<int>(i) != k);
        });
    return view;
}

// What the twelve detail pages say: the figure in general, the frost veil, and the shields
// that have pages of their own.
struct DetailText {
    const char* title;
    const char* text;
};
// A page's place in this table is its index in composer->detailPages, so entries must not be
// reordered by themselves. More entries than DetailPageCount do not compile, but fewer do, and
// would leave null pointers that go straight to the label helper.
constexpr DetailText kDetailPages[ItemSlotComposer::DetailPageCount] = {
    {"The figure", "Click catalogue items to dress the figure: a new item replaces the one worn in its place. "
                   "Skin and Stand change the figure itself."},
    {"Frost veil", "A light veil over the shoulders. Worn over scale mail, the mail shows dimmed beneath it."},
    {"Round shield", "A wooden shield with an iron rim, carried on the left arm."},
    {"Kite shield", "A tall shield that narrows to a point, light enough for a rider."},
    {"Tower shield", "A heavy shield that covers the bearer from shoulder to knee."},
    {"Buckler", "A small round shield held in the fist, made for parrying."},
    {"Spiked shield", "A shield with spikes on its face, for pushing as much as for blocking."},
    {"Crest shield", "A shield painted with a house crest."},
    {"Marked shield", "A shield that carries a ward mark on its face."},
    {"Ward shield", "A shield with a ward mark that glows faintly blue."},
    {"Moon shield", "A pale shield with a crescent ward mark."},
    {"Bone shield", "A shield of bone plates bound with hide."},
};

// These three heights share out the figure panel. On a 600-unit canvas it is 528 high, 526 inside
// its edge, and 526 − 40 − 112 − 22 leaves 352 units for the figure. Raising one of them shrinks
// the figure's view.
constexpr float kPanelHeader = 40;
constexpr float kDetailHeight = 112;
constexpr float kHintHeight = 22;

// Four one-unit strips: the panel's edge, leaving its face open for the figure camera.
void PaintEdge(RectTransform* panel) {
    // Each strip is anchored along one whole side and is one unit thick, so the edge follows the
    // panel when the window's height changes.
    W::Paint(W::Rect("FigurePanelEdgeTop", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1}), W::CardEdge);
    W::Paint(W::Rect("FigurePanelEdgeBottom", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 1}), W::CardEdge);
    W::Paint(W::Rect("FigurePanelEdgeLeft", panel, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1, 0}), W::CardEdge);
    W::Paint(W::Rect("FigurePanelEdgeRight", panel, {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {1, 0}), W::CardEdge);
}

// The skin drawer: a swatch for each skin, the chosen one ringed.
void BuildDrawer(RectTransform* root, ItemSlotComposer* composer) {
    // The drawer is 56 × 212, which holds two columns and eight rows of swatches: 4 + 8 × 26 =
    // 212. More than 16 skins would need a taller drawer.
    RectTransform* drawer = W::Rect("Drawer", root, {0, 1}, {0, 1}, {1, 1}, {0, 0}, {56, 212});
    drawer->SetLayout({0, 1}, {0, 1}, {1, 1}, {0, -(kPanelHeader + 6)}, {56, 212});
    W::Paint(drawer, W::CardEdge, true);
    composer->drawer = drawer;
    // The pivot is the drawer's top right corner and the anchor the root's left edge. Closed, at x
    // = 0, the drawer lies wholly to the left of the root; open, at x = 60, it covers 4 to 60.
    // Both positions keep it 6 units below the header.
    composer->drawerClosedPosition = {0, -(kPanelHeader + 6)};
    composer->drawerOpenPosition = {60, -(kPanelHeader + 6)};
    for (int i = 0; i < composer->variantCount; ++i) {
        // Fills the drawer row by row, two to a row. Swatch 3 (the fourth) lands at x = 4 + 26 =
        // 30 and y = 4 + 26 = 30.
        const float x = 4 + static_cast<float>(i % 2) * 26, y = 4 + static_cast<float>(i / 2) * 26;
        // The marker is made before its swatch and so is drawn under it. Being 2 units larger on
        // each side, it shows as a ring. The markers are left switched on here and listed in skin
        // order for the composer to choose from.
        RectTransform* marker = W::TopLeft("VariantMarker" + std::to_string(i + 1), drawer, x - 2, y - 2, 26, 26);
        W::Paint(marker, W::Accent);
        composer->variantMarkers.emplace_back(marker->gameObject());
        RectTransform* swatch = W::TopLeft("VariantSwatch" + std::to_string(i + 1), drawer, x, y, 22, 22);
        engine::Image* face = W::Paint(swatch, Color::white(), true);
        // VariantName counts skins from 1, while ChooseVariantByPosition in the handler below
        // takes the position from 0. Mixing up the two shifts each choice by one.
        face->SetMaterial(engine::Resources::Load<engine::Material>(composer->VariantName(i + 1)));
        auto* button = swatch->gameObject()->AddComponent<engine::Button>();
        button->SetTargetGraphic(face);
        // The handler keeps a reference that it can test and not a bare pointer, so a click that
        // arrives after the composer is gone does nothing.
        engine::Ref<ItemSlotComposer> target(composer);
        button->onClick().AddListener([target, i] {
            if (target) target->ChooseVariantByPosition(i);
        });
    }
    drawer->gameObject()->SetActive(false);
}

// The figure's panel: the layout choice first; then the figure (drawn by its own camera into
// the open middle), the skin and stand controls above it and the detail pages below it.
ItemSlotComposer* BuildFigurePanel(RectTransform* panel, RectTransform** stage) {
    // The face and the root inside this edge are deliberately left unpainted: the canvas is drawn
    // over the cameras' pictures, and a filled face would hide the figure.
    PaintEdge(panel);
    RectTransform* face = W::Fill("FigurePanelFace", panel, {1, 1}, {-1, -1});
    RectTransform* root = W::Fill("PreviewRoot", face);
    *stage = W::Fill("FigureStage", root, {0, kDetailHeight + kHintHeight}, {0, -kPanelHeader});
    // The composer sits on the root that is hidden at the end of its set-up. It is returned
    // because the catalogue, the search, the toolbar and the figure itself are wired to this one
    // object.
    auto* composer = root->gameObject()->AddComponent<ItemSlotComposer>();
    composer->defaultMaterial = engine::Resources::Load<engine::Material>("Preview/Materials/Default");
    RectTransform* header = W::Rect("FigureHeader", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kPanelHeader});
    W::Paint(header, W::CardFace);
    RectTransform* skinRt = W::TopLeft("SkinButton", header, 8, 7, 84, 26);
    engine::Button* skin = W::Button(skinRt, "Skin", Style::Plain, 12);
    // Moves the caption's left side in by 20 units, so it spans 20 to 84 of the button and leaves
    // the left end to the swatch that shows the current skin.
    skinRt->Find("SkinButtonLabel")->GetComponent<RectTransform>()->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-20, 0});
    RectTransform* swatch = W::Rect("SkinPreview", skinRt, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {6, 0}, {16, 16});
    composer->variantPreview = W::Paint(swatch, Color::white());
    engine::Ref<ItemSlotComposer> target(composer);
    skin->onClick().AddListener([target] {
        if (target) target->ToggleDrawer();
    });
    W::Label(W::TopLeft("StandLabel", header, 100, 7, 44, 26), "Stand", 12, W::DimText, TextAlignmentOptions::Right);
    RectTransform* dropRt = W::TopLeft(std::string(PreviewToolbar::VariantDropdownName), header, 150, 7, 90, 26);
    // A light field with dark text: its list of options is drawn light, in the caption's colour.
    W::Paint(dropRt, Color(0.878f, 0.898f, 0.929f, 1), true);
    auto* dropdown = dropRt->gameObject()->AddComponent<engine::TMP_Dropdown>();
    dropdown->SetCaptionText(W::Label(W::Fill("VariantDropdownLabel", dropRt, {8, 0}, {-8, 0}), "", 12,
                                      Color(0.098f, 0.122f, 0.161f, 1), TextAlignmentOptions::Left));
    // A dropdown starts at its first option, so "Shadow" must stay first to agree with
    // PreviewFigure::DefaultStand.
    dropdown->AddOptions(std::vector<std::string>{"Shadow", "Plinth", "Grass", "None"});

    RectTransform* details = W::Rect("DetailPages", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kDetailHeight});
    W::Paint(details, Color(0.098f, 0.122f, 0.161f, 1));
    for (int i = 0; i < ItemSlotComposer::DetailPageCount; ++i) {
        RectTransform* page = W::Fill("DetailPage" + std::to_string(i + 1), details, {12, 8}, {-12, -8});
        W::Label(W::Rect("DetailPage" + std::to_string(i + 1) + "Title", page, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 22}),
                 kDetailPages[i].title, 15, W::Text, TextAlignmentOptions::TopLeft);
        W::Label(W::Fill("DetailPage" + std::to_string(i + 1) + "Text", page, {0, 0}, {0, -24}), kDetailPages[i].text, 12,
                 W::DimText, TextAlignmentOptions::TopLeft);
        // The first page, about the figure in general, is the one shown at the start. The pages
        // fill the same rectangle, so two active at once would print over each other.
        page->gameObject()->SetActive(i == 0);
        composer->detailPages[static_cast<size_t>(i)] = page->gameObject();
    }
    BuildDrawer(root, composer);
    root->gameObject()->SetActive(false);

    // This strip fills the gap between the detail pages and the stage, 112 to 134 units from the
    // bottom. It is a child of the face and not of the root, so it is switched separately. No
    // pointer to it is handed on, so its name has to stay the constant from PreviewIntroPanel.
    RectTransform* extras = W::Rect(std::string(PreviewIntroPanel::ExtraObjectName), face, {0, 0}, {1, 0}, {0.5f, 0},
                                    {0, kDetailHeight}, {0, kHintHeight});
    W::Paint(extras, W::CardFace);
    W::Label(W::Fill("PreviewExtrasText", extras, {12, 0}, {-12, 0}), "Click a worn item again to take it off.", 11,
             W::DimText, TextAlignmentOptions::Left);
    extras->gameObject()->SetActive(false);

    // Made last, so it is drawn over the root and the hint strip and covers the open middle as
    // well. At this point the root is inactive and the intro is what the panel shows.
    RectTransform* intro = W::Fill("IntroPanel", face);
    W::Paint(intro, W::CardFace, true);
    auto* introPanel = intro->gameObject()->AddComponent<PreviewIntroPanel>();
    W::Label(W::TopLeft("IntroHeading", intro, 16, 14, 216, 24), "Figure layout", 17, W::Text, TextAlignmentOptions::Left);
    W::Label(W::TopLeft("IntroText", intro, 16, 44, 216, 54), "Choose the figure to dress: layout two adds a belt line and knees.",
             13, W::DimText, TextAlignmentOptions::TopLeft);
    introPanel->layoutOneButton = W::Button(W::TopLeft("LayoutOneButton", intro, 16, 104, 216, 32), "Layout one", Style::Primary, 14);
    introPanel->layoutTwoButton = W::Button(W::TopLeft("LayoutTwoButton", intro, 16, 144, 216, 32), "Layout two", Style::Plain, 14);
    introPanel->previewRoot = root->gameObject();
    return composer;
}

// The notice a screenshot shows: a dark pill at the top of the window with one line of text.
GameObject* BuildToastPrefab() {
    // The toast is two template objects, as the text needs a rectangle of its own with 8 units
    // free on either side. It hangs 48 + 8 = 56 units below its parent's top, just clear of the
    // toolbar.
    GameObject* toast = GameObject::NewTemplate("Toast");
    auto* rt = toast->AddComponent<RectTransform>();
    rt->SetLayout({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -(kTopBar + 8)}, {640, 58});
    W::Paint(rt, Color(0.06f, 0.07f, 0.09f, 0.92f));
    GameObject* textObject = GameObject::NewTemplate("ToastText");
    auto* textRt = textObject->AddComponent<RectTransform>();
    textRt->SetParent(rt, false);
    textRt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0});
    W::Label(textRt, "", 13, W::Text, TextAlignmentOptions::Center);
    return toast;
}

// The toolbar's buttons and its two pop-up panels.
void BuildToolbar(PreviewToolbar* toolbar, RectTransform* bar, engine::Transform* canvas) {
    // The composer must be in toolbar->composer before this function runs, since the free mode
    // label is written through it below. The x offsets add up the widths before them with gaps of
    // 8: 110 + 8 = 118, then 118 + 100 + 8 = 226, then 226 + 90 + 8 = 324.
    toolbar->backButton = W::Button(W::Rect("BackButton", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kMargin, 0}, {110, 30}),
                                    "Back to menu", Style::Plain, 14);
    toolbar->screenshotButton =
        W::Button(W::Rect("ScreenshotButton", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kMargin + 118, 0}, {100, 30}), "Screenshot",
                  Style::Plain, 14);
    toolbar->summaryButton = W::Button(W::Rect("SummaryButton", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kMargin + 226, 0}, {90, 30}),
                                       "Summary", Style::Plain, 14);
    toolbar->openPanelButton =
        W::Button(W::Rect("ToolsButton", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kMargin + 324, 0}, {70, 30}), "Tools",
                  Style::Plain, 14);
    RectTransform* copied = W::Rect("CopiedIndicator", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kMargin + 404, 0}, {150, 30});
    W::Label(copied, "Copied to the clipboard", 12, W::Accent, TextAlignmentOptions::Left);
    copied->gameObject()->SetActive(false);
    toolbar->copiedIndicator = copied->gameObject();

    // The panel uses the Tools button's x offset, so it opens under that button. It belongs to the
    // canvas and not to the bar, which puts it in front of the content.
    RectTransform* tools = W::Rect("ToolsPanel", canvas, {0, 1}, {0, 1}, {0, 1}, {kMargin + 324, -(kTopBar - 4)}, {170, 118});
    W::Paint(tools, W::CardEdge, true);
    RectTransform* toolsFace = W::Fill("ToolsPanelFace", tools, {1, 1}, {-1, -1});
    W::Paint(toolsFace, W::CardFace, true);
    toolbar->reloadButton = W::Button(W::TopLeft("StartOverButton", toolsFace, 8, 8, 152, 28), "Start over", Style::Plain, 13);
    RectTransform* freeRt = W::TopLeft("FreeModeButton", toolsFace, 8, 42, 152, 28);
    toolbar->viewToggleButton = W::Button(freeRt, "Free mode", Style::Plain, 13);
    // The button carries two captions in the same place. "Free mode" goes to the composer and
    // "Leave free mode" to the toolbar, and the second starts hidden. Whoever switches one must
    // switch the other, or the two texts overlap.
    GameObject* freeLabel = freeRt->Find("FreeModeButtonLabel")->gameObject();
    engine::TMP_Text* leave =
        W::Label(W::Fill("LeaveFreeModeLabel", freeRt), "Leave free mode", 13, W::Text, TextAlignmentOptions::Center);
    leave->gameObject()->SetActive(false);
    toolbar->toggledObject = leave->gameObject();
    toolbar->closePanelButton = W::Button(W::TopLeft("CloseToolsButton", toolsFace, 8, 76, 152, 28), "Close", Style::Plain, 13);
    tools->gameObject()->SetActive(false);
    toolbar->panel = tools->gameObject();
    toolbar->composer->freeModeObject = freeLabel;

    RectTransform* summary = W::Rect("SummaryPanel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {380, 190});
    W::Paint(summary, W::CardEdge, true);
    RectTransform* summaryFace = W::Fill("SummaryPanelFace", summary, {1, 1}, {-1, -1});
    W::Paint(summaryFace, W::CardFace, true);
    W::Label(W::TopLeft("SummaryTitle", summaryFace, 14, 10, 340, 24), "Items on the figure", 16, W::Text,
             TextAlignmentOptions::Left);
    // The text ends 48 units above the bottom, which leaves 10 units between it and the buttons
    // (10 + 28 = 38).
    toolbar->summaryText = W::Label(W::Fill("SummaryText", summaryFace, {14, 48}, {-14, -40}), "", 13, W::DimText,
                                    TextAlignmentOptions::TopLeft);
    toolbar->copyButton = W::Button(W::Rect("CopyButton", summaryFace, {1, 0}, {1, 0}, {1, 0}, {-104, 10}, {90, 28}), "Copy",
                                    Style::Primary, 13);
    toolbar->closeSummaryButton = W::Button(W::Rect("CloseSummaryButton", summaryFace, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {86, 28}),
                                            "Close", Style::Plain, 13);
    summary->gameObject()->SetActive(false);
    toolbar->summaryPanel = summary->gameObject();
}

// Puts the field on the bar but the result list on the canvas, and adds the search component to
// the same object that carries the toolbar.
ItemSearchPanel* BuildSearch(RectTransform* bar, engine::Transform* canvas, const Templates& t,
                             CatalogDatabaseHolder* holder, ItemSlotComposer* composer) {
    RectTransform* field = W::Rect("SearchInput", bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-kMargin, 0}, {260, 30});
    W::Paint(field, Color(0.161f, 0.196f, 0.259f, 1), true);
    engine::TMP_Text* text = W::Label(W::Fill("SearchInputText", field, {10, 0}, {-10, 0}), "", 14, W::Text,
                                      TextAlignmentOptions::Left);
    text->SetEnableWordWrapping(false);
    engine::TMP_Text* placeholder = W::Label(W::Fill("SearchInputPlaceholder", field, {10, 0}, {-10, 0}),
                                             "Search by item id", 14, W::DimText, TextAlignmentOptions::Left);
    auto* input = field->gameObject()->AddComponent<engine::TMP_InputField>();
    input->SetTextComponent(text);
    input->SetPlaceholder(placeholder);

    // Over everything else, under the field.
    RectTransform* results = W::Rect("SearchResults", canvas, {1, 1}, {1, 1}, {1, 1}, {-kMargin, -(kTopBar - 6)}, {260, 0});
    W::Paint(results, W::CardEdge, true);
    auto* list = results->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    list->SetPadding(engine::RectOffset(1, 1, 1, 1));
    list->SetSpacing(1);
    list->SetChildControlWidth(true);
    // Rows are stretched to the list's width but keep their own height of 26. Three rows give 3 ×
    // 26 + 2 gaps + 2 for the padding = 82 units, and the one-unit gaps let the edge colour
    // through as dividing lines.
    list->SetChildControlHeight(false);
    list->SetChildForceExpandHeight(false);
    auto* fit = results->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fit->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    results->gameObject()->SetActive(false);

    auto* search = bar->gameObject()->AddComponent<ItemSearchPanel>();
    search->holder = holder;
    search->composer = composer;
    search->queryInput = input;
    search->rowContainer = results;
    search->rowPrefab = t.row;
    return search;
}

} // namespace

// Builds the whole scene in one pass. The order matters: templates come before what copies them,
// the composer before what is wired to it, and the covering screens last, because later children
// of the canvas are drawn in front.
void BuildPreviewScene() {
    auto* cameraObject = GameObject::New("MainCamera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5);
    camera->SetBackgroundColor(W::Backdrop);
    GameObject::New("EventSystem")->AddComponent<engine::EventSystem>();

    // Made first, so its start-up runs before anything in the content starts.
    auto* loading = GameObject::New("LoadingScreen")->AddComponent<LoadingScreen>();
    auto* holder = GameObject::New("Catalogue")->AddComponent<CatalogDatabaseHolder>();
    holder->tableKey = std::string(CatalogueNames::TableKey);

    GameObject* canvasObject = GameObject::NewWith<RectTransform>("PreviewCanvas");
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({800, 600});
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // A match of 1 scales by height alone. A window of 1280 × 720 gets scale 1.2 and a canvas
    // about 1067 units wide and 600 high; the extra width goes to the catalogue, as the figure
    // panel's width is fixed.
    scaler->SetMatchWidthOrHeight(1);
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    engine::Transform* canvas = canvasObject->transform();
    const Templates templates = BuildTemplates(canvas);

    RectTransform* safe = W::Fill("SafeArea", canvas);
    safe->gameObject()->AddComponent<SafeAreaFitter>();
    // Shown by the loading screen when the start-up is done.
    RectTransform* content = W::Fill("PreviewContent", safe);

    RectTransform* bar = W::Rect("TopBar", content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopBar});
    W::Paint(bar, W::TabBar, true);
    W::Paint(W::Rect("TopBarEdge", bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 1}), W::CardEdge);
    auto* toolbar = bar->gameObject()->AddComponent<PreviewToolbar>();

    RectTransform* figure = W::Rect("FigurePanel", content, {0, 0}, {0, 1}, {0, 0.5f}, {kMargin, -kTopBar / 2 + kMargin / 2},
                                    {kFigureWidth, -(kTopBar + 2 * kMargin)});
    RectTransform* stage = nullptr;
    ItemSlotComposer* composer = BuildFigurePanel(figure, &stage);
    // Has to be set before BuildToolbar is called below, which reaches through it.
    toolbar->composer = composer;
    toolbar->holder = holder;

    RectTransform* catalogue = W::Fill("CataloguePanel", content, {kMargin * 2 + kFigureWidth, kMargin},
                                       {-kMargin, -(kTopBar + kMargin)});
    BuildCatalogue(catalogue, templates, holder, composer);
    BuildSearch(bar, canvas, templates, holder, composer);
    // Comes after BuildSearch, so the tools and summary panels are later children of the canvas
    // and are drawn in front of the search results where they meet.
    BuildToolbar(toolbar, bar, canvas);
    content->gameObject()->SetActive(false);

    // The figure, its camera (drawing into the panel's open middle) and the screenshot camera.
    GameObject* backdrop = nullptr;
    // The composer is handed over here, so the panel must exist first. The returned root is not
    // needed, but the backdrop is: the screenshot camera's set-up below takes it.
    PreviewFigure::Build(composer, &backdrop);
    // Works out as (100, 0, −10), straight in front of the figure. The main camera, at x = 0, sees
    // 5 units up and down and about 9 to either side in a 16:9 window, so the figure never enters
    // its picture.
    const engine::Vector3 lens = PreviewFigure::Position + engine::Vector3(0, 0, -10);
    GameObject* figureCameraObject = GameObject::New("FigureCamera");
    figureCameraObject->transform()->SetPosition(lens);
    auto* figureCamera = figureCameraObject->AddComponent<engine::Camera>();
    // Half the visible height: the camera sees 9.2 units from top to bottom.
    figureCamera->SetOrthographicSize(PreviewFigure::ViewSize);
    figureCamera->SetBackgroundColor(W::CardFace);
    // A camera with a higher depth draws later, so the figure comes out on top of the main
    // camera's backdrop.
    figureCamera->SetDepth(1);
    // Starts switched off, as the stage it draws into is still inside hidden content. The fitter
    // receives both the camera and the stage.
    figureCamera->SetEnabled(false);
    auto* fitter = figureCameraObject->AddComponent<FigureViewFitter>();
    fitter->viewCamera = figureCamera;
    fitter->stage = stage;

    GameObject* captureObject = GameObject::New("FigureCaptureCamera");
    captureObject->transform()->SetPosition(lens);
    auto* captureCamera = captureObject->AddComponent<engine::Camera>();
    captureCamera->SetOrthographicSize(PreviewFigure::CaptureViewSize);
    // A disabled camera does not draw by itself each frame. The capture component and the toolbar
    // hold this same camera.
    captureCamera->SetEnabled(false);
    auto* capture = captureObject->AddComponent<ScreenshotCapture>();
    capture->camera = captureCamera;
    capture->uiRoot = canvasObject;
    // Toasts hang under the safe area and not under the content, so they do not depend on the
    // content being shown.
    capture->toastParent = safe;
    capture->toastPrefab = BuildToastPrefab();
    capture->hiddenDuringRender = backdrop;
    toolbar->captureCamera = captureCamera;

    // The two full-screen panels are children of the canvas, made after everything else on it, so
    // when shown they cover the toolbar, the pop-ups and the search results too.
    RectTransform* screen = W::Fill(std::string(LoadingScreen::ScreenObjectName), canvas);
    // Opaque: the content under it is hidden while it shows, and a see-through full-screen panel
    // cost most of each loading frame in blending.
    engine::Slider* progress = ProgressPanel(screen, "Loading", "Opening the item preview", "Reading the catalogue\u2026", 1.0f);
    screen->gameObject()->SetActive(false);
    RectTransform* leaving = W::Fill("LeavingOverlay", canvas);
    toolbar->loadingProgress = ProgressPanel(leaving, "Leaving", "Back to the menu", "Opening the main menu\u2026", 0.97f);
    toolbar->loadingRoot = leaving->gameObject();
    leaving->gameObject()->SetActive(false);

    // The loading component was created first but gets its references here, once the objects
    // exist. Nothing in it may count on them before this function has finished.
    loading->contentRoot = content->gameObject();
    loading->screenRoot = screen->gameObject();
    loading->progressBar = progress;
}

} // namespace mireholt
