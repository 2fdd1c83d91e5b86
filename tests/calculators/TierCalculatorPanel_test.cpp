/*
 * Drives the whole tier panel through a built scene: keypad clicks, physical keys and direct field
 * edits go in, and the field texts and the total line are read back. An edit that notifies the
 * panel leads to a new total, each field's number times the coefficient of its cell. On-screen
 * keys act on every field that shares the selected field's name, while physical keys act on the
 * selected field alone. A text that is no number stops the total, so the previous line stays.
 */
#include "calculators/TierCalculatorPanel.h"

#include <string>

#include "CalculatorSceneFixture.h"
#include "engine/core/Debug.h"

namespace mireholt {
namespace {

using engine::KeyCode;

class TierCalculatorScene : public CalculatorScene {
protected:
    // The tier panel built, with Tier2Field3 renamed to share the first field's name, then started.
    TierCalculatorPanel* StartWithSharedName() {
        TierCalculatorPanel* p = BuildTierCalculatorPanel(MakePage(1280, 720));
        // Renamed before the first frame, so the panel starts with the two names already equal.
        // From here a lookup by the name Tier2Field3 finds nothing, which is why the tests reach
        // this field through At.
        Object("Tier2Field3")->SetName("Tier1Field1");
        Frame();
        return p;
    }
    // Row r, column c (from 1).
    static engine::TMP_InputField* At(TierCalculatorPanel* p, int r, int c) { return p->rows[r - 1][c - 1].get(); }
};

TEST_F(TierCalculatorScene, StartsWithZeroAndTheFirstFieldSelected) {
    TierCalculatorPanel* panel = StartTier();
    EXPECT_EQ(Text("ResultText"), "Total: 0");
    EXPECT_EQ(panel->selectedField(), Field("Tier1Field1"));
    EXPECT_EQ(panel->selectedName(), "Tier1Field1");
}

TEST_F(TierCalculatorScene, TotalsFromTheTables) {
    StartTier();
    SetField("Tier5Field5", "1");
    EXPECT_EQ(Text("ResultText"), "Total: 400");
    SetField("Tier5Field5", "0");
    SetField("Tier1Field1", "12345");
    // 12345 × 3, the coefficient of the first cell.
    EXPECT_EQ(Text("ResultText"), "Total: 37,035");
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) SetField("Tier" + std::to_string(r) + "Field" + std::to_string(c), "99999");
    // Every field at its five-digit maximum: 99999 × 1961, the sum of the coefficients.
    EXPECT_EQ(Text("ResultText"), "Total: 196,098,039");
}

TEST_F(TierCalculatorScene, KeypadActsOnEveryFieldOfTheSelectedName) {
    TierCalculatorPanel* panel = StartWithSharedName();
    engine::TMP_InputField* first = At(panel, 1, 1);
    engine::TMP_InputField* twin = At(panel, 2, 3);  // coefficient 20
    ASSERT_EQ(panel->selectedField(), first);

    int before = panel->recalculationCount();
    ClickObject("DigitKey7");
    EXPECT_EQ(first->text(), "7");
    EXPECT_EQ(twin->text(), "7");
    EXPECT_EQ(panel->recalculationCount() - before, 2);  // once after each target
    EXPECT_EQ(Text("ResultText"), "Total: 161");          // 7 × 3 + 7 × 20

    PressTogether({KeyCode::Alpha2});  // a physical key: the selected field alone
    // 72 × 3 + 7 × 20 = 356, so the twin still counts with its old 7.
    EXPECT_EQ(first->text(), "72");
    EXPECT_EQ(twin->text(), "7");
    EXPECT_EQ(Text("ResultText"), "Total: 356");

    ClickObject("BackspaceKey");
    // Each target is edited from its own text: 72 loses its last digit, while 7 has one character
    // and becomes 0.
    EXPECT_EQ(first->text(), "7");
    EXPECT_EQ(twin->text(), "0");
    ClickObject("DoubleZeroKey");
    EXPECT_EQ(first->text(), "700");
    EXPECT_EQ(twin->text(), "0");  // "00" on "0" leaves "0"
    ClickObject("ZeroKey");
    EXPECT_EQ(twin->text(), "0");
    ClickObject("ClearSelectedKey");
    EXPECT_EQ(first->text(), "0");
    EXPECT_EQ(twin->text(), "0");

    // Either twin selected, the keys reach both; another field is left alone.
    panel->SelectField(twin);
    ClickObject("DigitKey9");
    EXPECT_EQ(first->text(), "9");
    EXPECT_EQ(twin->text(), "9");
    EXPECT_EQ(At(panel, 1, 2)->text(), "0");
    EXPECT_EQ(Text("ResultText"), "Total: 207");
}

TEST_F(TierCalculatorScene, UniqueNamesReachOnlyTheSelectedField) {
    TierCalculatorPanel* panel = StartTier();
    panel->SelectField(At(panel, 3, 4));
    ClickObject("DigitKey5");
    ClickObject("DigitKey5");
    // Looks at all 25 fields, so a stray edit elsewhere would show; 55 × 100 gives the total
    // below.
    for (engine::TMP_InputField* f : panel->allFields()) EXPECT_EQ(f->text(), f == At(panel, 3, 4) ? "55" : "0");
    EXPECT_EQ(Text("ResultText"), "Total: 5,500");
}

TEST_F(TierCalculatorScene, BackspaceOnAnEmptyTextGivesZero) {
    TierCalculatorPanel* panel = StartTier();
    // Set without notifying, so the panel cannot react to the empty text before the key is
    // pressed.
    At(panel, 1, 1)->SetTextWithoutNotify("");
    ClickObject("BackspaceKey");
    EXPECT_EQ(At(panel, 1, 1)->text(), "0");
    EXPECT_EQ(Text("ResultText"), "Total: 0");
}

TEST_F(TierCalculatorScene, ATextThatIsNoNumberHoldsTheTotalAndIsLogged) {
    TierCalculatorPanel* panel = StartTier();
    SetField("Tier2Field2", "3");
    EXPECT_EQ(Text("ResultText"), "Total: 30");
    // Capturing starts after the valid edits, so the count covers what the lone sign causes.
    engine::LogCapture log;
    SetField("Tier3Field3", "-");
    EXPECT_EQ(Text("Tier3Field3"), "-");
    EXPECT_EQ(Text("ResultText"), "Total: 30");
    EXPECT_EQ(log.Count(engine::LogType::Error, "row 3, column 3"), 1);
    SetField("Tier2Field2", "4");  // still stopped by the lone sign
    // The 4 is in its field but not in the line: one unreadable field holds back the whole total,
    // not just its own share.
    EXPECT_EQ(Text("ResultText"), "Total: 30");
    SetField("Tier3Field3", "-1");
    EXPECT_EQ(Text("ResultText"), "Total: 0");  // 4 × 10 - 1 × 40
    ClickObject("ClearAllKey");
    for (engine::TMP_InputField* f : panel->allFields()) EXPECT_EQ(f->text(), "0");
}

TEST_F(TierCalculatorScene, FillAndTrimRepairEveryField) {
    TierCalculatorPanel* panel = StartTier();
    // These three texts go in behind the panel's back, leaving it no chance to repair them as they
    // are entered.
    At(panel, 1, 2)->SetTextWithoutNotify("");
    At(panel, 4, 4)->SetTextWithoutNotify("1234567");
    At(panel, 5, 1)->SetTextWithoutNotify("12");
    panel->FillEmptyFields();
    // The trimmed 12345 brings the final total; the 12 already fits and stays as it is.
    panel->TrimAllFields();
    EXPECT_EQ(At(panel, 1, 2)->text(), "0");
    EXPECT_EQ(At(panel, 4, 4)->text(), "12345");
    EXPECT_EQ(At(panel, 5, 1)->text(), "12");
    EXPECT_EQ(Text("ResultText"), "Total: 1,851,990");  // 12345 × 150 + 12 × 20 (each set told the panel)
}

} // namespace
} // namespace mireholt
