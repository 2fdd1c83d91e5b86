/*
 * Plays scripted mouse, touch, wheel and keyboard input against the widget gallery and checks
 * which widget events fire, how often and in what order. SetUp builds the gallery and hooks
 * listeners that append a line of text to log, so a whole interaction becomes a list of strings.
 * Each entry of kCases supplies a script, the expected list and optionally a closing check; the
 * single parameterised test runs the script, compares the log and then calls the check. Input is
 * queued and takes effect when a frame runs, so the placement of frames within a script is part of
 * what is being tested.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Gallery.h"
#include "UiFixture.h"
#include "engine/ui/GUIUtility.h"

namespace engine {
namespace {

// Subtracting a distance measured from the top of the picture gives the bottom-left based y that
// input events use.
constexpr float kHeight = 480;
// Centres of the gallery's widgets, in screen pixels (bottom-left origin).
const Vector2 kPlay{90, kHeight - 72};
const Vector2 kLocked{240, kHeight - 72};
const Vector2 kToggleA{90, kHeight - 112};
const Vector2 kToggleB{240, kHeight - 112};
const Vector2 kSliderMiddle{165, kHeight - 150};
const Vector2 kSliderHandle{111, kHeight - 150};
const Vector2 kSliderEnd{320, kHeight - 150};
const Vector2 kField{165, kHeight - 193};
const Vector2 kDropdown{120, kHeight - 241};
// This row is there only while the dropdown is open, so click kDropdown first.
const Vector2 kDropdownHard{80, kHeight - 326};
const Vector2 kRows{480, kHeight - 200};
const Vector2 kScrollHandle{613, kHeight - 100};
const Vector2 kFaded{100, kHeight - 420};
// No widget reacts here, which makes it the place to press or release away from everything.
const Vector2 kBackdrop{630, kHeight - 470};

// Stream formatting drops trailing zeros, so values log as "0.5" and "1" where std::to_string
// would give "0.500000".
std::string Str(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Case holds functions that take the test class, and the test class takes Case as its parameter,
// so one of the two has to be declared first.
class ScriptedInputTest;

struct Case {
    const char* name;
    std::function<void(ScriptedInputTest&)> script;
    // The events in order; none at all when empty, unless `anyEvents` leaves them to `check`.
    std::vector<std::string> expected;
    // Runs after the script and the log comparison. It may run further frames, as the log has been
    // compared by then.
    std::function<void(ScriptedInputTest&)> check = nullptr;
    bool anyEvents = false;
};

// Found by GoogleTest through the argument's namespace, so failures show the case name in place of
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ScriptedInputTest : public UiFixture, public testing::WithParamInterface<Case> {
public:
    void SetUp() override {
        UiFixture::SetUp();
        g.Build();
        // Listeners go on after Build, as the widgets do not exist earlier. They write to the one
        // shared log, which is what makes the order between different widgets visible.
        g.button->onClick().AddListener([this] { log.push_back("Play.click"); });
        g.disabledButton->onClick().AddListener([this] { log.push_back("Locked.click"); });
        g.fadedButton->onClick().AddListener([this] { log.push_back("Faded.click"); });
        g.toggleA->onValueChanged().AddListener([this](bool v) { log.push_back(std::string("ToggleA=") + (v ? "on" : "off")); });
        g.toggleB->onValueChanged().AddListener([this](bool v) { log.push_back(std::string("ToggleB=") + (v ? "on" : "off")); });
        g.slider->onValueChanged().AddListener([this](float v) { log.push_back("Volume=" + Str(v)); });
        g.field->onSelect().AddListener([this](const std::string& t) { log.push_back("Name.select:" + t); });
        g.field->onValueChanged().AddListener([this](const std::string& t) { log.push_back("Name.change:" + t); });
        g.field->onSubmit().AddListener([this](const std::string& t) { log.push_back("Name.submit:" + t); });
        g.field->onEndEdit().AddListener([this](const std::string& t) { log.push_back("Name.end:" + t); });
        g.field->onDeselect().AddListener([this](const std::string& t) { log.push_back("Name.deselect:" + t); });
        g.dropdown->onValueChanged().AddListener([this](int v) { log.push_back("Mode=" + std::to_string(v)); });
        Frame(2);
    }

    // Scripts are lambdas outside the class and can reach only its public names, so the input
    // helpers are offered again here, as wrappers or by the using declarations.
    void ClickAt(Vector2 p, int button = 0) { Click(p.x, p.y, button); }
    void DragFrom(Vector2 a, Vector2 b, int steps = 8) { Drag(a, b, steps); }
    // Lets scrolled content come to rest before its position is read.
    void Settle() { Frame(20); }
    using UiFixture::Chord;
    using UiFixture::Frame;
    using UiFixture::Key;
    using UiFixture::Queue;
    using UiFixture::Scroll;
    using UiFixture::Type;

    Gallery g;
    std::vector<std::string> log;
};

TEST_P(ScriptedInputTest, FiresEachEventOnceInOrder) {
    const Case& c = GetParam();
    c.script(*this);
    if (!c.anyEvents) {
        // Comparing the whole list catches a missing, an extra, a repeated and a misplaced event
        // alike.
        EXPECT_EQ(log, c.expected);
    }
    if (c.check) c.check(*this);
}

using T = ScriptedInputTest;
// Fields go in the order name, script, expected events, check, anyEvents, so a case that needs
// only the last one has to spell out nullptr for the check.
const Case kCases[] = {
    {"ClickPlay", [](T& t) { t.ClickAt(kPlay); }, {"Play.click"}},
    {"PressOnPlayReleaseBesideIt",
     [](T& t) {
         t.Queue(InputEvent::MouseMove(kPlay));
         t.Queue(InputEvent::MouseButtonDown(0));
         // The frame makes the press land on Play before the pointer moves on; with everything
         // queued together the case would test something else.
         t.Frame();
         t.Queue(InputEvent::MouseMove(kLocked));
         t.Frame();
         t.Queue(InputEvent::MouseButtonUp(0));
         t.Frame();
     },
     {}},
    {"PressBesideReleaseOnPlay",
     [](T& t) {
         t.Queue(InputEvent::MouseMove(kBackdrop));
         t.Queue(InputEvent::MouseButtonDown(0));
         t.Frame();
         t.Queue(InputEvent::MouseMove(kPlay));
         t.Frame();
         t.Queue(InputEvent::MouseButtonUp(0));
         t.Frame();
     },
     {}},
    {"PressAndReleaseInOneFrame",
     [](T& t) {
         // By the end of the frame the button is up again, so the click can only be noticed from
         // the events themselves and not from the final button state.
         t.Queue(InputEvent::MouseMove(kPlay));
         t.Queue(InputEvent::MouseButtonDown(0));
         t.Queue(InputEvent::MouseButtonUp(0));
         t.Frame();
     },
     {"Play.click"}},
    {"RightClickDoesNotClick", [](T& t) { t.ClickAt(kPlay, 1); }, {}},
    {"NonInteractableButtonDoesNotClick", [](T& t) { t.ClickAt(kLocked); }, {}},
    {"NothingThroughABlockingGroup", [](T& t) { t.ClickAt(kFaded); }, {}},
    {"EnterClicksTheSelectedButton",
     [](T& t) {
         t.ClickAt(kPlay);
         // The mouse click left Play selected, so Return presses it again and the log holds two
         // clicks.
         t.Key(KeyCode::Return);
     },
     {"Play.click", "Play.click"}},
    {"ATapClicksLikeTheMouse",
     [](T& t) {
         InputSystem::SetDevicesPresent(true, true, true);
         t.Queue(InputEvent::TouchBegan(7, kPlay));
         t.Frame();
         // The end carries the same finger id, 7, as the beginning, which ties the two into one
         // tap.
         t.Queue(InputEvent::TouchEnded(7, kPlay));
         t.Frame();
     },
     {"Play.click"}},
    {"ToggleInAGroupSwitchesTheOtherOffFirst", [](T& t) { t.ClickAt(kToggleB); }, {"ToggleA=off", "ToggleB=on"},
     [](T& t) {
         EXPECT_FALSE(t.g.toggleA->isOn());
         EXPECT_TRUE(t.g.toggleB->isOn());
     }},
    {"TheGroupsOnlyToggleStaysOn", [](T& t) { t.ClickAt(kToggleA); }, {}, [](T& t) { EXPECT_TRUE(t.g.toggleA->isOn()); }},
    {"ToggleWithSwitchOffAllowed",
     [](T& t) {
         // Toggle A starts on. With its group now willing to have none on, the first click turns
         // it off and the second on again.
         t.g.group->SetAllowSwitchOff(true);
         t.ClickAt(kToggleA);
         t.ClickAt(kToggleA);
     },
     {"ToggleA=off", "ToggleA=on"}},
    {"SliderTrackPressSetsTheValue", [](T& t) { t.ClickAt(kSliderMiddle); }, {"Volume=0.5"}},
    {"SliderDragToTheEnd", [](T& t) { t.DragFrom(kSliderHandle, kSliderEnd, 4); }, {},
     [](T& t) {
         // Guards the back() below. The number of steps the slider reports is left open, so the
         // case only asks that the last value is 1 and that no value is reported twice in a row.
         ASSERT_FALSE(t.log.empty());
         EXPECT_EQ(t.log.back(), "Volume=1");
         for (size_t i = 1; i < t.log.size(); ++i) EXPECT_NE(t.log[i], t.log[i - 1]);
         EXPECT_FLOAT_EQ(t.g.slider->value(), 1);
     },
     true},
    {"TypeAndSubmit",
     [](T& t) {
         t.ClickAt(kField);
         t.Type("ab");
         t.Key(KeyCode::Return);
     },
     // Typed in one frame, "ab" is one edit.
     {"Name.select:", "Name.change:ab", "Name.submit:ab", "Name.end:ab", "Name.deselect:ab"},
     [](T& t) { EXPECT_FALSE(t.g.field->isFocused()); }},
    {"FocusLeavesOnAClickElsewhere",
     [](T& t) {
         t.ClickAt(kField);
         t.Type("x");
         t.ClickAt(kBackdrop);
     },
     {"Name.select:", "Name.change:x", "Name.end:x", "Name.deselect:x"}},
    {"EscapeRestoresTheText",
     [](T& t) {
         // Sets the starting text without adding a line to the log.
         t.g.field->SetTextWithoutNotify("keep");
         t.ClickAt(kField);
         // Focusing selects the whole text, so this one letter replaces "keep". Escape then brings
         // the old text back with a change event of its own and ends the edit without a submit.
         t.Type("z");
         t.Key(KeyCode::Escape);
     },
     {"Name.select:keep", "Name.change:z", "Name.change:keep", "Name.end:keep", "Name.deselect:keep"}},
    {"EditingKeys",
     [](T& t) {
         t.g.field->SetTextWithoutNotify("abc");
         t.ClickAt(kField);
         // Drops the selection, so Backspace removes only "c". Home and Delete then take "a", and
         // the right arrow steps past "b" so that "Z" lands behind it.
         t.Key(KeyCode::End);
         t.Key(KeyCode::Backspace);
         t.Key(KeyCode::Home);
         t.Key(KeyCode::Delete);
         t.Key(KeyCode::RightArrow);
         t.Type("Z");
     },
     {"Name.select:abc", "Name.change:ab", "Name.change:b", "Name.change:bZ"}},
    {"AHeldEditingKeyRepeatsAfterAPauseUntilReleased",
     [](T& t) {
         t.g.field->SetTextWithoutNotify("abcdefghijklmnopqrstuvwxyz");
         t.ClickAt(kField);
         t.Key(KeyCode::End);
         t.Queue(InputEvent::KeyDown(KeyCode::Backspace));
         t.Frame(20);  // a third of a second: the press alone
         EXPECT_EQ(t.g.field->text().size(), 25u);
         t.Frame(40);  // a second in all: half a second of repeats, 30 a second
         const size_t held = t.g.field->text().size();
         // Half a second at 30 a second is 15 repeats. One either way is allowed, so between 9 and
         // 11 letters may remain of the 25.
         EXPECT_GE(held, 25u - 16u);
         EXPECT_LE(held, 25u - 14u);
         t.Queue(InputEvent::KeyUp(KeyCode::Backspace));
         t.Frame(40);
         EXPECT_EQ(t.g.field->text().size(), held) << "nothing more once released";
         t.Key(KeyCode::LeftArrow);
         t.Type("!");
         // Has to hold before the text is indexed. With the caret one step left of the end, the
         // new character takes index held - 1 and the old last letter moves behind it.
         ASSERT_EQ(t.g.field->text().size(), held + 1);
         EXPECT_EQ(t.g.field->text()[held - 1], '!') << "a tap moves one step";
     },
     {},
     nullptr,
     true},
    {"CopyAndPasteThroughTheClipboard",
     [](T& t) {
         t.g.field->SetTextWithoutNotify("hey");
         t.ClickAt(kField);
         // The click selected "hey", so this copies all of it. End moves the caret behind the
         // text, so the paste appends instead of replacing; the cut then empties the field and
         // leaves "heyhey" on the clipboard.
         t.Chord(KeyCode::LeftControl, KeyCode::C);
         t.Key(KeyCode::End);
         t.Chord(KeyCode::LeftControl, KeyCode::V);
         t.Chord(KeyCode::LeftControl, KeyCode::A);
         t.Chord(KeyCode::LeftControl, KeyCode::X);
     },
     {"Name.select:hey", "Name.change:heyhey", "Name.change:"},
     [](T&) { EXPECT_EQ(GUIUtility::systemCopyBuffer(), "heyhey"); }},
    {"IntegerFieldWithALimit",
     [](T& t) {
         t.g.field->SetContentType(TMP_InputField::ContentType::IntegerNumber);
         t.g.field->SetCharacterLimit(4);
         t.ClickAt(kField);
         // The "a" is refused as no digit and does not count towards the limit. "-123" makes four
         // characters, so everything after it is dropped.
         t.Type("-12a34x5");
     },
     {"Name.select:", "Name.change:-123"}},
    {"PickFromTheDropdown",
     [](T& t) {
         t.ClickAt(kDropdown);
         EXPECT_TRUE(t.g.dropdown->IsExpanded());
         t.ClickAt(kDropdownHard);
     },
     {"Mode=2"},
     [](T& t) {
         // Gives the closed list a frame to disappear before it is looked up by name.
         t.Frame();
         EXPECT_FALSE(t.g.dropdown->IsExpanded());
         EXPECT_FALSE(GameObject::Find("Dropdown List"));
         EXPECT_EQ(*t.g.dropdown->DisplayText(), "Hard");
     }},
    {"TheDropdownClosesOnAClickOutside",
     [](T& t) {
         t.ClickAt(kDropdown);
         t.ClickAt(kPlay);  // the blocker takes it: the button behind does not click
     },
     {},
     [](T& t) {
         t.Frame();
         EXPECT_FALSE(t.g.dropdown->IsExpanded());
         // The gallery's starting choice is still in place: closing this way picks nothing.
         EXPECT_EQ(t.g.dropdown->value(), 1);
     }},
    {"TheWheelScrollsTheRows",
     [](T& t) {
         // The wheel acts on what lies under the pointer, so the move has to be queued first.
         t.Queue(InputEvent::MouseMove(kRows));
         t.Scroll(-6);
         t.Settle();
     },
     {},
     [](T& t) {
         // Six notches of six units at a sensitivity of five.
         EXPECT_FLOAT_EQ(t.g.scrollContent->anchoredPosition().y, 180);
         EXPECT_LT(t.g.scroll->verticalNormalizedPosition(), 1);
         EXPECT_NEAR(t.g.scrollbar->value(), t.g.scroll->verticalNormalizedPosition(), 1e-5);
     }},
    {"DraggingTheRowsPullsThemAndTheySpringBack",
     [](T& t) {
         // Five steps up by 100 must carry the content along by more than 90.
         t.DragFrom(kRows, kRows + Vector2(0, 100), 5);
         EXPECT_GT(t.g.scrollContent->anchoredPosition().y, 90);
         t.Settle();
         // Pulls down by more than the content was scrolled up, which takes it past its top edge.
         // The 120 frames then give it time to spring back.
         t.DragFrom(kRows, kRows - Vector2(0, 150), 5);
         t.Frame(120);
     },
     {},
     [](T& t) {
         // Pulled past the top, the content came back to it.
         EXPECT_NEAR(t.g.scrollContent->anchoredPosition().y, 0, 0.5);
         EXPECT_FLOAT_EQ(t.g.scroll->verticalNormalizedPosition(), 1);
     }},
    {"TheScrollBarMovesTheRows",
     [](T& t) { t.DragFrom(kScrollHandle, kScrollHandle - Vector2(0, 300), 6); },
     {},
     [](T& t) {
         t.Settle();
         EXPECT_NEAR(t.g.scroll->verticalNormalizedPosition(), 0, 1e-4);
         // The rows are 416 high in a view of 200, so the bottom is reached at 216.
         EXPECT_NEAR(t.g.scrollContent->anchoredPosition().y, 416 - 200, 0.01);
     }},
    {"ADisabledScrollBarPassesTheDragToTheScrollView",
     [](T& t) {
         t.g.scrollbar->SetEnabled(false);
         t.DragFrom(kScrollHandle, kScrollHandle - Vector2(0, 300), 6);
     },
     {},
     [](T& t) {
         // Pulled down past the top by the view itself, where the bar would have scrolled it up.
         EXPECT_LT(t.g.scrollContent->anchoredPosition().y, -10);
         t.Frame(120);
         EXPECT_NEAR(t.g.scrollContent->anchoredPosition().y, 0, 0.5);
     }},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits, and a single case can then be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Gallery, ScriptedInputTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace
} // namespace engine
