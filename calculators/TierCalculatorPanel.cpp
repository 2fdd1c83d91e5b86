/*
 * Applies keypad edits to the tier fields and turns the fields' texts into the result line. The
 * selection is held as a name that Targets resolves anew for each edit, so an edit with nothing
 * selected changes nothing. Edits can leave a text empty or too long; FillEmptyFields and
 * TrimAllFields correct that across the rows, and RecalculateResults reads the texts as they
 * stand.
 */
#include "calculators/TierCalculatorPanel.h"

#include "calculators/FieldText.h"
#include "calculators/TextSuffixAnchor.h"
#include "calculators/TierTable.h"

namespace mireholt {

std::vector<engine::TMP_InputField*> TierCalculatorPanel::Targets() const {
    if (!selectedName_) return {};
    return FieldsNamed(*selectedName_);
}

void TierCalculatorPanel::ClearAll() {
    for (const FieldRow& row : rows)
        for (const auto& f : row)
            if (f) f->SetText("0");
}

void TierCalculatorPanel::ClearSelected() {
    for (engine::TMP_InputField* f : Targets()) f->SetText("0");
}

void TierCalculatorPanel::Backspace() {
    for (engine::TMP_InputField* f : Targets()) f->SetText(FieldText::KeypadBackspace(f->text()));
}

void TierCalculatorPanel::AppendDigit(const std::string& digits) {
    for (engine::TMP_InputField* f : Targets()) f->SetText(FieldText::KeypadAppend(f->text(), digits));
}

void TierCalculatorPanel::FillEmptyFields() {
    for (const FieldRow& row : rows)
        for (const auto& f : row)
            if (f && f->text().empty()) f->SetText("0");
}

// The length is checked first so that a text within the limit is not set again. "123456" becomes
// "12345", and a second pass leaves it alone.
void TierCalculatorPanel::TrimAllFields() {
    for (const FieldRow& row : rows)
        for (const auto& f : row)
            if (f && FieldText::Length(f->text()) > FieldText::MaxLength)
                f->SetText(FieldText::Left(f->text(), FieldText::MaxLength));
}

// With no field focused nothing is selected here, so an earlier selection stays for the keypad to
// act on. The loop does not stop at a match: if several fields reported focus, the last would be
// selected last.
void TierCalculatorPanel::SelectFocusedField() {
    for (const FieldRow& row : rows)
        for (const auto& f : row)
            if (f && f->isFocused()) SelectField(f.get());
}

void TierCalculatorPanel::RecalculateResults() {
    std::vector<std::vector<std::string>> texts;
    texts.reserve(rows.size());
    for (const FieldRow& row : rows) {
        // Added before the fields are read, so a row whose first field is missing still passes an
        // empty list and later rows keep their index.
        std::vector<std::string>& t = texts.emplace_back();
        for (const auto& f : row) {
            // A missing field ends the row: the sum stops there.
            if (!f) break;
            t.push_back(f->text());
        }
    }
    TierTable::Outcome o = TierTable::Evaluate(texts);
    // On failure the previous result text stays and the suffixes are not touched.
    if (!o.total) {
        LogError(o.error);
        return;
    }
    if (!resultTexts.empty() && resultTexts[0]) resultTexts[0]->SetText(TierTable::ResultLine(*o.total));
    // Done after the new text is set, because a suffix's position depends on where that text ends.
    for (TextSuffixAnchor* a : suffixAnchors()) RefreshSuffix(a);
}

} // namespace mireholt
