#pragma once
#include <optional>
#include <string>

#include "calculators/CalculatorPanel.h"

namespace mireholt {

// The tier calculator: five rows (tiers) of five fields; the total counts each field's value
// times its tier's base times its column's factor (TierTable). The keypad's digit,
// clear-selected and backspace keys act on every field whose object name is the selected
// field's; the physical keys on the selected field alone. A text that is no integer stops the
// recalculation: the total keeps its last text and the error is logged.
class TierCalculatorPanel : public CalculatorPanel {
public:
    void ClearAll() override;
    void ClearSelected() override;
    void Backspace() override;
    void AppendDigit(const std::string& digits) override;
    // Selects every field that has the keyboard, in row order: the last one stays selected.
    void SelectFocusedField() override;

    // Every empty text becomes "0" (telling the field).
    void FillEmptyFields();
    // Every text longer than five characters is cut to five (telling the field).
    void TrimAllFields();

    // The object name of the selected field; none until a field was selected.
    const std::optional<std::string>& selectedName() const { return selectedName_; }
    std::string TypeName() const override { return "TierCalculatorPanel"; }

protected:
    void RecalculateResults() override;
    void OnSelected(engine::TMP_InputField* field) override { selectedName_ = field->name(); }

private:
    // The fields named like the selected one; none without a selected name.
    std::vector<engine::TMP_InputField*> Targets() const;

    std::optional<std::string> selectedName_;
};

} // namespace mireholt
