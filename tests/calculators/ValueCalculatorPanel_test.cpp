/*
 * Plays through the value panel in a built scene of twelve rows with five fields each. Clicks, key
 * presses and field edits change a text, the panel recalculates, and four result lines show the
 * weighted total and the same total raised by 1, 3 and 5 per cent. One field is selected at a
 * time, and it takes the keypad and physical keys; a field with keyboard focus handles typing
 * itself while the panel stands aside. The tests also cover the highlight, the collapsing toggle
 * and the suffixes, which need a frame to follow a new total.
 */
#include "calculators/ValueCalculatorPanel.h"

#include <array>
#include <string>
#include <vector>

#include "CalculatorSceneFixture.h"
#include "calculators/CalculatorTexts.h"
#include "calculators/FieldHighlight.h"
#include "calculators/TextSuffixAnchor.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::KeyCode;

class ValueCalculatorScene : public CalculatorScene {
protected:
    std::array<std::string, 4> Results() {
        // The plain total comes first, then the raised ones in rising order; the expected arrays
        // below keep to this.
        return {Text("ResultText1"), Text("ResultText2"), Text("ResultText3"), Text("ResultText4")};
    }
    static Color ImageColour(const std::string& field) { return Object(field)->GetComponent<engine::Image>()->color(); }
    static Color AccentColour(const std::string& field) {
        // The accent is an object of its own, found by the field's name plus "Accent", as in
        // Row1Field2Accent.
        return Object(field + "Accent")->GetComponent<engine::Image>()->color();
    }
};

TEST_F(ValueCalculatorScene, StartsWithZeroTotalsAndTheFirstFieldSelected) {
    ValueCalculatorPanel* panel = StartValue();
    EXPECT_EQ(Results(), (std::array<std::string, 4>{"Total: 0", "+1 %: 0", "+3 %: 0", "+5 %: 0"}));
    EXPECT_EQ(panel->selectedField(), Field("Row1Field1"));
    // Being selected does not mean having the keyboard: at the start the panel itself listens for
    // keys.
    EXPECT_FALSE(Field("Row1Field1")->isFocused());
    EXPECT_EQ(panel->allFields().size(), 60u);
    EXPECT_EQ(ImageColour("Row1Field1"), FieldHighlight::SelectedImage);
    EXPECT_EQ(AccentColour("Row1Field1"), FieldHighlight::SelectedAccent);
    // Checking one unselected field as well rules out that every field is painted with the
    // selected colours.
    EXPECT_NE(ImageColour("Row1Field2"), FieldHighlight::SelectedImage);
    EXPECT_NE(AccentColour("Row1Field2"), FieldHighlight::SelectedAccent);
}

// A raised total ending in .5 goes to the even neighbour. For 50 the values are 50.5, 51.5 and
// 52.5, shown as 50, 52 and 52; for 150 they are 151.5, 154.5 and 157.5, shown as 152, 154 and
// 158.
TEST_F(ValueCalculatorScene, KeypadTotalsRoundTheRaisedLinesHalfToEven) {
    ValueCalculatorPanel* panel = StartValue();
    struct Case {
        const char* field;  // its weight in the comment
        std::vector<const char*> keys;
        std::array<std::string, 4> results;
    } cases[] = {
        {"Row6Field2", {"DigitKey1"}, {"Total: 50", "+1 %: 50", "+3 %: 52", "+5 %: 52"}},                      // 50
        {"Row8Field4", {"DigitKey1"}, {"Total: 1,000", "+1 %: 1,010", "+3 %: 1,030", "+5 %: 1,050"}},          // 1000
        {"Row2Field4", {"DigitKey5"}, {"Total: 150", "+1 %: 152", "+3 %: 154", "+5 %: 158"}},                  // 30
        {"Row1Field1", {"DigitKey1", "DigitKey2", "DigitKey3", "DigitKey4", "DoubleZeroKey"},                  // 1
         {"Total: 12,340", "+1 %: 12,463", "+3 %: 12,710", "+5 %: 12,957"}},
        {"Row1Field1", {"ZeroKey", "DoubleZeroKey"}, {"Total: 0", "+1 %: 0", "+3 %: 0", "+5 %: 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Cleared before each case; otherwise the digits of the previous field would still count
        // in the total.
        ClickObject("ClearAllKey");
        panel->SelectField(Field(c.field));
        for (const char* key : c.keys) ClickObject(key);
        EXPECT_EQ(Results(), c.results);
    }
    EXPECT_EQ(Text("Row1Field1"), "0");
}

// The steps form one chain, each starting from the text the last one left. A digit replaces a lone
// "0", zeros leave it alone, and erasing the last digit brings it back. The 9 is ignored because
// 12340 already has five characters.
TEST_F(ValueCalculatorScene, KeypadEditsTheSelectedField) {
    ValueCalculatorPanel* panel = StartValue();
    panel->SelectField(Field("Row1Field3"));
    struct Step {
        const char* key;
        const char* text;
    } steps[] = {
        {"DoubleZeroKey", "0"}, {"ZeroKey", "0"}, {"DigitKey7", "7"}, {"BackspaceKey", "0"}, {"BackspaceKey", "0"},
        {"DigitKey1", "1"},     {"DigitKey2", "12"}, {"DigitKey3", "123"}, {"DigitKey4", "1234"},
        {"DoubleZeroKey", "12340"}, {"DigitKey9", "12340"}, {"BackspaceKey", "1234"}, {"ClearSelectedKey", "0"},
    };
    for (const Step& s : steps) {
        ClickObject(s.key);
        EXPECT_EQ(Text("Row1Field3"), s.text) << "after " << s.key;
    }
    // The neighbour that was selected at the start must not have received any of these keys.
    EXPECT_EQ(Text("Row1Field1"), "0");
}

// Each step continues from the previous text. With 3 and 1 down together the 1 is taken, whatever
// order they were queued in; a digit pressed with Backspace or Delete is appended and the erase is
// lost, so 15 becomes 159.
TEST_F(ValueCalculatorScene, PhysicalKeysLowestDigitWinsAndDigitBeatsErase) {
    ValueCalculatorPanel* panel = StartValue();
    panel->SelectField(Field("Row1Field2"));
    struct Step {
        std::vector<KeyCode> keys;
        const char* text;
    } steps[] = {
        {{KeyCode::Alpha3, KeyCode::Keypad1}, "1"},
        {{KeyCode::Keypad5}, "15"},
        {{KeyCode::Alpha9, KeyCode::Backspace}, "159"},
        {{KeyCode::Delete, KeyCode::Alpha0}, "1590"},
        {{KeyCode::Alpha8}, "15908"},
        {{KeyCode::Alpha7}, "15908"},  // five characters: ignored
        {{KeyCode::Backspace}, "1590"},
        {{KeyCode::Delete}, "159"},
        {{KeyCode::Backspace}, "15"},
        {{KeyCode::Backspace}, "1"},
        {{KeyCode::Delete}, "0"},
        {{KeyCode::Delete}, "0"},
        {{KeyCode::A, KeyCode::Minus, KeyCode::Space}, "0"},
        {{KeyCode::Keypad0}, "0"},
        {{KeyCode::Keypad4}, "4"},
    };
    for (const Step& s : steps) {
        Queue(engine::InputEvent::KeyDown(s.keys[0]));
        // Everything is queued before a single frame, so the panel sees the keys go down together.
        for (size_t i = 1; i < s.keys.size(); ++i) Queue(engine::InputEvent::KeyDown(s.keys[i]));
        Frame();
        // The keys are released and a frame passes, so that the next step counts as a new press,
        // even of the same key.
        for (KeyCode k : s.keys) Queue(engine::InputEvent::KeyUp(k));
        Frame();
        EXPECT_EQ(Text("Row1Field2"), s.text);
    }
    EXPECT_EQ(Text("ResultText1"), "Total: 8");  // 4 × 2
}

TEST_F(ValueCalculatorScene, AFocusedFieldTypesForItselfAndThePanelKeepsOut) {
    ValueCalculatorPanel* panel = StartValue();
    // A click gives the field both the keyboard focus and the selection, unlike SelectField, which
    // moves the selection alone.
    ClickObject("Row1Field4");
    ASSERT_TRUE(Field("Row1Field4")->isFocused());
    EXPECT_EQ(panel->selectedField(), Field("Row1Field4"));

    PressTogether({KeyCode::Alpha4});  // a key without typing: the field ignores it, and so does the panel
    EXPECT_EQ(Text("Row1Field4"), "0");
    Type("45");  // replaces the selected "0"
    EXPECT_EQ(Text("Row1Field4"), "45");
    // 45 × 10, so the panel recalculates from the field's own typing too.
    EXPECT_EQ(Text("ResultText1"), "Total: 450");
    Type("6789");  // the sixth character is cut at once
    // 6, 7 and 8 fill the field up to five characters, and the 9 finds no room.
    EXPECT_EQ(Text("Row1Field4"), "45678");
    Key(KeyCode::Backspace);  // the field's own erase
    // One character is gone, not two: the panel must not erase as well while the field has the
    // focus.
    EXPECT_EQ(Text("Row1Field4"), "4567");

    ClickObject("DigitKey1");  // the key takes the focus away; the field stays selected
    EXPECT_FALSE(Field("Row1Field4")->isFocused());
    EXPECT_EQ(Text("Row1Field4"), "45671");
    // The same key as before, but with the focus gone it is now the panel that erases.
    PressTogether({KeyCode::Backspace});
    EXPECT_EQ(Text("Row1Field4"), "4567");
    EXPECT_EQ(Text("ResultText1"), "Total: 45,670");
}

// Length and emptiness are repaired in the text itself, but content is not: "abc" stays visible
// and simply counts as 0, and a sign or surrounding spaces are accepted.
TEST_F(ValueCalculatorScene, TypedTextsAreNormalisedAndNonNumbersCountAsZero) {
    StartValue();
    SetField("Row8Field4", "1");
    EXPECT_EQ(Text("ResultText1"), "Total: 1,000");
    SetField("Row8Field4", "abc");
    EXPECT_EQ(Text("Row8Field4"), "abc");
    EXPECT_EQ(Text("ResultText1"), "Total: 0");
    SetField("Row8Field4", " -2 ");
    EXPECT_EQ(Text("ResultText1"), "Total: -2,000");
    SetField("Row1Field1", "1234567");
    EXPECT_EQ(Text("Row1Field1"), "12345");
    SetField("Row1Field1", "");
    EXPECT_EQ(Text("Row1Field1"), "0");
    // Each é takes two bytes in UTF-8. The result keeps five of them, ten bytes, so the limit
    // counts characters and never splits one.
    SetField("Row1Field1", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // six é
    EXPECT_EQ(Text("Row1Field1"), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
}

// Rows 4 and 5 carry the same weights, so a 7 in either gives the same line in every column.
TEST_F(ValueCalculatorScene, PairedRowsChangeTheTotalEqually) {
    StartValue();
    for (int col = 1; col <= 5; ++col) {
        std::string c = std::to_string(col);
        SetField("Row4Field" + c, "7");
        std::string withFour = Text("ResultText1");
        // The field in row 4 goes back to 0 before row 5 is filled; with both set the total would
        // be doubled.
        SetField("Row4Field" + c, "0");
        SetField("Row5Field" + c, "7");
        EXPECT_EQ(Text("ResultText1"), withFour) << "column " << col;
        SetField("Row5Field" + c, "0");
    }
}

TEST_F(ValueCalculatorScene, ClearAllRecalculatesOncePerChangedField) {
    ValueCalculatorPanel* panel = StartValue();
    SetField("Row1Field1", "5");
    SetField("Row3Field2", "12");
    SetField("Row12Field5", "1");
    int before = panel->recalculationCount();
    ClickObject("ClearAllKey");
    // Three of the sixty fields held something other than "0"; fields already at "0" cause no
    // recalculation.
    EXPECT_EQ(panel->recalculationCount() - before, 3);
    EXPECT_EQ(Text("ResultText1"), "Total: 0");
    for (engine::TMP_InputField* f : panel->allFields()) EXPECT_EQ(f->text(), "0") << f->name();
    before = panel->recalculationCount();
    ClickObject("ClearAllKey");
    // With everything at "0" a second clear changes no text, so the count stands still.
    EXPECT_EQ(panel->recalculationCount(), before);
}

TEST_F(ValueCalculatorScene, SelectingAnotherFieldMovesTheHighlight) {
    StartValue();
    // Row1Field3 is never selected in this test, so its colours serve as the reference for what a
    // field must return to.
    const Color plainImage = ImageColour("Row1Field3"), plainAccent = AccentColour("Row1Field3");
    ClickObject("Row1Field2");
    EXPECT_EQ(ImageColour("Row1Field2"), FieldHighlight::SelectedImage);
    EXPECT_EQ(AccentColour("Row1Field2"), FieldHighlight::SelectedAccent);
    // Deselecting must restore both colours of the field left behind, not just paint the new one.
    EXPECT_EQ(ImageColour("Row1Field1"), plainImage);
    EXPECT_EQ(AccentColour("Row1Field1"), plainAccent);
    ClickObject("Row2Field5");
    EXPECT_EQ(ImageColour("Row1Field2"), plainImage);
    EXPECT_EQ(AccentColour("Row1Field2"), plainAccent);
    EXPECT_EQ(ImageColour("Row2Field5"), FieldHighlight::SelectedImage);
}

// Selection and focus are pulled apart on purpose: the click leaves both on Row2Field2,
// SelectField moves the selection to Row1Field5, and SelectFocusedField brings it back to where
// the keyboard is.
TEST_F(ValueCalculatorScene, SelectFocusedFieldTakesTheFieldWithTheKeyboard) {
    ValueCalculatorPanel* panel = StartValue();
    ClickObject("Row2Field2");
    panel->SelectField(Field("Row1Field5"));
    panel->SelectFocusedField();
    EXPECT_EQ(panel->selectedField(), Field("Row2Field2"));
    panel->EndFieldEditing(Field("Row2Field2"));
    // The change of focus is checked after a frame, here and after FocusField below.
    Frame();
    EXPECT_FALSE(Field("Row2Field2")->isFocused());
    panel->FocusField(Field("Row1Field5"));
    Frame();
    EXPECT_TRUE(Field("Row1Field5")->isFocused());
    // FocusField moves the selection along with the keyboard.
    EXPECT_EQ(panel->selectedField(), Field("Row1Field5"));
}

TEST_F(ValueCalculatorScene, ADestroyedSelectedFieldMeansNoSelection) {
    ValueCalculatorPanel* panel = StartValue();
    panel->SelectField(Field("Row2Field1"));
    SetField("Row2Field1", "4");
    engine::Object::Destroy(Object("Row2Field1"));
    // Destroy needs a frame to take effect before the selection is read.
    Frame();
    EXPECT_EQ(panel->selectedField(), nullptr);
    // 4 × 3 from the destroyed field is still on display, since losing a field does not trigger a
    // recalculation.
    EXPECT_EQ(Text("ResultText1"), "Total: 12");  // until the next recalculation
    int before = panel->recalculationCount();
    // Keypad, physical key and direct calls are all tried: without a selected field each must
    // return without editing or recalculating.
    ClickObject("DigitKey1");
    PressTogether({KeyCode::Alpha2});
    panel->AppendText("3");
    panel->RemoveLastChar();
    EXPECT_EQ(panel->recalculationCount(), before);
    ClickObject("ClearAllKey");  // the other fields are all "0": nothing changes
    EXPECT_EQ(panel->recalculationCount(), before);
    // An edit elsewhere forces the recalculation, which must step over the destroyed field: 1 × 1
    // remains.
    SetField("Row1Field1", "1");
    EXPECT_EQ(Text("ResultText1"), "Total: 1");  // the gone field counts no more
}

TEST_F(ValueCalculatorScene, ToggleSwitchesTheRaisedTotalsAndTheRowsArea) {
    StartValue();
    auto rect = [](const char* name) { return static_cast<engine::RectTransform*>(Object(name)->transform()); };
    engine::RectTransform* moved = rect("MovedObject");
    engine::RectTransform* stretched = rect("StretchedObject");
    ClickObject("ExpandToggle");
    // Find sees active objects only, so a false result means that the object is hidden.
    EXPECT_FALSE(engine::GameObject::Find("CollapsibleObject1"));
    EXPECT_TRUE(moved->anchoredPosition().Equals({0, 0}));
    // Collapsing lowers both rects by 100: the moved one from y 100 to 0, the lower edge of the
    // stretched one from 160 to 60. The second click must restore the exact values, not shift them
    // further.
    EXPECT_TRUE(stretched->offsetMin().Equals({0, 60}));
    EXPECT_EQ(Text("ToggleCaption"), CalculatorTexts::ExpandCaption);
    ClickObject("ExpandToggle");
    EXPECT_TRUE(engine::GameObject::Find("CollapsibleObject1"));
    EXPECT_TRUE(moved->anchoredPosition().Equals({0, 100}));
    EXPECT_TRUE(stretched->offsetMin().Equals({0, 160}));
    EXPECT_EQ(Text("ToggleCaption"), CalculatorTexts::CollapseCaption);
}

TEST_F(ValueCalculatorScene, ToggleSkipsMissingObjectsAndIgnoresOtherCaptions) {
    ValueCalculatorPanel* panel = StartValue();
    engine::GameObject* gone = engine::GameObject::New("Gone");
    // The dead entry goes in at the front, so a loop that stopped at it would leave
    // CollapsibleObject1 visible.
    panel->collapsibleObjects.insert(panel->collapsibleObjects.begin(), gone);
    engine::Object::DestroyImmediate(gone);
    panel->movedObject = nullptr;
    panel->ToggleExpanded();
    EXPECT_FALSE(engine::GameObject::Find("CollapsibleObject1"));
    EXPECT_EQ(Text("ToggleCaption"), CalculatorTexts::ExpandCaption);

    // The caption tells the panel which way to switch. A text that is neither of the two known
    // captions matches no direction, so the objects stay hidden and the text is kept.
    panel->toggleCaption->SetText("Something else");
    panel->ToggleExpanded();
    EXPECT_FALSE(engine::GameObject::Find("CollapsibleObject1"));
    EXPECT_EQ(panel->toggleCaption->text(), "Something else");
}

TEST_F(ValueCalculatorScene, SuffixesFollowTheVisibleEndOfTheirTexts) {
    BuildValueCalculatorPanel(MakePage(1280, 720));
    // The panel is built but not yet started here, so the fitter is in place when the first frame
    // prepares the texts.
    auto* fitter = Object("ResultText2")->AddComponent<engine::ContentSizeFitter>();
    Frame();
    EXPECT_FALSE(fitter->enabled());

    auto suffixX = [](const char* text) {
        return Object(text)->transform()->Find(CalculatorTexts::SuffixName)->localPosition().x;
    };
    auto textEnd = [](const char* text) {
        auto* t = Object(text)->GetComponent<engine::TMP_Text>();
        // Measured from a rebuilt mesh in the text's local space, the space in which the suffix's
        // localPosition is given.
        t->ForceMeshUpdate();
        return t->textBounds().max().x;
    };
    float zeroEnd = suffixX("ResultText1");
    EXPECT_FLOAT_EQ(zeroEnd, textEnd("ResultText1") + 8);
    SetField("Row12Field5", "99999");  // the longest total there is
    // The total line is updated by the edit itself, but the suffix follows in the next frame.
    Frame();
    // 99999 × 1,000,000, the weight of the last cell.
    EXPECT_EQ(Text("ResultText1"), "Total: 99,999,000,000");
    EXPECT_FLOAT_EQ(suffixX("ResultText1"), textEnd("ResultText1") + 8);
    // Guards against both ends being measured from a stale mesh: the long total must really have
    // pushed the suffix along.
    EXPECT_GT(suffixX("ResultText1"), zeroEnd + 50);
    auto* suffix = static_cast<engine::RectTransform*>(Object("ResultText1")->transform()->Find("Suffix"));
    EXPECT_TRUE(suffix->pivot().Equals({0, 0.5f}));
    EXPECT_EQ(suffix->localPosition().y, 0);
}

} // namespace
} // namespace mireholt
