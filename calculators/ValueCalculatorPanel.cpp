/*
 * Applies keypad edits to the selected field, turns the fields' texts into the result lines, and
 * switches a group of scene objects between two layouts. The keypad methods build a new text and
 * pass it to SetSelectedText; without a selected field they do nothing.
 */
#include "calculators/ValueCalculatorPanel.h"

#include "calculators/CalculatorTexts.h"
#include "calculators/FieldText.h"
#include "calculators/TextSuffixAnchor.h"
#include "calculators/ValueCalculation.h"
#include "engine/core/GameObject.h"

namespace mireholt {

void ValueCalculatorPanel::ClearAll() {
    for (engine::TMP_InputField* f : allFields()) f->SetText("0");
}

void ValueCalculatorPanel::Backspace() {
    if (engine::TMP_InputField* f = selectedField()) SetSelectedText(FieldText::KeypadBackspace(f->text()));
}

void ValueCalculatorPanel::AppendDigit(const std::string& digits) {
    if (engine::TMP_InputField* f = selectedField()) SetSelectedText(FieldText::KeypadAppend(f->text(), digits));
}

void ValueCalculatorPanel::SetSelectedText(const std::string& text) {
    engine::TMP_InputField* f = selectedField();
    if (!f) return;
    // The field is held in f, so the same one is normalised even if a listener of SetText changes
    // the selection.
    f->SetText(text);
    NormaliseField(f);
}

void ValueCalculatorPanel::SelectFocusedField() {
    for (engine::TMP_InputField* f : allFields())
        if (f->isFocused()) {
            SelectField(f);
            // The first focused field in order wins.
            return;
        }
}

void ValueCalculatorPanel::RecalculateResults() {
    std::vector<std::vector<std::string>> texts;
    texts.reserve(rows.size());
    for (const FieldRow& row : rows) {
        std::vector<std::string>& t = texts.emplace_back();
        // A missing field still takes its place, so the fields after it keep their columns and
        // weights.
        for (const auto& f : row) t.push_back(f ? f->text() : std::string());
    }
    std::array<std::string, 4> lines;
    try {
        lines = ValueCalculation::ResultLines(texts);
    } catch (const std::invalid_argument& e) {
        LogError(e.what());
        // Leaves the result texts and suffixes as they were.
        return;
    }
    for (size_t i = 0; i < lines.size() && i < resultTexts.size(); ++i)
        if (resultTexts[i]) resultTexts[i]->SetText(lines[i]);
    for (TextSuffixAnchor* a : suffixAnchors()) RefreshSuffix(a);
}

// The collapse state lives in the caption alone, so the scene's first caption decides it.
void ValueCalculatorPanel::ToggleExpanded() {
    if (!toggleCaption) return;
    bool collapse;
    if (toggleCaption->text() == CalculatorTexts::CollapseCaption) {
        collapse = true;
    } else if (toggleCaption->text() == CalculatorTexts::ExpandCaption) {
        collapse = false;
    } else {
        return;
    }
    for (const auto& o : collapsibleObjects)
        if (o) o->SetActive(!collapse);
    // Expanding raises both parts by 100: this one from 0 to 100, the next one's lower edge from
    // 60 to 160.
    if (auto* a = movedObject ? dynamic_cast<engine::RectTransform*>(movedObject->transform()) : nullptr)
        a->SetAnchoredPosition(collapse ? engine::Vector2(0, 0) : engine::Vector2(0, 100));
    if (auto* b = stretchedObject ? dynamic_cast<engine::RectTransform*>(stretchedObject->transform()) : nullptr)
        b->SetOffsetMin(collapse ? engine::Vector2(0, 60) : engine::Vector2(0, 160));
    // Changed last, so that the next call goes the other way.
    toggleCaption->SetText(std::string(collapse ? CalculatorTexts::ExpandCaption : CalculatorTexts::CollapseCaption));
}

} // namespace mireholt
