#include "scenes/EditorPaletteUi.h"

#include <optional>
#include <string>

#include "editor/CategoryItemList.h"
#include "editor/EditorNames.h"
#include "editor/PlacementController.h"
#include "editor_ui/DrawerHandleTween.h"
#include "editor_ui/ItemListPanel.h"
#include "editor_ui/ItemPaletteButton.h"
#include "editor_ui/ItemPalettePanel.h"
#include "editor_ui/EditorHud.h"
#include "editor_ui/NamedItemButton.h"
#include "editor_ui/SearchPanel.h"
#include "editor_ui/SideDrawer.h"
#include "editor_ui/VariantPicker.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptableObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "saves/WorldSaveController.h"
#include "scenes/EditorSceneLayout.h"
#include "scenes/MenuWidgets.h"
#include "scenes/PaletteListFitter.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using W = MenuWidgets;

const Color kDrawerColour(0.06f, 0.07f, 0.09f, 0.94f);
const Color kButtonFace(0.118f, 0.145f, 0.192f, 1);
// Drawer and palette texts: the five tabs' short names on the strip.
constexpr const char* kTabCaptions[7] = {"Front", "Middle", "Back", "Detail", "Overlay", "Own", "More"};
// Below the hotbar's row of slots at the top left.
constexpr float kTopInset = 56.0f;
constexpr float kBottomInset = EditorSceneLayout::InfoBarHeight + 8.0f;
// Below the drawer's title, the palette's header and the tag bar.
constexpr float kListTop = 88.0f;

// A rect of a template (no scene, no messages): the parts of the prefabs below.
RectTransform* TemplateRect(const std::string& name, engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::NewTemplate(name);
    auto* rt = go->AddComponent<RectTransform>();
    if (parent) rt->SetParent(parent, false);
    rt->SetLayout(anchorMin, anchorMax, pivot, position, size);
    return rt;
}

// The palette's button look over the whole of root, without keyboard navigation; `disabled`, where
// given, is how a button that cannot be clicked shows.
engine::Button* PaletteButton(RectTransform* root, Color highlighted, std::optional<Color> disabled = std::nullopt) {
    engine::Image* face = W::Paint(root, Color::white(), true);
    auto* button = root->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(face);
    engine::ColorBlock c;
    c.normalColor = kButtonFace;
    c.highlightedColor = highlighted;
    c.pressedColor = Color(0.090f, 0.114f, 0.153f, 1);
    c.selectedColor = c.normalColor;
    if (disabled) c.disabledColor = *disabled;
    c.fadeDuration = 0.06f;
    button->SetColors(c);
    engine::Navigation nav;
    nav.mode = engine::Navigation::Mode::None;
    button->SetNavigation(nav);
    return button;
}

// One item's button: the item's sprite over its name on a card face; greyed while it is the
// current item.
GameObject* ItemButtonPrefab() {
    RectTransform* root = TemplateRect("ItemButton", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0},
                                       {EditorPaletteUi::ButtonWidth, EditorPaletteUi::ButtonHeight});
    // The current item: its button stands out in the accent colour, dimmed, and cannot be clicked.
    engine::Button* button = PaletteButton(root, Color(0.200f, 0.240f, 0.310f, 1), Color(0.302f, 0.557f, 0.949f, 0.55f));
    RectTransform* icon = TemplateRect("Icon", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -6}, {32, 32});
    engine::Image* iconImage = W::Paint(icon, Color::white(), false);
    iconImage->SetPreserveAspect(true);
    RectTransform* nameRect = TemplateRect("Name", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 3}, {-6, 20});
    engine::TMP_Text* name = W::Label(nameRect, "", 11, W::Text, engine::TextAlignmentOptions::Center);
    name->SetEnableWordWrapping(false);
    name->SetOverflowMode(engine::TextOverflowModes::Ellipsis);
    auto* paletteButton = root->gameObject()->AddComponent<ItemPaletteButton>();
    paletteButton->Icon = iconImage;
    paletteButton->Button = button;
    paletteButton->Label = name;
    return root->gameObject();
}

// A tab's container: a grid of buttons from the top, as tall as its rows.
GameObject* ContainerPrefab() {
    RectTransform* root = TemplateRect("Container", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* grid = root->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({EditorPaletteUi::ButtonWidth, EditorPaletteUi::ButtonHeight});
    grid->SetSpacing({6, 6});
    grid->SetPadding(engine::RectOffset(8, 8, 6, 8));
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(4);
    auto* fitter = root->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    return root->gameObject();
}

// The tag panel over the top of the list: the clear button and one toggle per tag group (the
// palette clones the template toggle as needed).
RectTransform* BuildTagPanel(RectTransform* panel) {
    RectTransform* tagPanel = W::Rect(std::string(EditorNames::TagPanelObjectName), panel, {0, 1}, {1, 1}, {0.5f, 1},
                                      {0, -kListTop}, {-16, 0});
    // The content is as tall as its rows; the panel follows it.
    RectTransform* content = W::Rect(std::string(ItemPalettePanel::TagContentObjectName), tagPanel, {0, 1}, {1, 1},
                                     {0.5f, 1}, {0, 0}, {0, 0});
    W::Paint(content, Color(0.09f, 0.10f, 0.13f, 0.98f), true);
    auto* grid = content->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({120, 24});
    grid->SetSpacing({4, 4});
    grid->SetPadding(engine::RectOffset(6, 6, 6, 6));
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    W::Button(W::Rect(std::string(ItemPalettePanel::ClearTagsButtonName), content, {0, 1}, {0, 1}, {0, 1}, {0, 0},
                      {120, 24}),
              std::string(ItemPalettePanel::ClearTagsButtonName), W::ButtonStyle::Plain, 12);
    RectTransform* toggleRect = W::Rect("TagToggle", content, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {120, 24});
    W::Paint(toggleRect, ItemPalettePanel::TagOffColour, true);
    engine::TMP_Text* label = nullptr;
    W::Toggle(toggleRect, "", &label);
    if (label) label->SetFontSize(12);
    return tagPanel;
}

// A search result: the item's name on a plain row.
GameObject* ResultRowPrefab() {
    RectTransform* root = TemplateRect("ResultRow", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 26});
    PaletteButton(root, Color(0.227f, 0.275f, 0.357f, 1));
    W::Label(TemplateRect("RowText", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {4, 0}, {-20, 0}), "", 13, W::Text,
             engine::TextAlignmentOptions::Left);
    root->gameObject()->AddComponent<NamedItemButton>();
    return root->gameObject();
}

// One look of the current item: its sprite on a small square.
GameObject* VariantOptionPrefab() {
    RectTransform* root = TemplateRect("VariantOption", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {36, 36});
    // Disabled: the look shown now.
    PaletteButton(root, Color(0.200f, 0.240f, 0.310f, 1), Color(0.302f, 0.557f, 0.949f, 0.8f));
    W::Paint(TemplateRect("Look", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {28, 28}), Color::white(), false);
    return root->gameObject();
}

} // namespace

EditorPaletteUi::Refs EditorPaletteUi::Build(const Context& context) {
    Refs refs;
    // The lists, filled before the palette starts.
    for (auto& list : refs.lists) list = engine::ScriptableObject::CreateInstance<CategoryItemList>();
    GameObject* listsObject = GameObject::New("ItemListPanel");
    refs.itemLists = listsObject->AddComponent<ItemListPanel>();
    refs.itemLists->TabList0 = refs.lists[0];
    refs.itemLists->TabList1 = refs.lists[1];
    refs.itemLists->TabList2 = refs.lists[2];
    refs.itemLists->TabList3 = refs.lists[3];
    refs.itemLists->TabList4 = refs.lists[4];
    refs.itemLists->FillAll();

    // The drawer along the left edge, between the top and the bottom bar.
    RectTransform* root = W::Rect("SideDrawer", context.safeArea, {0, 0}, {0, 1}, {0, 0.5f},
                                  {0, (kBottomInset - kTopInset) / 2}, {SideDrawer::ShownX + PanelWidth, -(kBottomInset + kTopInset)});
    auto* drawer = root->gameObject()->AddComponent<SideDrawer>();
    refs.drawer = drawer;

    // The backdrop grows from the panel's right edge as the handle slides: 0 wide closed, the
    // panel's width open.
    RectTransform* track = W::Rect("DrawerTrack", root, {0, 0}, {0, 1}, {0.5f, 0.5f}, {SideDrawer::ShownX + PanelWidth, 0},
                                   {0, 0});
    RectTransform* fill = W::Rect("DrawerFill", track, {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    W::Paint(fill, kDrawerColour, true);
    RectTransform* handle = W::Rect("DrawerHandle", track, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-360, 0}, {0, 0});
    auto* animator = handle->gameObject()->AddComponent<engine::Animator>();
    DrawerHandleTween::ConfigureAnimator(*animator);
    auto* tween = handle->gameObject()->AddComponent<DrawerHandleTween>();
    tween->Handle = handle;
    tween->Animator = animator;
    tween->ClosedX = -360.0f;
    tween->OpenX = -360.0f - PanelWidth;
    drawer->FillRect = fill;
    drawer->Handle = handle;

    // The content panel, hidden off to the left until the drawer has opened.
    RectTransform* panel = W::Rect("DrawerPanel", root, {0, 0}, {0, 1}, {0, 0.5f}, {SideDrawer::HiddenX, 0}, {PanelWidth, 0});
    drawer->Panel = panel;
    RectTransform* titleRect = W::Rect("DrawerTitle", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-24, 26});
    drawer->Title = W::Label(titleRect, std::string(SideDrawer::DrawerTitles[0]), 18, W::Text, engine::TextAlignmentOptions::Left);
    RectTransform* paletteTitle = W::Rect(std::string(EditorNames::PaletteTitleObjectName), panel, {0, 1}, {1, 1}, {0.5f, 1},
                                          {0, -32}, {-24, 18});
    W::Label(paletteTitle, "", 12, W::DimText, engine::TextAlignmentOptions::Left);
    RectTransform* tagBar = W::Rect(std::string(EditorNames::TagBarObjectName), panel, {0, 1}, {1, 1}, {0.5f, 1},
                                    {0, -54}, {-16, 26});
    W::Button(W::Rect(std::string(ItemPalettePanel::TagPanelButtonObjectName), tagBar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                      {0, 0}, {88, 24}),
              "Tags", W::ButtonStyle::Plain, 12);

    // The palette is the list's viewport: the shown container is the scrolled content.
    RectTransform* paletteRect = W::Fill("ItemPalette", panel, {4, 4}, {-4, -kListTop});
    W::Paint(paletteRect, Color(0, 0, 0, 0.01f), true);
    paletteRect->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = paletteRect->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(paletteRect);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetScrollSensitivity(24);
    RectTransform* tagPanel = BuildTagPanel(panel);

    // Panels 5 and 6: the palette shows them as they are; whoever fills one shows its button.
    refs.extraPanel5 = W::Rect("ExtraPanel5", paletteRect, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200})->gameObject();
    refs.extraPanel6 = W::Rect("ExtraPanel6", paletteRect, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200})->gameObject();

    auto* palette = paletteRect->gameObject()->AddComponent<ItemPalettePanel>();
    for (int t = 0; t < ItemPalettePanel::TabCount; ++t) palette->TabLists[static_cast<size_t>(t)] = refs.lists[static_cast<size_t>(t)];
    palette->ButtonPrefab = ItemButtonPrefab();
    palette->ContainerPrefab = ContainerPrefab();
    palette->Placement = context.placement;
    palette->Drawer = drawer;
    palette->ExtraPanel5 = refs.extraPanel5;
    palette->ExtraPanel6 = refs.extraPanel6;
    palette->Scroll = scroll;
    drawer->Palette = palette;
    auto* listFitter = panel->gameObject()->AddComponent<PaletteListFitter>();
    listFitter->List = paletteRect;
    listFitter->TagPanel = tagPanel;
    listFitter->TagContent = dynamic_cast<RectTransform*>(tagPanel->Find(ItemPalettePanel::TagContentObjectName));
    listFitter->TopInset = kListTop;
    refs.palette = palette;

    // The tab strip, over the backdrop.
    RectTransform* strip = W::Rect("DrawerTabs", root, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {TabStripWidth, 7 * 40.0f});
    W::Paint(strip, Color(0.06f, 0.07f, 0.09f, 0.85f), true);
    const engine::Ref<SideDrawer> drawerRef(drawer);
    for (int p = 0; p < ItemPalettePanel::PanelCount; ++p) {
        RectTransform* rt = W::Rect("DrawerTab" + std::to_string(p), strip, {0, 1}, {0, 1}, {0, 1},
                                    {4, -4 - 40.0f * static_cast<float>(p)}, {TabStripWidth - 8, 36});
        engine::Button* b = W::Button(rt, kTabCaptions[p], W::ButtonStyle::Tab, 11);
        b->onClick().AddListener([drawerRef, p] {
            if (drawerRef) drawerRef->TogglePanel(p);
        });
        if (p >= 5) rt->gameObject()->SetActive(false);
    }

    // The search box at the top right, under the display's buttons and the tool hints, its rows
    // dropping below it; typing there is the head-up display's typing, which keeps the shortcuts
    // still.
    RectTransform* searchRoot = W::Rect("SearchPanel", context.safeArea, {1, 1}, {1, 1}, {1, 1}, {-8, -SearchTop},
                                        {SearchWidth, 30});
    RectTransform* fieldRect = W::Rect("QueryField", searchRoot, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    W::Paint(fieldRect, Color(0.09f, 0.11f, 0.15f, 0.95f), true);
    RectTransform* textArea = W::Fill("QueryTextArea", fieldRect, {10, 2}, {-10, -2});
    engine::TMP_Text* placeholder =
        W::Label(W::Fill("QueryPlaceholder", textArea), "Search items\u2026", 14, W::DimText, engine::TextAlignmentOptions::Left);
    engine::TMP_Text* queryText = W::Label(W::Fill("QueryText", textArea), "", 14, W::Text, engine::TextAlignmentOptions::Left);
    auto* field = fieldRect->gameObject()->AddComponent<engine::TMP_InputField>();
    field->SetTextViewport(textArea);
    field->SetTextComponent(queryText);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(SearchPanel::MaxQueryLength);
    RectTransform* results = W::Rect("ResultsContainer", searchRoot, {0, 0}, {1, 0}, {0.5f, 1}, {0, -4}, {0, 0});
    W::Paint(results, Color(0.06f, 0.07f, 0.09f, 0.96f), true);
    auto* column = results->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    column->SetSpacing(2);
    column->SetPadding(engine::RectOffset(4, 4, 4, 4));
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildControlWidth(true);
    auto* resultsFit = results->gameObject()->AddComponent<engine::ContentSizeFitter>();
    resultsFit->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    results->gameObject()->SetActive(false);
    // Wired before it is enabled: enabling builds the candidates and listens to the box.
    searchRoot->gameObject()->SetActive(false);
    auto* search = searchRoot->gameObject()->AddComponent<SearchPanel>();
    search->QueryField = field;
    for (int t = 0; t < ItemPalettePanel::TabCount; ++t) search->TabLists[static_cast<size_t>(t)] = refs.lists[static_cast<size_t>(t)];
    search->ResultsContainer = results;
    search->ResultRowPrefab = ResultRowPrefab();
    search->Placement = context.placement;
    refs.search = search;
    searchRoot->gameObject()->SetActive(true);
    if (context.hud) context.hud->InputField = field;

    // The current item's looks, above the bottom bar at the right.
    RectTransform* looks = W::Rect("VariantPicker", context.safeArea, {1, 0}, {1, 0}, {1, 0}, {-8, kBottomInset}, {240, 36});
    auto* row = looks->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(4);
    row->SetChildAlignment(engine::TextAnchor::LowerRight);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    looks->gameObject()->SetActive(false);
    auto* variants = looks->gameObject()->AddComponent<VariantPicker>();
    variants->OptionPrefab = VariantOptionPrefab();
    variants->Placement = context.placement;
    variants->Hud = context.hud;
    refs.variants = variants;
    looks->gameObject()->SetActive(true);

    if (context.saves) {
        const engine::Ref<ItemPalettePanel> paletteRef(palette);
        context.saves->ReloadCatalogue = [paletteRef](std::function<void(float)> report) -> engine::IEnumerator {
            return paletteRef ? paletteRef->ReloadCatalogue(std::move(report)) : ItemPalettePanel::NothingToReload();
        };
    }
    return refs;
}

} // namespace mireholt
