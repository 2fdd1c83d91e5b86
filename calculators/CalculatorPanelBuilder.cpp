#include "calculators/CalculatorPanelBuilder.h"

#include <functional>
#include <string>

#include "calculators/CalculatorLayout.h"
#include "calculators/CalculatorTexts.h"
#include "calculators/TierCalculatorPanel.h"
#include "calculators/TierTable.h"
#include "calculators/ValueCalculatorPanel.h"
#include "calculators/ValueWeights.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color32.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace mireholt {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAlignmentOptions;
using engine::Transform;
using engine::Vector2;

// The look: a dark panel with light text, the selection colour as the accent.
const Color kRowsBackground(0, 0, 0, 0.2f);
const Color kRowEven(1, 1, 1, 0.035f);
const Color kRowOdd(1, 1, 1, 0.0f);
const Color kRowTitle(1, 1, 1, 0.55f);
const Color kCaption(0.72f, 0.78f, 0.9f, 0.75f);
const Color kFieldBackground(1, 1, 1, 0.07f);
const Color kFieldAccent(0.45f, 0.5f, 0.6f, 1);
const Color kFieldText(1, 1, 1, 0.95f);
const Color kDigitKey(0.24f, 0.27f, 0.33f, 1);
const Color kEraseKey(0.36f, 0.26f, 0.27f, 1);
const Color kKeyLabel(1, 1, 1, 0.95f);
const Color kResultText(1, 1, 1, 0.96f);
const Color kSuffix = engine::Color32(255, 214, 96, 255);
const Color kOrnament = engine::Color32(255, 214, 96, 90);
const Color kToggle(0.3f, 0.33f, 0.4f, 1);
const Color kScrollbar(0.1f, 0.1f, 0.12f, 0.6f);
const Color kScrollbarHandle(0.55f, 0.58f, 0.65f, 1);

// The wide-screen ornaments: width and height in units, and the glyph (mirrored for the second).
constexpr float kOrnamentWidth = 110;
constexpr float kOrnamentHeight = 64;
const char* const kOrnamentGlyph = "\u2767";  // a floral heart

// What lies under the rows' view: the value panel's results expanded, the tier panel's total.
constexpr float kValueFoot = 160;
constexpr float kTierFoot = 60;

RectTransform* Node(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                    Vector2 position, Vector2 size) {
    GameObject* go = GameObject::NewWith<RectTransform>(name);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetParent(parent, false);
    rt->SetLayout(anchorMin, anchorMax, pivot, position, size);
    return rt;
}

// Stretched over the parent, inset by the offsets.
RectTransform* Fill(const std::string& name, Transform* parent, Vector2 offsetMin = {}, Vector2 offsetMax = {}) {
    RectTransform* rt = Node(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

// A cell of a layout group: the group places and sizes it.
RectTransform* Cell(const std::string& name, Transform* parent) {
    return Node(name, parent, {0, 1}, {0, 1}, {0.5f, 0.5f}, {}, {0, 0});
}

engine::Image* Paint(RectTransform* rt, Color c, bool raycastTarget = true) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetColor(c);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

engine::TMP_Text* Label(RectTransform* rt, const std::string& text, float size, Color c, TextAlignmentOptions a) {
    auto* t = rt->gameObject()->AddComponent<engine::TMP_Text>();
    t->SetFontSize(size);
    t->SetColor(c);
    t->SetAlignment(a);
    t->SetEnableWordWrapping(false);
    t->SetRaycastTarget(false);
    t->SetText(text);
    return t;
}

// A label that shrinks to fit its rect, down to `minSize`.
engine::TMP_Text* FittedLabel(RectTransform* rt, const std::string& text, float minSize, float maxSize, Color c,
                              TextAlignmentOptions a) {
    engine::TMP_Text* t = Label(rt, text, maxSize, c, a);
    t->SetEnableAutoSizing(true);
    t->SetFontSizeMin(minSize);
    t->SetFontSizeMax(maxSize);
    return t;
}

// ---- keypad

engine::Button* MakeKey(const std::string& name, Transform* parent, const std::string& caption, Color colour) {
    RectTransform* rt = Cell(name, parent);
    Paint(rt, colour);
    auto* key = rt->gameObject()->AddComponent<engine::Button>();
    FittedLabel(Fill(name + "Label", rt, {4, 4}, {-4, -4}), caption, 10, 30, kKeyLabel, TextAlignmentOptions::Center);
    return key;
}

// The keypad column: the keypad grid at its top (four keys a row, sized by the layout pass) and
// the wide-screen ornaments at its foot.
void BuildKeypad(CalculatorPanel* panel, Transform* column) {
    RectTransform* grid = Node("KeypadGrid", column, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* layout = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
    layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(CalculatorLayout::KeypadColumns);
    layout->SetSpacing({CalculatorLayout::KeySpacing, CalculatorLayout::KeySpacing});
    layout->SetCellSize({48, 48});
    auto* fitter = grid->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    panel->keypadGrid = layout;

    for (std::string_view key : CalculatorLayout::KeypadGridOrder) {
        if (key == "Backspace") {
            panel->backspaceKey = MakeKey("BackspaceKey", grid, "\u232B", kEraseKey);
        } else if (key == "ClearSelected") {
            panel->clearSelectedKey = MakeKey("ClearSelectedKey", grid, "CE", kEraseKey);
        } else if (key == "ClearAll") {
            panel->clearAllKey = MakeKey("ClearAllKey", grid, "C", kEraseKey);
        } else if (key == "0") {
            panel->zeroKey = MakeKey("ZeroKey", grid, "0", kDigitKey);
        } else {
            int d = key[0] - '0';
            panel->digitKeys[d - 1] = MakeKey("DigitKey" + std::string(key), grid, std::string(key), kDigitKey);
        }
    }
    // Placed by the layout pass under "8" and "9"; anchored and pivoted like the grid's cells.
    panel->doubleZeroKey = MakeKey("DoubleZeroKey", grid, "00", kDigitKey);
    panel->doubleZeroKey->gameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);

    // A mirrored pair side by side at the column's foot; the layout pass shows them on wide
    // screens and halves them on medium ones.
    for (int i = 0; i < 2; ++i) {
        bool mirrored = i == 1;
        RectTransform* rt = Node("WideScreenExtra" + std::to_string(i + 1), column, {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                                 {mirrored ? -kOrnamentWidth / 2 : kOrnamentWidth / 2, 0},
                                 {kOrnamentWidth, kOrnamentHeight});
        rt->SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
        Label(rt, kOrnamentGlyph, 52, kOrnament, TextAlignmentOptions::Center);
        panel->wideScreenExtras.emplace_back(rt->gameObject());
    }
}

// ---- rows

engine::TMP_InputField* MakeField(const std::string& name, Transform* parent) {
    RectTransform* rt = Cell(name, parent);
    Paint(rt, kFieldBackground);
    auto* field = rt->gameObject()->AddComponent<engine::TMP_InputField>();
    RectTransform* area = Fill(name + "TextArea", rt, {4, 2}, {-4, -4});
    area->gameObject()->AddComponent<engine::RectMask2D>();
    engine::TMP_Text* text =
        FittedLabel(Fill(name + "Text", area), "0", 8, 20, kFieldText, TextAlignmentOptions::Center);
    field->SetTextViewport(area);
    field->SetTextComponent(text);
    // The thin line under the text: the field's accent, coloured while it is selected.
    RectTransform* accent = Node(name + "Accent", rt, {0, 0}, {1, 0}, {0.5f, 0}, {0, 1}, {-8, 2});
    Paint(accent, kFieldAccent, false);
    field->SetTextWithoutNotify("0");
    return field;
}

struct RowSpec {
    std::string name;   // "Row3", "Tier2"
    std::string title;  // shown left of the fields
    std::array<std::string, 5> captions;
};

// One row: its title on the left, then two grids stacked in the middle, right-aligned: the
// captions (20 pixels high) over the fields (40 pixels high), sized by the layout pass.
void BuildRow(CalculatorPanel* panel, Transform* rowsGrid, const RowSpec& spec, bool even) {
    RectTransform* row = Cell(spec.name, rowsGrid);
    Paint(row, even ? kRowEven : kRowOdd, false);
    auto* stack = row->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    stack->SetChildControlWidth(true);
    stack->SetChildControlHeight(true);
    stack->SetChildForceExpandWidth(true);
    stack->SetChildForceExpandHeight(false);
    stack->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    stack->SetPadding({0, 6, 0, 0});
    stack->SetSpacing(2);

    RectTransform* title = Node(spec.name + "Title", row, {0, 0}, {0, 1}, {0, 0.5f}, {4, 0}, {34, 0});
    title->gameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    FittedLabel(title, spec.title, 8, 16, kRowTitle, TextAlignmentOptions::Center);

    CalculatorPanel::GridRow grids;
    CalculatorPanel::FieldRow fields;
    for (int g = 1; g <= 2; ++g) {
        RectTransform* rt = Cell(spec.name + "Grid" + std::to_string(g), row);
        auto* grid = rt->gameObject()->AddComponent<engine::GridLayoutGroup>();
        grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(CalculatorLayout::FieldsPerRow);
        grid->SetChildAlignment(engine::TextAnchor::UpperRight);
        grids.emplace_back(grid);
        for (int c = 1; c <= CalculatorLayout::FieldsPerRow; ++c) {
            if (g == 1) {
                RectTransform* caption = Cell(spec.name + "Caption" + std::to_string(c), rt);
                FittedLabel(caption, spec.captions[c - 1], 6, 13, kCaption, TextAlignmentOptions::Center);
            } else {
                fields.emplace_back(MakeField(spec.name + "Field" + std::to_string(c), rt));
            }
        }
    }
    panel->rows.push_back(std::move(fields));
    panel->rowGrids.push_back(std::move(grids));
}

// The rows in a vertical scroll view filling `view`: the container (the scroll view's viewport)
// whose width the layout pass gives every row, and the rows grid (its content) with one row a cell.
void BuildRows(CalculatorPanel* panel, RectTransform* view, const std::vector<RowSpec>& rows) {
    Paint(view, kRowsBackground);
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    RectTransform* container = Fill("RowsContainer", view, {0, 0}, {-12, 0});
    container->gameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* content = Node("RowsGrid", container, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* grid = content->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    panel->rowsContainer = container;
    panel->rowsGrid = grid;
    for (size_t i = 0; i < rows.size(); ++i) BuildRow(panel, content, rows[i], i % 2 == 0);

    scroll->SetContent(content);
    scroll->SetViewport(container);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(30);
    RectTransform* bar = Node("RowsScrollbar", view, {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {10, 0});
    Paint(bar, kScrollbar);
    auto* scrollbar = bar->gameObject()->AddComponent<engine::Scrollbar>();
    RectTransform* handle = Fill("RowsScrollbarHandle", Fill("RowsScrollbarArea", bar, {1, 1}, {-1, -1}));
    scrollbar->SetTargetGraphic(Paint(handle, kScrollbarHandle));
    scrollbar->SetHandleRect(handle);
    scrollbar->SetDirection(engine::Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(scrollbar);
}

// A result line with its suffix child, the text left-aligned so that the suffix follows it.
engine::TMP_Text* MakeResultText(const std::string& name, RectTransform* rt) {
    engine::TMP_Text* text = Label(rt, std::string(CalculatorTexts::TotalCaption), 22, kResultText,
                                   TextAlignmentOptions::Left);
    text->SetFontSizeMax(22);
    text->gameObject()->SetName(name);
    RectTransform* suffix =
        Node(std::string(CalculatorTexts::SuffixName), rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {24, 24});
    Label(suffix, "\u25C6", 16, kSuffix, TextAlignmentOptions::Left);
    return text;
}

std::string Times(int64_t v) { return "\u00D7" + std::to_string(v); }

// The panel's root, filling the page, and its two columns.
struct Frame {
    RectTransform* root;
    RectTransform* body;
    RectTransform* keypad;
};
// Side by side as built; the layout pass stacks them where the keypad does not fit.
Frame MakeFrame(const std::string& name, Transform* parent) {
    constexpr float m = CalculatorLayout::ColumnMargin, halfGap = CalculatorLayout::ColumnGap / 2;
    RectTransform* root = Fill(name, parent);
    RectTransform* body = Node("CalculatorBody", root, {0, 0}, {CalculatorLayout::BodyShare, 1}, {0.5f, 0.5f}, {}, {});
    body->SetOffsetMin({m, m});
    body->SetOffsetMax({-halfGap, -m});
    RectTransform* keypad =
        Node("KeypadColumn", root, {CalculatorLayout::BodyShare, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    keypad->SetOffsetMin({halfGap, m});
    keypad->SetOffsetMax({-m, -m});
    return {root, body, keypad};
}

void SetColumns(CalculatorPanel* panel, const Frame& f, float bodyFootHeight) {
    panel->bodyColumn = f.body;
    panel->keypadColumn = f.keypad;
    panel->bodyFootHeight = bodyFootHeight;
}

} // namespace

// The left column, bottom up: the raised totals (collapsible, 100 units), the total line with
// the toggle (moved between 100 and 0 by the toggle), and the rows' scroll view above both
// (its foot switched between 160 and 60).
ValueCalculatorPanel* BuildValueCalculatorPanel(Transform* parent) {
    Frame f = MakeFrame("ValueCalculator", parent);
    auto* panel = f.root->gameObject()->AddComponent<ValueCalculatorPanel>();
    SetColumns(panel, f, kValueFoot);

    RectTransform* view = Fill("StretchedObject", f.body, {0, kValueFoot}, {0, 0});
    std::vector<RowSpec> rows;
    const auto& weights = ValueWeights::Weights();
    for (int r = 0; r < ValueWeights::RowCount; ++r) {
        RowSpec spec{"Row" + std::to_string(r + 1), std::to_string(r + 1), {}};
        for (int c = 0; c < ValueWeights::ColumnCount; ++c) spec.captions[c] = Times(weights[r][c]);
        rows.push_back(std::move(spec));
    }
    BuildRows(panel, view, rows);
    panel->stretchedObject = view->gameObject();

    RectTransform* moved = Node("MovedObject", f.body, {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 60});
    panel->movedObject = moved->gameObject();
    panel->resultTexts.emplace_back(
        MakeResultText("ResultText1", Node("ResultText1", moved, {0, 0}, {1, 1}, {0, 0.5f}, {8, 0}, {-130, -10})));
    RectTransform* toggle = Node("ExpandToggle", moved, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {110, 34});
    Paint(toggle, kToggle);
    auto* button = toggle->gameObject()->AddComponent<engine::Button>();
    engine::TMP_Text* caption = FittedLabel(Fill("ToggleCaption", toggle, {6, 2}, {-6, -2}),
                                            std::string(CalculatorTexts::CollapseCaption), 9, 16, kKeyLabel,
                                            TextAlignmentOptions::Center);
    panel->toggleCaption = caption;
    button->onClick().AddPersistentListener(panel, "ToggleExpanded", [](engine::Object* target) {
        static_cast<ValueCalculatorPanel*>(target)->ToggleExpanded();
    });

    RectTransform* raised = Node("CollapsibleObject1", f.body, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100});
    panel->collapsibleObjects.emplace_back(raised->gameObject());
    for (int i = 0; i < 3; ++i) {
        std::string name = "ResultText" + std::to_string(i + 2);
        float top = 1.0f - i / 3.0f, bottom = 1.0f - (i + 1) / 3.0f;
        RectTransform* rt = Node(name, raised, {0, bottom}, {1, top}, {0, 0.5f}, {8, 0}, {-16, 0});
        panel->resultTexts.emplace_back(MakeResultText(name, rt));
    }

    BuildKeypad(panel, f.keypad);
    return panel;
}

// The left column: the tiers' scroll view over the total line (60 units).
TierCalculatorPanel* BuildTierCalculatorPanel(Transform* parent) {
    Frame f = MakeFrame("TierCalculator", parent);
    auto* panel = f.root->gameObject()->AddComponent<TierCalculatorPanel>();
    SetColumns(panel, f, kTierFoot);

    RectTransform* view = Fill("TiersView", f.body, {0, kTierFoot}, {0, 0});
    std::vector<RowSpec> rows;
    for (int r = 0; r < TierTable::RowCount; ++r) {
        RowSpec spec{"Tier" + std::to_string(r + 1), "T" + std::to_string(r + 1), {}};
        for (int c = 0; c < TierTable::ColumnCount; ++c) spec.captions[c] = Times(TierTable::Coefficient(r, c));
        rows.push_back(std::move(spec));
    }
    BuildRows(panel, view, rows);

    RectTransform* totalBar = Node("TotalBar", f.body, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60});
    panel->resultTexts.emplace_back(
        MakeResultText("ResultText", Node("ResultText", totalBar, {0, 0}, {1, 1}, {0, 0.5f}, {8, 0}, {-16, -10})));

    BuildKeypad(panel, f.keypad);
    return panel;
}

} // namespace mireholt
