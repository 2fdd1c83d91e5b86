#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calculators/CalculatorLayout.h"
#include "calculators/FieldHighlight.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

class TextSuffixAnchor;

// What the two calculator panels share: rows of five numeric fields, a keypad of fourteen keys,
// the physical digit and erase keys, one selected field that is highlighted and takes keypad
// input, the layout pass that sizes keypad and rows to the safe area, and the result texts with
// their suffixes. Every change of a field normalises it and recalculates the panel before the
// setter returns. The subclasses say what the keys aim at and what the results are.
class CalculatorPanel : public engine::MonoBehaviour {
public:
    using FieldRow = std::vector<engine::Ref<engine::TMP_InputField>>;
    using GridRow = std::vector<engine::Ref<engine::GridLayoutGroup>>;

    // Scene references, set by the builder before the panel starts.
    engine::Ref<engine::GridLayoutGroup> keypadGrid;
    engine::Ref<engine::Button> clearAllKey;
    engine::Ref<engine::Button> clearSelectedKey;
    engine::Ref<engine::Button> backspaceKey;
    // The keys "1" to "9", in digit order.
    std::array<engine::Ref<engine::Button>, 9> digitKeys;
    engine::Ref<engine::Button> zeroKey;
    engine::Ref<engine::Button> doubleZeroKey;
    // The fields of each row, five a row, rows in order.
    std::vector<FieldRow> rows;
    std::vector<engine::Ref<engine::TMP_Text>> resultTexts;
    // The area that holds the rows; its width sizes the row grids.
    engine::Ref<engine::RectTransform> rowsContainer;
    // One cell per row.
    engine::Ref<engine::GridLayoutGroup> rowsGrid;
    // Each row's grids: its captions, then its fields.
    std::vector<GridRow> rowGrids;
    // Shown only when the screen is wide enough.
    std::vector<engine::Ref<engine::GameObject>> wideScreenExtras;
    // The two columns, the body (rows and results) and the keypad's, stretched over the panel:
    // side by side, or stacked when the keypad does not fit beside the body.
    engine::Ref<engine::RectTransform> bodyColumn;
    engine::Ref<engine::RectTransform> keypadColumn;
    // Canvas units the body needs below its rows at most (results and toggle).
    float bodyFootHeight = 0;

    CalculatorPanel() = default;
    CalculatorPanel(const CalculatorPanel&) = delete;

    void Start() override;
    // Shown again (its tab reopened): a forced layout pass, since the page may have been resized
    // while it was hidden.
    void OnEnable() override;
    // The layout check, then the physical keys.
    void Update() override;

    // The keypad's keys.
    virtual void ClearAll() = 0;
    virtual void ClearSelected() = 0;
    virtual void Backspace() = 0;
    // "0" to "9" or "00".
    virtual void AppendDigit(const std::string& digits) = 0;

    // On the selected field: replaces a lone "0", appends while shorter than five characters.
    void AppendText(const std::string& text);
    // On the selected field: drops the last character; "" and "0" become "0".
    void RemoveLastChar();
    // Never empty, at most five characters; set silently, and only when it changes.
    void NormaliseField(engine::TMP_InputField* field);
    void NormaliseAllFields();
    // A field's value changed or its editing ended.
    void OnFieldEdited(engine::TMP_InputField* field);
    // Makes the field the selected one and highlights it; with activate it also starts editing.
    void SelectField(engine::TMP_InputField* field, bool activate = false);
    void FocusField(engine::TMP_InputField* field) { SelectField(field, true); }
    // Ends editing without giving up the UI's selection.
    void EndFieldEditing(engine::TMP_InputField* field);
    // Selects a field that has the keyboard (see the subclasses for which).
    virtual void SelectFocusedField() = 0;
    // Colours the selected field and gives every other its remembered colours.
    void ApplyHighlight();
    // Recomputes and rewrites the result texts.
    void Recalculate() {
        ++recalculations_;
        RecalculateResults();
    }

    // The layout pass (force: even when nothing changed since the last one).
    void ApplyResponsiveLayout(bool force);
    void ForceLayout() { ApplyResponsiveLayout(true); }
    void ApplyLayoutForArea(engine::Rect area);
    // Places the columns for keys of `cell` canvas units and says how (side by side with
    // `cell` when a column is missing).
    CalculatorLayout::ColumnPlan ArrangeColumns(float cell);
    // Keys of `cell` canvas units, and the extras shown or not.
    void ArrangeKeypad(float cell, bool showExtras, bool arrangeExtras);
    void SizeRowGrids();
    // Cells for a row's captions grid and fields grid; a row with fewer than two grids is left alone.
    void SizeRowGrid(const GridRow& grids, float containerWidth);

    // The physical keys of this frame, unless the selected field is being edited.
    void OnKeyboardInput();
    // The digit typed this frame (top row or keypad, lowest first).
    static bool TryGetTypedDigit(std::string& digit);

    // Single-line auto-sized text with a suffix anchor.
    static TextSuffixAnchor* PrepareResultText(engine::TMP_Text* text);
    static void RefreshSuffix(TextSuffixAnchor* anchor);
    // The accent image of a field: the thinnest image below it, else its own image.
    static engine::Graphic* FindAccentGraphic(engine::TMP_InputField* field);

    // None, or a destroyed field, means no selection.
    engine::TMP_InputField* selectedField() const { return selected_.get(); }
    // Every field of the rows, row by row, as collected at start.
    std::vector<engine::TMP_InputField*> allFields() const;
    // The result texts' anchors, in result order (none for a missing text).
    std::vector<TextSuffixAnchor*> suffixAnchors() const;
    // Layout passes that did their work, and recalculations, since the panel was made (for
    // tests and diagnostics: both must happen only when something changed).
    int layoutPassCount() const { return layoutPasses_; }
    int recalculationCount() const { return recalculations_; }

protected:
    // Recalculate's work: the panel's own results.
    virtual void RecalculateResults() = 0;
    // The fields of the rows whose object name is `name`, rows and columns in order.
    std::vector<engine::TMP_InputField*> FieldsNamed(const std::string& name) const;
    // A field became the selected one.
    virtual void OnSelected(engine::TMP_InputField*) {}
    // Logs a developer error naming the panel's object.
    void LogError(const std::string& message) const;

private:
    struct FieldRecord {
        engine::Ref<engine::TMP_InputField> field;
        FieldHighlight::Remembered colours;
        engine::Ref<engine::Graphic> accent;
    };
    struct ExtraTarget {
        engine::Ref<engine::RectTransform> rect;
        engine::Vector3 sceneScale;
        engine::Vector2 scenePosition;
    };

    void WireKeys();
    void CollectFields();
    void AddRowFields(const FieldRow& row);
    void HookFieldEvents();
    void CollectLayoutTargets();
    float CanvasScale() const;

    std::vector<FieldRecord> fields_;
    engine::Ref<engine::TMP_InputField> selected_;
    std::vector<engine::Ref<TextSuffixAnchor>> anchors_;

    CalculatorLayout::Inputs lastInputs_;
    bool layoutApplied_ = false;
    int layoutPasses_ = 0;
    int recalculations_ = 0;
    engine::Ref<engine::RectTransform> doubleZeroRect_, eightRect_, nineRect_, zeroRect_;
    std::vector<ExtraTarget> extraTargets_;
};

} // namespace mireholt
