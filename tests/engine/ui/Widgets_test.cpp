/*
 * Runs the interactive widgets, such as buttons, fields, sliders and masks, in a headless player
 * and checks their values, events, focus, picking and pixels. Most tests build widgets on one root
 * canvas, step a frame so that they are laid out and drawn, queue input, step again, and compare a
 * log of callbacks or a screen capture. That first frame matters, because a graphic takes clicks
 * only after it has been drawn. Small components defined between the tests act as probes that
 * count updates, watch focus or reselect from a handler. Positions are pixels from the bottom
 * left, so a box at (0, 0) and a click at (50, 20) use the same coordinates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Instantiate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIUtility.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_Dropdown.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TextEditor.h"
#include "engine/ui/UIStructure.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

class WidgetsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas_ = static_cast<RectTransform*>(MakeCanvas()->transform());
        Frame();
    }
    // The position is that of the lower-left corner within the parent's lower-left corner, and the
    // object gets its Image here. Buttons and fields build on it because they need a graphic to be
    // seen and hit.
    Image* Panel(const std::string& name, Transform* parent, float x, float y, float w, float h, Color c = Color::white()) {
        auto* img = Box(name, parent, x, y, w, h)->gameObject()->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
    // The button is 100 by 40, so at (0, 0) its middle is (50, 20), the point that most of the
    // clicks below use.
    Button* MakeButton(const std::string& name, float x, float y) {
        Image* img = Panel(name, canvas_, x, y, 100, 40);
        return img->gameObject()->AddComponent<Button>();
    }
    // The field needs a separate text component to show its contents. It lives on a child of the
    // same 200 by 30 size and is handed over with SetTextComponent.
    TMP_InputField* MakeField(const std::string& name, float x, float y) {
        Image* img = Panel(name, canvas_, x, y, 200, 30);
        auto* f = img->gameObject()->AddComponent<TMP_InputField>();
        auto* t = Box(name + "Text", img->transform(), 0, 0, 200, 30)->gameObject()->AddComponent<TMP_Text>();
        t->SetFontSize(14);
        f->SetTextComponent(t);
        return f;
    }
    RectTransform* canvas_ = nullptr;
};

// Plays a list of setter calls and compares the callbacks of each one. A setter reports when the
// stored value really changes, and the WithoutNotify forms change it silently.
TEST_F(WidgetsTest, SettersNotifyOnceAndOnlyOnAChange) {
    std::vector<std::string> log;
    auto* toggle = Box("Toggle", canvas_, 0, 0, 10, 10)->gameObject()->AddComponent<Toggle>();
    toggle->onValueChanged().AddListener([&](bool v) { log.push_back(v ? "toggle on" : "toggle off"); });
    auto* slider = Box("Slider", canvas_, 0, 0, 10, 10)->gameObject()->AddComponent<Slider>();
    slider->onValueChanged().AddListener([&](float v) { log.push_back("slider " + std::to_string(v)); });
    auto* bar = Box("Bar", canvas_, 0, 0, 10, 10)->gameObject()->AddComponent<Scrollbar>();
    bar->onValueChanged().AddListener([&](float v) { log.push_back("bar " + std::to_string(v)); });
    auto* dropdown = Box("Dropdown", canvas_, 0, 0, 10, 10)->gameObject()->AddComponent<TMP_Dropdown>();
    // Three options make 2 the highest index, which is what the later SetValue(10) is clamped to.
    // They are added before the listener, so the log starts with the steps.
    dropdown->AddOptions({"a", "b", "c"});
    dropdown->onValueChanged().AddListener([&](int v) { log.push_back("dropdown " + std::to_string(v)); });
    auto* field = MakeField("Field", 0, 0);
    field->onValueChanged().AddListener([&](const std::string& t) { log.push_back("field " + t); });

    struct Step {
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // The steps share the widgets, so their order matters: each starts from the value left by the
    // one before. SetValue(7) on the slider is clamped to 1 and reported as 1, and SetValue(9)
    // then clamps to the same 1 and stays silent. std::to_string writes six decimals, hence
    // "0.500000".
    const Step steps[] = {
        {[&] { toggle->SetIsOn(true); }, {"toggle on"}},
        {[&] { toggle->SetIsOn(true); }, {}},
        {[&] { toggle->SetIsOnWithoutNotify(false); }, {}},
        {[&] { slider->SetValue(0.5f); }, {"slider 0.500000"}},
        {[&] { slider->SetValue(0.5f); }, {}},
        {[&] { slider->SetValue(7); }, {"slider 1.000000"}},
        {[&] { slider->SetValue(9); }, {}},  // clamped to the same value
        {[&] { slider->SetValueWithoutNotify(0.25f); }, {}},
        {[&] { bar->SetValue(0.75f); }, {"bar 0.750000"}},
        {[&] { bar->SetValueWithoutNotify(0.1f); }, {}},
        {[&] { dropdown->SetValue(2); }, {"dropdown 2"}},
        {[&] { dropdown->SetValue(2); }, {}},
        {[&] { dropdown->SetValue(10); }, {}},  // clamped to 2, no change
        {[&] { dropdown->SetValueWithoutNotify(0); }, {}},
        {[&] { field->SetText("abc"); }, {"field abc"}},
        {[&] { field->SetText("abc"); }, {}},
        {[&] { field->SetTextWithoutNotify("xyz"); }, {}},
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(i++);
        log.clear();
        s.act();
        EXPECT_EQ(log, s.expected);
    }
    // The silent setters ran last on these widgets, so these values show that they did store what
    // they were given.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(field->text(), "xyz");
}

// Setting the text inside its own change callback runs the callback again, nested in the first
// call. For "1234567" the outer call trims to "12345", the inner call logs its "in" and "out", and
// then the outer one finishes. The outer argument must still read "1234567" after the field's text
// has changed under it.
TEST_F(WidgetsTest, AHandlerMaySetTheValueAgain) {
    auto* field = MakeField("Field", 0, 0);
    std::vector<std::string> log;
    field->onValueChanged().AddListener([&](const std::string& t) {
        log.push_back("in " + t);
        if (t.size() > 5) field->SetText(t.substr(0, 5));
        log.push_back("out " + t);
    });
    field->SetText("1234567");
    EXPECT_EQ(field->text(), "12345");
    EXPECT_EQ(log, (std::vector<std::string>{"in 1234567", "in 12345", "out 12345", "out 1234567"}));
    EXPECT_EQ(field->textComponent()->text(), "12345");
}

// An empty component that gives persistent listeners an object to point at.
class Target : public MonoBehaviour {};

// Persistent listeners carry a target, a method name and an optional argument that can be read
// back, and they run before the runtime ones whatever the order of adding. Here "runtime 1" is
// added first and still runs fourth.
TEST_F(WidgetsTest, PersistentListenersRunFirstAndSurviveRemoveAll) {
    Button* button = MakeButton("Save", 0, 0);
    auto* target = GameObject::New("Menu")->AddComponent<Target>();
    std::vector<std::string> log;
    auto& click = button->onClick();
    ListenerId first = click.AddListener([&] { log.push_back("runtime 1"); });
    click.AddPersistentListener(target, "SelectTab", [&](Object*) { log.push_back("SelectTab 3"); }, 3);
    click.AddPersistentListener(target, "Show", [&](Object*) { log.push_back("Show object"); }, RefBase(target->gameObject()));
    click.AddPersistentListener(target, "Close", [&](Object*) { log.push_back("Close"); });
    click.AddListener([&] { log.push_back("runtime 2"); });
    // The button must be drawn once before a click can reach it.
    Frame();
    Click(50, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"SelectTab 3", "Show object", "Close", "runtime 1", "runtime 2"}));

    ASSERT_EQ(click.GetPersistentEventCount(), 3);
    EXPECT_EQ(click.GetPersistentTarget(0), target);
    EXPECT_EQ(click.GetPersistentMethodName(1), "Show");
    EXPECT_EQ(std::get<int>(click.GetPersistentArgument(0)), 3);
    EXPECT_EQ(std::get<RefBase>(click.GetPersistentArgument(1)).object(), target->gameObject());

    log.clear();
    // The id returned by AddListener removes just that one listener, and the order of the others
    // stays the same.
    click.RemoveListener(first);
    Click(50, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"SelectTab 3", "Show object", "Close", "runtime 2"}));

    log.clear();
    // RemoveAllListeners clears the runtime listeners and leaves the persistent ones in place.
    click.RemoveAllListeners();
    Click(50, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"SelectTab 3", "Show object", "Close"}));

    log.clear();
    // Replacing the whole event is what gets rid of the persistent listeners too. The event is
    // fetched from the button again afterwards instead of going on with the earlier reference.
    button->SetOnClick(Button::ButtonClickedEvent());
    button->onClick().AddListener([&] { log.push_back("only"); });
    Click(50, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"only"}));
    EXPECT_EQ(button->onClick().GetPersistentEventCount(), 0);
}

TEST_F(WidgetsTest, AListenerThatDestroysTheClickedRowDoesNotStopTheNext) {
    Button* row = MakeButton("Row1", 0, 0);
    // This reference tests false once its object has been destroyed, so it can be checked after
    // the raw row pointer is no longer usable.
    Ref<GameObject> rowObject(row->gameObject());
    int second = 0;
    row->onClick().AddListener([&] { Object::Destroy(rowObject.get()); });
    row->onClick().AddListener([&] {
        ++second;
        EXPECT_TRUE(rowObject);  // destruction waits for the end of the frame
    });
    Frame();
    Click(50, 20);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(rowObject);
    // The row is gone, so a click at the same place finds no button and the count stays at 1.
    Click(50, 20);
    EXPECT_EQ(second, 1);
}

// Counts its updates, which shows whether frames keep running to their end for other objects.
class Counter : public MonoBehaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(WidgetsTest, AThrowingListenerIsLoggedAndTheFrameGoesOn) {
    Button* button = MakeButton("Throws", 0, 0);
    int after = 0;
    button->onClick().AddListener([] { throw std::runtime_error("listener failed"); });
    button->onClick().AddListener([&] { ++after; });
    auto* counter = GameObject::New("Counter")->AddComponent<Counter>();
    Frame();
    LogCapture capture;
    // Click steps two frames, one for the press and one for the release, so two more updates are
    // expected even though a listener throws on the way.
    int before = counter->updates;
    Click(50, 20);
    EXPECT_EQ(capture.Count(LogType::Exception, "listener failed"), 1);
    EXPECT_EQ(after, 0);  // the rest of that invocation does not run
    EXPECT_EQ(counter->updates, before + 2);
}

// A button's tint lives in the canvas renderer and is multiplied with the image's colour when
// drawn. The image's own colour must stay as it was set, or repeated state changes would darken it
// further each time.
TEST_F(WidgetsTest, TheTintMultipliesTheGraphicsColourWithoutChangingIt) {
    Button* button = MakeButton("Tinted", 0, 0);
    auto* img = button->gameObject()->GetComponent<Image>();
    img->SetColor(Color(0.5f, 1, 1, 1));
    ColorBlock colors = button->colors();
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    colors.disabledColor = Color(1, 0, 0, 1);
    colors.fadeDuration = 0.05f;
    button->SetColors(colors);
    Frame();
    Queue(InputEvent::MouseMove({50, 20}));
    Queue(InputEvent::MouseButtonDown(0));
    // Ten frames give the 0.05 second fade time to finish, so the exact pressed tint can be
    // compared.
    Frame(10);
    EXPECT_TRUE(img->color() == Color(0.5f, 1, 1, 1));
    EXPECT_TRUE(img->canvasRenderer().GetColor() == Color(0.5f, 0.5f, 0.5f, 1));
    auto shot = player().backend().CaptureScreen();
    Color32 p = shot->GetPixel32(50, 20);
    // Red is 0.5 × 0.5 = 0.25, about 64 of 255. Green and blue are 1 × 0.5, about 128.
    EXPECT_NEAR(p.r, 64, 1);
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_NEAR(p.b, 128, 1);
    Queue(InputEvent::MouseButtonUp(0));
    // The release is still in the queue when the button is disabled, so the next frame handles it
    // on a button that is already off. The disabled tint (1, 0, 0) then leaves red at 0.5, about
    // 128, and green at 0.
    button->SetInteractable(false);
    Frame(10);
    EXPECT_TRUE(img->color() == Color(0.5f, 1, 1, 1));
    p = player().backend().CaptureScreen()->GetPixel32(50, 20);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_NEAR(p.g, 0, 1);
}

// Colours set before a button is first shown must apply at once, while a change on a button
// already on screen fades. A normal colour of 0.2 is 51 of 255 and one of 0.6 is 153.
TEST_F(WidgetsTest, ATintSetUpWithTheButtonShowsFromItsFirstFrameLaterOnesFade) {
    Queue(InputEvent::MouseMove({500, 400}));  // off the button: it stays in its normal state
    Frame();
    Button* button = MakeButton("Fresh", 0, 0);
    ColorBlock colors = button->colors();
    colors.normalColor = Color(0.2f, 0.2f, 0.2f, 1);
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    Frame();
    EXPECT_NEAR(player().backend().CaptureScreen()->GetPixel32(50, 20).r, 51, 1) << "no white first frame";
    colors.normalColor = Color(0.6f, 0.6f, 0.6f, 1);
    button->SetColors(colors);
    Frame();
    const int fading = player().backend().CaptureScreen()->GetPixel32(50, 20).r;
    // One frame into a 0.1 second fade the value must lie strictly between the two ends: it has
    // left 51 and has not yet reached 153.
    EXPECT_GT(fading, 52);
    EXPECT_LT(fading, 152) << "a change on a shown button fades";
    Frame(10);
    EXPECT_NEAR(player().backend().CaptureScreen()->GetPixel32(50, 20).r, 153, 1);
}

// An 8 × 8 sprite whose two-texel border is red and whose middle is a green and blue checker
// of single texels, with a 2-texel border on every side.
std::shared_ptr<Sprite> BorderedSprite() {
    auto texture = Texture2D::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Columns and rows 0, 1, 6 and 7 form the red border. In the 4 by 4 middle an odd x +
            // y is green and an even one blue, so neighbouring texels differ.
            const bool edge = x < 2 || x > 5 || y < 2 || y > 5;
            texture->SetPixel32(x, y, edge ? Color32(255, 0, 0, 255) : (x + y) % 2 ? Color32(0, 255, 0, 255) : Color32(0, 0, 255, 255));
        }
    // Point filtering keeps the texels unblended when scaled. The tests compare exact colours and
    // would fail on mixed ones.
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    return Sprite::Create(texture, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 100, Vector4(2, 2, 2, 2));
}

// Draws the same sprite at 40 by 40 in both ways. The 2-unit borders leave a middle of 36 units
// for 4 texels: sliced stretches each to 9 units, and tiled repeats them at their own size.
TEST_F(WidgetsTest, SlicedAndTiledImagesKeepTheirBordersAtTheirSize) {
    Image* sliced = Panel("Sliced", canvas_, 0, 0, 40, 40);
    sliced->SetSprite(BorderedSprite());
    sliced->SetType(Image::Type::Sliced);
    Image* tiled = Panel("Tiled", canvas_, 100, 0, 40, 40);
    tiled->SetSprite(BorderedSprite());
    tiled->SetType(Image::Type::Tiled);
    Frame();
    auto shot = player().backend().CaptureScreen();
    auto at = [&](int x, int y) { return shot->GetPixel32(x, y); };  // from the bottom left, as the boxes
    for (int x0 : {0, 100}) {
        SCOPED_TRACE(x0);
        EXPECT_EQ(at(x0 + 1, 20).r, 255) << "the left border";
        EXPECT_EQ(at(x0 + 38, 20).r, 255) << "the right border";
        EXPECT_EQ(at(x0 + 20, 38).r, 255) << "the top border";
        EXPECT_EQ(at(x0 + 20, 1).r, 255) << "the bottom border";
        // Red is zero here because the middle holds just green and blue, which shows that the
        // bottom border ends after two units.
        EXPECT_EQ(at(x0 + 20, 3).r, 0) << "only two units of it";
    }
    // Stretched, the middle's texels are 9 units wide; tiled, they repeat every unit.
    EXPECT_EQ(at(3, 3), at(10, 3));
    // Tiled texels are one unit wide, so neighbours differ and every second one matches. From 102
    // to 136 is 34 units, an even number, so the colours agree across several repeats.
    EXPECT_NE(at(102, 3), at(103, 3));
    EXPECT_EQ(at(102, 3), at(104, 3));
    EXPECT_EQ(at(102, 3), at(136, 3));
}

// Opposite borders must fit within the rect together. 5 + 4 = 9 is more than the 8 wide rect, so
// that border is dropped, as is a negative one, each with an error logged. 4 + 4 and 1 + 7 are
// exactly 8 and are kept.
TEST(SpriteTest, ABorderThatDoesNotFitIsDropped) {
    auto texture = Texture2D::Create(8, 8);
    LogCapture log;
    EXPECT_EQ(Sprite::Create(texture, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 100, Vector4(5, 0, 4, 0))->border(), Vector4());
    EXPECT_EQ(Sprite::Create(texture, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 100, Vector4(-1, 0, 0, 0))->border(), Vector4());
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_EQ(Sprite::Create(texture, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 100, Vector4(4, 1, 4, 7))->border(),
              Vector4(4, 1, 4, 7));
}

// Reads a field's focus from Update and activates it on a chosen frame.
class FocusProbe : public MonoBehaviour {
public:
    TMP_InputField* field = nullptr;
    // Frame counts are not negative, so -1 means that the probe just watches.
    long long activateOnFrame = -1;
    std::vector<std::string> seen;
    void Update() override {
        // The focus is noted before the activation below, so the entry for the activating frame
        // shows the state the frame began with.
        seen.push_back(std::to_string(Time::frameCount()) + (field->isFocused() ? " focused" : " not"));
        if (Time::frameCount() == activateOnFrame) field->ActivateInputField();
    }
};

// Activating a field from Update does not give it focus within that same Update; the next frame's
// Update is the first to see it.
TEST_F(WidgetsTest, AFieldIsFocusedFromTheFrameAfterActivation) {
    auto* field = MakeField("Field", 0, 0);
    std::vector<std::string> log;
    field->onSelect().AddListener([&](const std::string&) { log.push_back("select"); });
    auto* probe = GameObject::New("Probe")->AddComponent<FocusProbe>();
    probe->field = field;
    Frame();
    // The frame count is that of the last finished frame, so n is the first of the two frames
    // stepped next. With the single frame before them the probe has three entries, and the last
    // two are for n and n + 1.
    long long n = Time::frameCount() + 1;
    probe->activateOnFrame = n;
    Frame(2);
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_EQ(probe->seen[1], std::to_string(n) + " not");
    EXPECT_EQ(probe->seen[2], std::to_string(n + 1) + " focused");
    EXPECT_EQ(log, (std::vector<std::string>{"select"}));
    EXPECT_EQ(TMP_InputField::focusedField(), field);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), field->gameObject());
}

// Activating a second field takes the focus from the first. The first one's end-edit and deselect
// callbacks come before the second one's select callback.
TEST_F(WidgetsTest, OnlyOneFieldHasFocus) {
    auto* a = MakeField("FieldA", 0, 0);
    auto* b = MakeField("FieldB", 0, 100);
    std::vector<std::string> log;
    a->onEndEdit().AddListener([&](const std::string&) { log.push_back("A end"); });
    a->onDeselect().AddListener([&](const std::string&) { log.push_back("A deselect"); });
    b->onSelect().AddListener([&](const std::string&) { log.push_back("B select"); });
    Frame();
    a->ActivateInputField();
    Frame();
    ASSERT_TRUE(a->isFocused());
    b->ActivateInputField();
    Frame();
    EXPECT_FALSE(a->isFocused());
    EXPECT_TRUE(b->isFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"A end", "A deselect", "B select"}));
    // Focus and selection are separate. Deactivating drops the focus at once, without a frame, but
    // leaves the object selected; passing true clears the selection as well.
    b->DeactivateInputField();
    EXPECT_FALSE(TMP_InputField::focusedField());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), b->gameObject());  // still selected
    b->DeactivateInputField(true);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

TEST_F(WidgetsTest, ALongLineScrollsToKeepTheCaretInView) {
    auto* field = MakeField("Query", 0, 0);
    auto* text = field->textComponent();
    // Without this the text would wrap onto more lines instead of growing past the field's right
    // edge, and there would be nothing to scroll sideways.
    text->SetEnableWordWrapping(false);
    auto* trt = text->rectTransform();
    auto* view = static_cast<RectTransform*>(field->transform());
    Vector2 before = trt->anchoredPosition();
    Frame();
    field->ActivateInputField();
    Frame();
    Type("a rather long search for something that does not fit");
    // The caret is given in the text's local space, and the text itself moves when it scrolls. The
    // position goes through world space into the field's space so it can be compared with the
    // visible rect.
    auto caretX = [&] {
        return view->InverseTransformPoint(trt->TransformPoint(Vector3(text->CaretAt(field->caretPosition()).x, 0, 0))).x;
    };
    EXPECT_LE(caretX(), view->rect().xMax());
    // The caret should sit near the right edge, not just somewhere inside, so the text scrolls no
    // further than it needs to.
    EXPECT_GT(caretX(), view->rect().xMax() - 10);
    EXPECT_LT(trt->anchoredPosition().x, before.x);
    Key(KeyCode::Home);
    EXPECT_GE(caretX(), view->rect().xMin() - 0.01f);
    EXPECT_FLOAT_EQ(trt->anchoredPosition().x, before.x);
    // Scrolls to the end once more, so that the check after deactivation sees the text really move
    // back rather than find it still at the start.
    Key(KeyCode::End);
    field->DeactivateInputField();
    EXPECT_FLOAT_EQ(trt->anchoredPosition().x, before.x);  // the start shows again
}

// A frame's typing and a paste are one edit each, wherever the caret is: the work grows with the
// text, not with its square (a million characters once froze a frame for seconds).
TEST_F(WidgetsTest, ALongBurstOfTypingIsOneEdit) {
    auto* field = MakeField("Notes", 0, 0);
    int changes = 0;
    field->onValueChanged().AddListener([&](const std::string&) { ++changes; });
    Frame();
    field->ActivateInputField();
    Frame();
    const std::string burst(200'000, 'x');
    Type(burst);
    EXPECT_EQ(field->text(), burst);
    // One notification for 200,000 characters shows that the burst went in as a single edit, not
    // character by character.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field->caretPosition(), 200'000);

    // In the middle, over a selection, and pasted: still one edit each, in order.
    field->SetCaretPosition(100'000);
    // With the caret at 100,000 the anchor two further on selects two characters, and typing
    // replaces them. Three come in, so 200,001 characters remain and the caret stands at 100,003.
    field->SetSelectionAnchorPosition(100'002);
    Type("ab\u00e9");
    EXPECT_EQ(field->text(), std::string(100'000, 'x') + "ab\u00e9" + std::string(99'998, 'x'));
    EXPECT_EQ(field->caretPosition(), 100'003);
    GUIUtility::SetSystemCopyBuffer(std::string(150'000, 'y'));
    Chord(KeyCode::LeftControl, KeyCode::V);
    // The caret counts characters while the string's size counts bytes. The accented letter takes
    // two bytes in UTF-8, which adds the final 1 here and moves the start of the pasted part one
    // byte past the caret's number.
    EXPECT_EQ(field->text().size(), 200'001u + 150'000u + 1u);
    EXPECT_EQ(field->text().substr(100'003 + 1, 150'000), std::string(150'000, 'y'));
    EXPECT_EQ(changes, 3);

    // A limit still holds, and a field that takes nothing of a burst reports nothing.
    field->SetCharacterLimit(10);
    changes = 0;
    // Clearing the text is the first change and the burst, cut to ten characters, is the second.
    // "more" finds the field full, so the count stays at 2.
    field->SetText("");
    Type(burst);
    EXPECT_EQ(field->text(), std::string(10, 'x'));
    Type("more");
    EXPECT_EQ(changes, 2);
}

TEST_F(WidgetsTest, PointerOverUiRespectsClipping) {
    // A 200 x 100 view clips a 300 x 60 row that sticks out of its right side.
    Image* view = Panel("View", canvas_, 100, 100, 200, 100, Color(0.2f, 0.2f, 0.2f, 1));
    // The view must not be hit itself, or the point beside the row would count as being over the
    // UI.
    view->SetRaycastTarget(false);
    view->gameObject()->AddComponent<RectMask2D>();
    Panel("Row", view->transform(), 0, 20, 300, 60);
    Frame();
    struct Case {
        const char* where;
        Vector2 p;
        bool over;
    };
    // The row covers x from 100 to 400 and y from 120 to 180, and the view cuts it off at x = 300.
    // So (150, 150) hits it, (150, 110) is below it, and (350, 150) lies on the row but in the
    // clipped part.
    const Case cases[] = {
        {"over the visible part", {150, 150}, true},
        {"beside it", {150, 110}, false},
        {"under the clipped part", {350, 150}, false},
        {"outside everything", {600, 400}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        MoveTo(c.p.x, c.p.y);
        EXPECT_EQ(EventSystem::current()->IsPointerOverGameObject(), c.over);
        // Asks the raycasters directly with a pointer of its own. The answer must agree with the
        // one the event system keeps from the real mouse position.
        PointerEventData probe(EventSystem::current());
        probe.position = c.p;
        std::vector<RaycastResult> hits;
        EventSystem::current()->RaycastAll(probe, hits);
        EXPECT_EQ(!hits.empty(), c.over);
    }
}

TEST_F(WidgetsTest, TheTopmostCanvasTakesTheClickAndNewGraphicsWaitUntilDrawn) {
    Button* low = MakeButton("Low", 0, 0);
    GameObject* topObject = GameObject::NewWith<RectTransform>("Top");
    auto* top = topObject->AddComponent<Canvas>();
    // A higher sorting order puts this canvas in front of the first one, which has order 0.
    top->SetSortingOrder(5);
    topObject->AddComponent<GraphicRaycaster>();
    std::vector<std::string> log;
    low->onClick().AddListener([&] { log.push_back("low"); });
    Frame();
    // Made after the last frame was drawn: not yet hit.
    Image* cover = Panel("Cover", topObject->transform(), 0, 0, 100, 40);
    auto* coverButton = cover->gameObject()->AddComponent<Button>();
    coverButton->onClick().AddListener([&] { log.push_back("cover"); });
    // Press and release go into a single frame here, unlike in Click. With a second frame the
    // cover would already have been drawn by the time of the release.
    Queue(InputEvent::MouseMove({50, 20}));
    Queue(InputEvent::MouseButtonDown(0));
    Queue(InputEvent::MouseButtonUp(0));
    Frame();
    Click(50, 20);
    // Now the canvas lies behind the first one, so after a frame the same click goes to the lower
    // button again. The log reads low, cover, low.
    top->SetSortingOrder(-5);
    Frame();
    Click(50, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"low", "cover", "low"}));
}

// Tries to hand the selection on to another object while it is itself being selected.
class Reselector : public MonoBehaviour, public ISelectHandler {
public:
    GameObject* other = nullptr;
    void OnSelect(BaseEventData& e) override { e.eventSystem()->SetSelectedGameObject(other); }
};

// The nested selection is turned down with one logged error, and the object selected first stays
// selected. Without this two such handlers could keep passing the selection back and forth.
TEST_F(WidgetsTest, SelectingFromASelectHandlerIsRefused) {
    GameObject* a = GameObject::New("A");
    GameObject* b = GameObject::New("B");
    a->AddComponent<Reselector>()->other = b;
    LogCapture capture;
    EventSystem::current()->SetSelectedGameObject(a);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), a);
    EXPECT_EQ(capture.Count(LogType::Error, "already selecting"), 1);
}

TEST_F(WidgetsTest, TheClipboardCarriesTextBetweenEditors) {
    TextEditor copy;
    copy.text = "Statistics: 12 items";
    copy.SelectAll();
    copy.Copy();
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "Statistics: 12 items");
    TextEditor paste;
    paste.text = "[]";
    // Both indices at 1 mean an empty selection between the brackets, so the paste inserts text
    // there and replaces nothing.
    paste.selectIndex = paste.cursorIndex = 1;
    EXPECT_TRUE(paste.Paste());
    EXPECT_EQ(paste.text, "[Statistics: 12 items]");
}

// A copy takes over the size and the persistent listeners, but not the runtime listener added to
// the original.
TEST_F(WidgetsTest, AnInstantiatedUiPrefabKeepsItsLayoutAndPersistentListeners) {
    Button* button = MakeButton("Prefab", 10, 20);
    auto* target = GameObject::New("Menu")->AddComponent<Target>();
    int persistent = 0, runtime = 0;
    button->onClick().AddPersistentListener(target, "Open", [&](Object*) { ++persistent; });
    button->onClick().AddListener([&] { ++runtime; });
    Button* copy = Instantiate(button, canvas_, false);
    ASSERT_TRUE(copy);
    auto* rt = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_TRUE(rt);
    EXPECT_TRUE(rt->sizeDelta() == Vector2(100, 40));
    // Moves the copy to cover 300 to 400 across and 200 to 240 up, well away from the original at
    // (10, 20). The click at (350, 220) can then reach the copy alone.
    rt->SetAnchoredPosition({300, 200});
    Frame();
    Click(350, 220);
    EXPECT_EQ(persistent, 1);
    EXPECT_EQ(runtime, 0);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// Counts how often it is asked to draw.
class CountingGraphic : public Graphic {
public:
    int draws = 0;
    void Draw(UIDrawContext& ctx, const Color& tint) override {
        ++draws;
        Graphic::Draw(ctx, tint);
    }
};

// The view is 100 units high. The graphics span 10 to 50, 80 to 120 and 150 to 190 within it, so
// the second is cut by the edge and still drawn, while the third lies wholly outside and must not
// be asked to draw.
TEST_F(WidgetsTest, GraphicsWhollyOutsideTheirMaskAreNotDrawn) {
    Image* view = Panel("View", canvas_, 100, 100, 200, 100, Color(0.2f, 0.2f, 0.2f, 1));
    view->gameObject()->AddComponent<RectMask2D>();
    auto add = [&](const char* name, float y) { return Box(name, view->transform(), 0, y, 200, 40)->gameObject()->AddComponent<CountingGraphic>(); };
    CountingGraphic* inside = add("Inside", 10);
    CountingGraphic* partly = add("Partly", 80);
    CountingGraphic* below = add("Below", 150);
    Frame();
    EXPECT_GT(inside->draws, 0);
    EXPECT_GT(partly->draws, 0);
    EXPECT_EQ(below->draws, 0);
}

// Lists are built into hidden containers by the hundred: that must not make the shown UI walk
// its hierarchy again, yet whatever was built, moved or reordered there shows (and takes
// clicks) as it stands once the container shows.
TEST_F(WidgetsTest, WhatIsBuiltWhileHiddenShowsAsItStandsOnceShown) {
    GameObject* hidden = Box("Hidden", canvas_, 0, 0, 640, 480)->gameObject();
    GameObject* spare = Box("Spare", canvas_, 0, 0, 640, 480)->gameObject();
    hidden->SetActive(false);
    spare->SetActive(false);
    Image* original = Panel("Original", spare->transform(), 0, 0, 100, 40, Color(1, 0, 0, 1));
    Image* green = Panel("Green", spare->transform(), 200, 0, 100, 40, Color(0, 1, 0, 1));
    // Blue has the same place as green and comes later among its siblings, so it would cover green
    // if nothing were reordered.
    Image* blue = Panel("Blue", spare->transform(), 200, 0, 100, 40, Color(0, 0, 1, 1));
    Frame();
    // Read after a frame, so that the set-up above is already counted and any later difference
    // comes from the work in the hidden containers.
    const uint64_t before = UIStructure::version();
    auto* button = Instantiate(original->gameObject(), hidden->transform())->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    green->transform()->SetParent(hidden->transform(), false);
    blue->transform()->SetParent(hidden->transform(), false);
    // Moves blue in front of its siblings in the list, and later siblings draw on top.
    blue->transform()->SetSiblingIndex(0);  // green now draws over blue
    Frame();
    EXPECT_EQ(UIStructure::version(), before);

    hidden->SetActive(true);
    Frame();
    auto shot = player().backend().CaptureScreen();
    // The red comes from the copy, since the original is still in the inactive spare container.
    EXPECT_EQ(shot->GetPixel32(50, 20), Color32(255, 0, 0, 255));
    EXPECT_EQ(shot->GetPixel32(250, 20), Color32(0, 255, 0, 255));
    Click(50, 20);
    EXPECT_EQ(clicks, 1);

    // Moved back into a hidden container: neither drawn nor hit.
    button->transform()->SetParent(spare->transform(), false);
    green->transform()->SetParent(spare->transform(), false);
    Frame();
    shot = player().backend().CaptureScreen();
    EXPECT_NE(shot->GetPixel32(50, 20), Color32(255, 0, 0, 255));
    // Blue stayed in the shown container, so it appears once green no longer covers it.
    EXPECT_EQ(shot->GetPixel32(250, 20), Color32(0, 0, 255, 255));
    Click(50, 20);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace engine
