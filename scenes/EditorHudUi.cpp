/*
 * Creates the editor's on-screen controls and stores them in an EditorHud. Build copies the
 * outside references, then runs one builder for the button row and one for each of the four
 * popups, and these write their widgets into the display's fields; of all the buttons, only the
 * rebind ones get a click listener here. The row and the popups are siblings under one canvas, so
 * the order of the builder calls also decides what covers what. Popup, Title and FootButton give
 * the windows their common parts.
 */
#include "scenes/EditorHudUi.h"

#include <string>
#include <string_view>

#include "editor/ClipboardTool.h"
#include "editor/UndoManager.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TMP_Text.h"
#include "saves/MapImageExporter.h"
#include "saves/WorldSaveController.h"
#include "scenes/MenuWidgets.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using W = MenuWidgets;

const Color kBackdrop(0.02f, 0.03f, 0.05f, 0.55f);
const Color kRow(0.06f, 0.07f, 0.09f, 0.85f);

// A popup: a backdrop over the whole screen that takes every press (those outside the window
// close it) and a window centred on it. Starts closed.
RectTransform* Popup(const std::string& name, engine::Transform* parent, Vector2 windowSize, RectTransform*& window) {
    // The window is a child of the backdrop, so switching the backdrop on or off shows or hides
    // both. Callers store the backdrop as the panel and get the window through the reference
    // parameter, since the display keeps the two apart.
    RectTransform* backdrop = W::Fill(name, parent);
    W::Paint(backdrop, kBackdrop, true);
    window = W::Rect(name + "Window", backdrop, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, windowSize);
    // The window takes presses on its own bare parts; otherwise they would land on the backdrop
    // behind it.
    W::Frame(window)->SetRaycastTarget(true);
    backdrop->gameObject()->SetActive(false);
    return backdrop;
}

// Stretched across the window's top, 16 units in from either side.
engine::TMP_Text* Title(RectTransform* window, const std::string& name, const std::string& text) {
    RectTransform* rt = W::Rect(name, window, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-32, 28});
    return W::Label(rt, text, 20, W::Text, engine::TextAlignmentOptions::Left);
}

// A button at the window's foot, from the right.
engine::Button* FootButton(const std::string& name, RectTransform* window, float right, float width,
                           const std::string& caption, W::ButtonStyle style = W::ButtonStyle::Plain) {
    // `right` is the distance from the window's right edge to the button's right edge, so a second
    // button to the left needs the first one's `right` plus its width and a gap.
    RectTransform* rt = W::Rect(name, window, {1, 0}, {1, 0}, {1, 0}, {-right, 12}, {width, 30});
    return W::Button(rt, caption, style, 14);
}

// The row at the top right: each button named after the display's field.
void BuildButtonRow(const EditorHudUi::Context& cx) {
    EditorHud& hud = *cx.hud;
    // Pinned by its top right corner with no width yet; the fitter added below sets the width, and
    // the row grows to the left.
    RectTransform* row = W::Rect("HudButtonRow", cx.canvas, {1, 1}, {1, 1}, {1, 1}, {-6, -6}, {0, EditorHudUi::ButtonHeight + 8});
    W::Paint(row, kRow, true);
    struct Spec {
        const char* name;
        const char* caption;
        float width;
        // A pointer to the display's member, so one line of the table ties a button's name,
        // caption and field together.
        engine::Ref<engine::Button> EditorHud::*field;
    };
    // Left to right; a hidden button leaves no gap, the menu stays in the corner.
    const Spec specs[] = {
        {"UndoButton", "Undo", 52, &EditorHud::UndoButton},
        {"RedoButton", "Redo", 52, &EditorHud::RedoButton},
        {"TogglePanelButton", "Panel", 56, &EditorHud::TogglePanelButton},
        {"ExportButton", "Export", 64, &EditorHud::ExportButton},
        {"StatisticsButton", "Statistics", 84, &EditorHud::StatisticsButton},
        {"PauseButton", "Menu", 60, &EditorHud::PauseButton},
    };
    for (const Spec& s : specs) {
        // No position is given, as the layout group places the buttons in the order they are made.
        RectTransform* rt = W::Rect(s.name, row, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {}, {s.width, EditorHudUi::ButtonHeight});
        hud.*(s.field) = W::Button(rt, s.caption, W::ButtonStyle::Plain, 13);
    }
    auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    const int gap = static_cast<int>(EditorHudUi::ButtonGap);
    layout->SetPadding({gap, gap, gap, gap});
    layout->SetSpacing(EditorHudUi::ButtonGap);
    layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    // The group only positions the buttons: their sizes stay those given in the table, neither
    // controlled nor stretched.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // With all six buttons shown the row is 368 wide plus five spacings and the two side paddings;
    // it shrinks when one is hidden.
    row->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
}

void BuildPauseMenu(const EditorHudUi::Context& cx) {
    EditorHud& hud = *cx.hud;
    RectTransform* window = nullptr;
    RectTransform* menu = Popup("PauseMenu", cx.canvas, {320, 300}, window);
    hud.PauseMenu = menu->gameObject();
    hud.PauseWindow = window;
    Title(window, "PauseTitle", "Paused");
    struct Spec {
        const char* name;
        const char* caption;
        W::ButtonStyle style;
        engine::Ref<engine::Button> EditorHud::*field;
    };
    const Spec specs[] = {
        {"ResumeButton", "Resume", W::ButtonStyle::Primary, &EditorHud::ResumeButton},
        {"DesktopPanelButton", "Keys", W::ButtonStyle::Plain, &EditorHud::DesktopPanelButton},
        {"SecondaryPanelButton", "Help", W::ButtonStyle::Plain, &EditorHud::SecondaryPanelButton},
        {"LeaveButton", "Save and leave", W::ButtonStyle::Quit, &EditorHud::LeaveButton},
    };
    // The first button starts below the title, and each next one is 42 lower: 34 of height and a
    // gap of 8. The fourth starts at -178 and ends 212 below the window's top.
    float y = -52;
    for (const Spec& s : specs) {
        RectTransform* rt = W::Rect(s.name, window, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, y}, {240, 34});
        hud.*(s.field) = W::Button(rt, s.caption, s.style, 15);
        y -= 42;
    }
    // Takes up the window's foot from 10 to 66, so its top is 234 below the window's top. That
    // leaves 22 units under the last button, and a fifth button would overlap it unless the window
    // grew.
    RectTransform* error = W::Rect("LeaveErrorText", window, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-32, 56});
    hud.LeaveErrorText = W::Label(error, "", 13, Color(1, 0, 0, 1), engine::TextAlignmentOptions::Center);
    hud.LeaveErrorText->SetEnableWordWrapping(true);
}

// `action` names the binding for StartRebind and goes into the object names; `caption` is just the
// text shown.
struct BindingCaption {
    std::string_view action;
    const char* caption;
};
// In the order of the display's binding labels.
constexpr BindingCaption kBindingCaptions[] = {
    {"Undo", "Undo"},           {"Redo", "Redo"},           {"ZoomIn", "Zoom in"},
    {"ZoomOut", "Zoom out"},    {"PanLeft", "Pan left"},    {"PanRight", "Pan right"},
    {"PanUp", "Pan up"},        {"PanDown", "Pan down"},    {"MoveMode", "Move mode"},
    {"TogglePanel", "Panel"},   {"ExportImage", "Export"},  {"Statistics", "Statistics"},
    {"Variant1", "Variant 1"},  {"Variant2", "Variant 2"},  {"Variant3", "Variant 3"},
    {"Variant4", "Variant 4"},  {"Variant5", "Variant 5"},  {"Variant6", "Variant 6"},
};
// Compares the counts alone: two swapped entries would still compile, so the order has to be kept
// by hand.
static_assert(std::size(kBindingCaptions) == EditorHud::BindingLabelOrder.size());

// The key bindings: a caption and a button showing the key per binding; a click waits for the
// next key and binds it.
void BuildKeysPanel(const EditorHudUi::Context& cx) {
    EditorHud& hud = *cx.hud;
    RectTransform* window = nullptr;
    constexpr int kRows = 9;
    constexpr float kRowHeight = 30, kColumn = 250;
    // Two columns of nine rows, with 52 units above the rows and 56 below for the title and the
    // foot: 528 by 378. More than 18 bindings would need a larger kRows or a third column.
    RectTransform* panel = Popup("DesktopPanel", cx.canvas, {2 * kColumn + 28, 52 + kRows * kRowHeight + 56}, window);
    hud.DesktopPanel = panel->gameObject();
    hud.DesktopPanelWindow = window;
    Title(window, "KeysTitle", "Keys");
    // Ends 384 from the window's left edge, short of the Close button, which starts at 414.
    RectTransform* hint = W::Rect("KeysHint", window, {0, 0}, {1, 0}, {0, 0}, {16, 14}, {-160, 26});
    W::Label(hint, "Click a key, then press the new one.", 13, W::DimText, engine::TextAlignmentOptions::Left);
    const engine::Ref<EditorHud> self(&hud);
    for (size_t i = 0; i < std::size(kBindingCaptions); ++i) {
        const BindingCaption& b = kBindingCaptions[i];
        // Fills the first column downwards before the second: entry 10 has i / 9 = 1 and i % 9 =
        // 1, so it lands at x 264, y -78.
        const float x = 14 + kColumn * static_cast<float>(i / kRows);
        const float y = -48 - kRowHeight * static_cast<float>(i % kRows);
        const std::string action(b.action);
        W::Label(W::Rect(action + "Caption", window, {0, 1}, {0, 1}, {0, 1}, {x, y}, {130, 26}), b.caption, 14, W::Text,
                 engine::TextAlignmentOptions::Left);
        RectTransform* rt = W::Rect("Rebind" + action + "Button", window, {0, 1}, {0, 1}, {0, 1}, {x + 134, y}, {104, 26});
        engine::Button* button = W::Button(rt, "", W::ButtonStyle::Plain, 13);
        // The label is found by the button's name with "Label" added, and the result is used
        // unchecked, so this text must match the name passed to W::Rect above. The lookup has to
        // come before the rename on the next line.
        engine::TMP_Text* label = rt->Find("Rebind" + action + "ButtonLabel")->gameObject()->GetComponent<engine::TMP_Text>();
        label->gameObject()->SetName("BindingLabel" + std::to_string(i + 1));
        // Labels are stored from index 0, while their object names count from 1: BindingLabels[0]
        // is BindingLabel1.
        hud.BindingLabels[i] = label;
        const engine::Ref<engine::TMP_Text> labelRef(label);
        // The listener outlives this loop, so it holds its own copy of the action's name and Refs
        // to the display and the label.
        button->onClick().AddListener([self, labelRef, action] {
            if (!self) return;
            // The label is handed over first, so the display already has the clicked row's label
            // when the rebind starts.
            self->SetRebindLabel(labelRef.get());
            self->StartRebind(action);
        });
    }
    hud.DesktopPanelCloseButton = FootButton("DesktopPanelCloseButton", window, 14, 100, "Close");
}

void BuildHelpPanel(const EditorHudUi::Context& cx) {
    EditorHud& hud = *cx.hud;
    RectTransform* window = nullptr;
    RectTransform* panel = Popup("SecondaryPanel", cx.canvas, {560, 420}, window);
    hud.SecondaryPanel = panel->gameObject();
    hud.SecondaryPanelWindow = window;
    Title(window, "HelpTitle", "Help");
    // Hangs 46 below the window's top and is 104 shorter than the window: 316 of 420, which ends
    // 58 above the foot, clear of the Close button that reaches up to 42.
    RectTransform* body = W::Rect("HelpText", window, {0, 0}, {1, 1}, {0.5f, 1}, {0, -46}, {-32, -104});
    engine::TMP_Text* text = W::Label(body,
                                      "Left button: paint the current item. Right button: erase.\n"
                                      "Middle click: pick up the item under the pointer.\n"
                                      "Wheel: pan (Shift: sideways). Ctrl+wheel: zoom. Middle drag: pan.\n"
                                      "Ctrl+Z, Ctrl+Y: undo and redo (ten steps).\n"
                                      "Select, Shapes and Layers on the bottom bar: rectangles, shapes and layers.\n"
                                      "Statistics counts the pieces on the board; Export saves a picture of it.\n"
                                      "Hotbar (top left): click an empty slot to keep the current item there, a kept "
                                      "one to use it; a right click empties one, a long press starts removing. A, D, W, S move "
                                      "among kept items, F keeps the current one.\n"
                                      "Images (bottom bar): your own 32 \u00D7 32 pictures as items. Recent (or N): "
                                      "the items used last.\n"
                                      "Escape opens and closes the pause menu. Changes are saved within a minute, "
                                      "when you leave and when you close the program.",
                                      14, W::Text, engine::TextAlignmentOptions::TopLeft);
    text->SetEnableWordWrapping(true);
    hud.SecondaryPanelCloseButton = FootButton("SecondaryPanelCloseButton", window, 14, 100, "Close");
}

// The copy notice: a pill at the window's foot.
engine::GameObject* StatisticsToast() {
    // Made as a template with no parent, so it is laid out directly instead of through W::Rect;
    // its position counts from the centre of the parent a copy is given.
    engine::GameObject* toast = engine::GameObject::NewTemplate("StatisticsToast");
    auto* rt = toast->AddComponent<RectTransform>();
    rt->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {220, 30});
    W::Paint(rt, Color(0.06f, 0.07f, 0.09f, 0.95f), false);
    engine::GameObject* textObject = engine::GameObject::NewTemplate("StatisticsToastText");
    auto* textRt = textObject->AddComponent<RectTransform>();
    // Attached before the layout is set, as the stretched anchors take their size from the parent.
    textRt->SetParent(rt, false);
    textRt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    W::Label(textRt, "Copied to the clipboard", 13, W::Text, engine::TextAlignmentOptions::Center);
    return toast;
}

void BuildStatisticsPanel(const EditorHudUi::Context& cx) {
    EditorHud& hud = *cx.hud;
    RectTransform* window = nullptr;
    RectTransform* panel = Popup("StatisticsPanel", cx.canvas, {360, 380}, window);
    hud.StatisticsPanel = panel->gameObject();
    hud.StatisticsWindow = window;
    Title(window, "StatisticsTitle", "Statistics");
    // The lines scroll in a view between the title and the buttons.
    RectTransform* view = W::Rect("StatisticsView", window, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {-32, -104});
    W::Paint(view, Color(0, 0, 0, 0.25f), true);
    view->gameObject()->AddComponent<engine::RectMask2D>();
    // Starts with no height and hangs from the view's top; the fitter below makes it as high as
    // its wrapped text, so long statistics extend downwards and can be scrolled.
    RectTransform* page = W::Rect("StatisticsPage", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-12, 0});
    hud.StatisticsText = W::Label(page, "", 14, W::Text, engine::TextAlignmentOptions::TopLeft);
    hud.StatisticsText->SetEnableWordWrapping(true);
    auto* fitter = page->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(page);
    scroll->SetViewport(view);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(30);
    // Close covers 14 to 114 from the right edge, so Copy at 124 leaves a gap of 10.
    hud.StatisticsCopyButton = FootButton("StatisticsCopyButton", window, 124, 100, "Copy", W::ButtonStyle::Primary);
    hud.StatisticsCloseButton = FootButton("StatisticsCloseButton", window, 14, 100, "Close");
    hud.ToastPrefab = StatisticsToast();
}

} // namespace

// `cx.hud` must be set, as it is dereferenced here and in the builders without a check; the
// loading overlay may be null.
void EditorHudUi::Build(const Context& cx) {
    EditorHud& hud = *cx.hud;
    hud.MoveModeButton = cx.moveButton;
    hud.Undo = cx.undo;
    hud.Clipboard = cx.clipboard;
    hud.SaveController = cx.saves;
    hud.Exporter = cx.exporter;
    hud.PiecesRoot = cx.piecesRoot;
    // The row is built first so that an open popup's backdrop covers its buttons as well.
    BuildButtonRow(cx);
    BuildStatisticsPanel(cx);
    BuildPauseMenu(cx);
    BuildKeysPanel(cx);
    BuildHelpPanel(cx);
    // Done after the builders, since a sibling created later would be placed above the overlay.
    if (cx.loadingOverlay) {
        // Over every popup.
        cx.loadingOverlay->transform()->SetAsLastSibling();
        hud.LoadingOverlay = cx.loadingOverlay;
        // The caption is looked up by name; when the overlay has no such child, the display's
        // LoadingText is left as it was.
        if (engine::Transform* caption = cx.loadingOverlay->transform()->Find("LoadingText"))
            hud.LoadingText = caption->gameObject()->GetComponent<engine::TMP_Text>();
    }
}

} // namespace mireholt
