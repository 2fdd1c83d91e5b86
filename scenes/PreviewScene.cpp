// Scene 2, the item preview: a canvas of 800 × 600 reference units matched on height. The
// loading screen runs the start-up and then shows the content: a back button and the search box
// along the top, the figure panel (first the layout choice) on the left, and the catalogue on
// the right, 24 category tabs over a scrolling grid of entries.
#include <memory>
#include <string>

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

constexpr float kMargin = 12;
constexpr float kTopBar = 48;
constexpr float kFigureWidth = 250;
constexpr int kTabColumns = 8;
constexpr float kTabHeight = 26;
constexpr float kTabGap = 4;
constexpr Vector2 kEntrySize{88, 70};
constexpr float kIconScale = 0.4f;

// A full-window panel with a title, a line under it and a progress bar; returns the bar.
engine::Slider* ProgressPanel(RectTransform* root, const std::string& prefix, const std::string& title,
                              const std::string& line) {
    W::Paint(root, Color(0.055f, 0.071f, 0.098f, 0.97f), true);
    W::Label(W::Rect(prefix + "Title", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 44}, {420, 34}), title, 22,
             W::Text, TextAlignmentOptions::Center);
    W::Label(W::Rect(prefix + "Text", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 14}, {420, 22}), line, 14,
             W::DimText, TextAlignmentOptions::Center);
    RectTransform* barRt = W::Rect(prefix + "Bar", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -14}, {360, 10});
    W::Paint(barRt, W::CardFace);
    auto* slider = barRt->gameObject()->AddComponent<engine::Slider>();
    RectTransform* fill = W::Fill(prefix + "BarFill", W::Fill(prefix + "BarFillArea", barRt));
    W::Paint(fill, W::Accent);
    slider->SetFillRect(fill);
    slider->SetInteractable(false);
    slider->SetTransition(engine::Selectable::Transition::None);
    slider->SetValueWithoutNotify(0);
    return slider;
}

// The templates the catalogue and the search clone, kept on a shelf that is never shown.
struct Templates {
    GameObject* container;
    GameObject* entry;
    GameObject* row;
};

Templates BuildTemplates(engine::Transform* canvas) {
    RectTransform* shelf = W::Fill("PreviewTemplates", canvas);
    // A container fills its view's width and grows downwards with its entries.
    RectTransform* container = W::Rect("CategoryContainer", shelf, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* grid = container->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize(kEntrySize);
    grid->SetSpacing({6, 6});
    grid->SetPadding(engine::RectOffset(8, 8, 8, 8));
    auto* fitter = container->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);

    RectTransform* entry = W::TopLeft("CatalogEntry", shelf, 0, 0, kEntrySize.x, kEntrySize.y);
    engine::Button* entryButton = W::Button(entry, "", Style::Plain, 10);
    GameObject* caption = entry->Find("CatalogEntryLabel")->gameObject();
    engine::Object::DestroyImmediate(caption);
    // Icons take their native size (100 units for a 32-texel cell); the scale draws them at 40.
    RectTransform* iconRect = W::Rect("Icon", entry, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -7}, {100, 100});
    iconRect->SetLocalScale({kIconScale, kIconScale, 1});
    auto* icon = W::Paint(iconRect, Color::white());
    engine::TMP_Text* label =
        W::Label(W::Rect("Label", entry, {0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-8, 20}), "", 10, W::DimText,
                 TextAlignmentOptions::Center);
    label->SetEnableWordWrapping(false);
    label->SetOverflowMode(engine::TextOverflowModes::Ellipsis);
    auto* button = entry->gameObject()->AddComponent<CatalogEntryButton>();
    button->iconImage = icon;
    button->button = entryButton;
    button->label = label;

    RectTransform* row = W::TopLeft("SearchRow", shelf, 0, 0, 260, 26);
    W::Button(row, "", Style::Plain, 13);
    row->Find("SearchRowLabel")->GetComponent<engine::TMP_Text>()->SetAlignment(TextAlignmentOptions::Left);

    shelf->gameObject()->SetActive(false);
    return {container->gameObject(), entry->gameObject(), row->gameObject()};
}

// A scroll view over the catalogue's containers, which the view makes as its children.
CategoryCatalogView* BuildCatalogue(RectTransform* panel, const Templates& t, CatalogDatabaseHolder* holder,
                                    ItemSlotComposer* composer) {
    const int rows = (CatalogueNames::CategoryCount + kTabColumns - 1) / kTabColumns;
    const float tabsHeight = static_cast<float>(rows) * (kTabHeight + kTabGap) - kTabGap;
    RectTransform* tabs = W::Rect("CategoryTabs", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, tabsHeight});
    auto* tabGrid = tabs->gameObject()->AddComponent<engine::GridLayoutGroup>();
    tabGrid->SetCellSize({60, kTabHeight});
    tabGrid->SetSpacing({kTabGap, kTabGap});
    tabGrid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    tabGrid->SetConstraintCount(kTabColumns);

    RectTransform* frame = W::Fill("CatalogueFrame", panel, {0, 0}, {0, -(tabsHeight + 8)});
    W::Paint(frame, W::CardEdge);
    RectTransform* viewport = W::Fill("CatalogueView", frame, {1, 1}, {-1, -1});
    W::Paint(viewport, W::CardFace, true);
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(30);
    RectTransform* bar = W::Rect("CatalogueScrollbar", viewport, {1, 0}, {1, 1}, {1, 0.5f}, {-3, 0}, {6, -8});
    W::Paint(bar, Color(0.055f, 0.071f, 0.098f, 0.6f), true);
    auto* scrollbar = bar->gameObject()->AddComponent<engine::Scrollbar>();
    RectTransform* handle = W::Fill("CatalogueScrollbarHandle", bar);
    scrollbar->SetTargetGraphic(W::Paint(handle, W::CardEdge, true));
    scrollbar->SetHandleRect(handle);
    scrollbar->SetDirection(engine::Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(scrollbar);
    scroll->SetVerticalScrollbarVisibility(engine::ScrollRect::ScrollbarVisibility::AutoHide);
    bar->gameObject()->SetActive(false);

    auto* view = viewport->gameObject()->AddComponent<CategoryCatalogView>();
    view->holder = holder;
    view->scrollRect = scroll;
    view->containerPrefab = t.container;
    view->entryPrefab = t.entry;
    view->composer = composer;
    // The shown category's tab is the one that cannot be clicked, in the accent colour.
    auto buttons = std::make_shared<std::vector<engine::Ref<engine::Button>>>();
    for (int k = 0; k < CatalogueNames::CategoryCount; ++k) {
        RectTransform* rt = W::TopLeft("TabButton" + std::to_string(k + 1), tabs, 0, 0, 60, kTabHeight);
        engine::Button* b =
            W::Button(rt, std::string(CatalogueNames::CategoryTitles[static_cast<size_t>(k)]), Style::Tab, 11);
        b->SetInteractable(k != 0);
        buttons->emplace_back(b);
        view->tabButtons.emplace_back(b);
    }
    for (int k = 0; k < CatalogueNames::CategoryCount; ++k)
        (*buttons)[static_cast<size_t>(k)]->onClick().AddListener([buttons, k] {
            for (size_t i = 0; i < buttons->size(); ++i)
                if ((*buttons)[i]) (*buttons)[i]->SetInteractable(static_cast<int>(i) != k);
        });
    return view;
}

// The figure's place: the layout choice first, then the chosen item.
ItemSlotComposer* BuildFigurePanel(RectTransform* panel) {
    W::Paint(panel, W::CardEdge);
    RectTransform* face = W::Fill("FigurePanelFace", panel, {1, 1}, {-1, -1});
    W::Paint(face, W::CardFace);

    RectTransform* root = W::Fill("PreviewRoot", face);
    auto* composer = root->gameObject()->AddComponent<ItemSlotComposer>();
    W::Label(W::TopLeft("FigureHeading", root, 16, 14, 216, 24), "Chosen item", 17, W::Text, TextAlignmentOptions::Left);
    RectTransform* iconFrame = W::Rect("ChosenIconFrame", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -56}, {104, 104});
    W::Paint(iconFrame, Color(0.078f, 0.098f, 0.133f, 1));
    RectTransform* icon = W::Rect("ChosenIcon", iconFrame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    composer->chosenIcon = W::Paint(icon, Color::white());
    engine::TMP_Text* label = W::Label(W::Rect("ChosenLabel", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -172}, {-32, 44}), "",
                                       14, W::Text, TextAlignmentOptions::Top);
    composer->chosenLabel = label;
    root->gameObject()->SetActive(false);

    RectTransform* extras = W::Rect(std::string(PreviewIntroPanel::ExtraObjectName), face, {0, 0}, {1, 0}, {0.5f, 0},
                                    {0, 14}, {-32, 60});
    W::Label(extras, "Click an entry or a search result to choose it. The figure itself is not drawn in this build.",
             12, W::DimText, TextAlignmentOptions::BottomLeft);
    extras->gameObject()->SetActive(false);

    RectTransform* intro = W::Fill("IntroPanel", face);
    auto* introPanel = intro->gameObject()->AddComponent<PreviewIntroPanel>();
    W::Label(W::TopLeft("IntroHeading", intro, 16, 14, 216, 24), "Figure layout", 17, W::Text, TextAlignmentOptions::Left);
    W::Label(W::TopLeft("IntroText", intro, 16, 44, 216, 54), "Choose the layout the figure starts with.", 13, W::DimText,
             TextAlignmentOptions::TopLeft);
    introPanel->layoutOneButton = W::Button(W::TopLeft("LayoutOneButton", intro, 16, 104, 216, 32), "Layout one", Style::Primary, 14);
    introPanel->layoutTwoButton = W::Button(W::TopLeft("LayoutTwoButton", intro, 16, 144, 216, 32), "Layout two", Style::Plain, 14);
    introPanel->previewRoot = root->gameObject();
    return composer;
}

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
    scaler->SetMatchWidthOrHeight(1);
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    engine::Transform* canvas = canvasObject->transform();
    W::Paint(W::Fill("PreviewBackground", canvas), W::Backdrop);
    const Templates templates = BuildTemplates(canvas);

    RectTransform* safe = W::Fill("SafeArea", canvas);
    safe->gameObject()->AddComponent<SafeAreaFitter>();
    // Shown by the loading screen when the start-up is done.
    RectTransform* content = W::Fill("PreviewContent", safe);

    RectTransform* bar = W::Rect("TopBar", content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopBar});
    W::Paint(bar, W::TabBar, true);
    W::Paint(W::Rect("TopBarEdge", bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 1}), W::CardEdge);
    auto* toolbar = bar->gameObject()->AddComponent<PreviewToolbar>();
    toolbar->backButton = W::Button(W::Rect("BackButton", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kMargin, 0}, {130, 30}),
                                    "Back to menu", Style::Plain, 14);
    W::Label(W::Rect("PreviewTitle", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kMargin + 146, 0}, {200, 30}), "Item preview",
             20, W::Text, TextAlignmentOptions::Left);

    RectTransform* figure = W::Rect("FigurePanel", content, {0, 0}, {0, 1}, {0, 0.5f}, {kMargin, -kTopBar / 2 + kMargin / 2},
                                    {kFigureWidth, -(kTopBar + 2 * kMargin)});
    ItemSlotComposer* composer = BuildFigurePanel(figure);

    RectTransform* catalogue = W::Fill("CataloguePanel", content, {kMargin * 2 + kFigureWidth, kMargin},
                                       {-kMargin, -(kTopBar + kMargin)});
    BuildCatalogue(catalogue, templates, holder, composer);
    BuildSearch(bar, canvas, templates, holder, composer);
    content->gameObject()->SetActive(false);

    RectTransform* screen = W::Fill(std::string(LoadingScreen::ScreenObjectName), canvas);
    engine::Slider* progress = ProgressPanel(screen, "Loading", "Opening the item preview", "Reading the catalogue\u2026");
    screen->gameObject()->SetActive(false);
    RectTransform* leaving = W::Fill("LeavingOverlay", canvas);
    toolbar->loadingProgress = ProgressPanel(leaving, "Leaving", "Back to the menu", "Opening the main menu\u2026");
    toolbar->loadingRoot = leaving->gameObject();
    leaving->gameObject()->SetActive(false);

    loading->contentRoot = content->gameObject();
    loading->screenRoot = screen->gameObject();
    loading->progressBar = progress;
}

} // namespace mireholt
