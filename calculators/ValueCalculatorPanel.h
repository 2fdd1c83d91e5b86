#pragma once
#include <string>
#include <vector>

#include "calculators/CalculatorPanel.h"

namespace mireholt {

// The value calculator: twelve rows of five fields, each field weighted by ValueWeights; shows
// the weighted total and the total raised by 1, 3 and 5 percent. The keypad aims at the selected
// field. A text that is no integer counts as 0. A toggle hides and shows a group of objects.
class ValueCalculatorPanel : public CalculatorPanel {
public:
    // Collapse parts. Moved between two anchored positions.
    engine::Ref<engine::GameObject> movedObject;
    // Its lower-left offset switched between two heights.
    engine::Ref<engine::GameObject> stretchedObject;
    // Hidden while collapsed.
    std::vector<engine::Ref<engine::GameObject>> collapsibleObjects;
    // Tells the state: CalculatorTexts::CollapseCaption while expanded, ExpandCaption while collapsed.
    engine::Ref<engine::TMP_Text> toggleCaption;

    void ClearAll() override;
    void ClearSelected() override { SetSelectedText("0"); }
    void Backspace() override;
    void AppendDigit(const std::string& digits) override;
    void SelectFocusedField() override;

    // Sets the selected field's text (telling its listeners), then normalises it.
    void SetSelectedText(const std::string& text);
    // Collapses or expands by the toggle caption's text; any other caption changes nothing.
    void ToggleExpanded();

    std::string TypeName() const override { return "ValueCalculatorPanel"; }

protected:
    void RecalculateResults() override;
};

} // namespace mireholt
