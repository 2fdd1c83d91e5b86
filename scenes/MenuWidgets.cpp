/*
 * Builds the menu's widgets by adding components to rects that the caller has already placed. Rect
 * creates the objects, TopLeft and Fill are two fixed layouts over it, and Paint and Label add the
 * drawing components that the larger widgets are put together from. Frame, Button and Toggle
 * decorate the rect they are given and name child objects after it, so its name has to be settled
 * before they run. No state is kept between calls; the returned pointers are there for the caller
 * to wire up.
 */
#include "scenes/MenuWidgets.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/Toggle.h"

namespace mireholt {

using engine::Color;

engine::RectTransform* MenuWidgets::Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                                         engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                                         engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::NewWith<engine::RectTransform>(name);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    // A null parent leaves the object without one. Parenting comes before the layout because
    // anchors are fractions of the parent's rect.
    if (parent) rt->SetParent(parent, false);
    rt->SetLayout(anchorMin, anchorMax, pivot, position, size);
    return rt;
}

engine::RectTransform* MenuWidgets::TopLeft(const std::string& name, engine::Transform* parent, float x, float y,
                                            float w, float h) {
    // Anchors and pivot share the top-left corner, and y is negated because the rect's axis points
    // up: x 10, y 20 becomes position {10, -20}.
    return Rect(name, parent, {0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h});
}

engine::RectTransform* MenuWidgets::Fill(const std::string& name, engine::Transform* parent, engine::Vector2 offsetMin,
                                         engine::Vector2 offsetMax) {
    // With the anchors on opposite corners the offsets alone set the size. Insets are positive in
    // offsetMin and negative in offsetMax: {6, 0} and {-6, 0} in a parent 100 wide leave 88.
    engine::RectTransform* rt = Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

engine::Image* MenuWidgets::Paint(engine::RectTransform* rt, Color color, bool raycastTarget) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

engine::TMP_Text* MenuWidgets::Label(engine::RectTransform* rt, const std::string& text, float size, Color color,
                                     engine::TextAlignmentOptions alignment) {
    auto* t = rt->gameObject()->AddComponent<engine::TMP_Text>();
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(alignment);
    // Text lets the pointer through to what lies behind it, such as a button's image. Toggle turns
    // this back on for its caption.
    t->SetRaycastTarget(false);
    t->SetText(text);
    return t;
}

engine::Image* MenuWidgets::Frame(engine::RectTransform* rt) {
    // Without the content the flat colours stand in for the frame.
    std::shared_ptr<engine::Sprite> frame = Sprite(std::string(CardFrameSprite));
    if (!frame) {
        // The edge colour covers the whole rect and the face is a child inset by one unit, so a
        // 236 x 132 card gets a 234 x 130 face. Frame a rect before adding its contents, since
        // later siblings draw over the face.
        engine::Image* edge = Paint(rt, CardEdge);
        Paint(Fill(rt->gameObject()->name() + "Face", rt, {1, 1}, {-1, -1}), CardFace);
        return edge;
    }
    // White leaves the sprite's own colours as they are, and slicing keeps its corners unstretched
    // at any card size.
    engine::Image* image = Paint(rt, engine::Color::white());
    image->SetSprite(std::move(frame));
    image->SetType(engine::Image::Type::Sliced);
    return image;
}

engine::RectTransform* MenuWidgets::Card(const std::string& name, engine::Transform* parent, float x, float y, float w,
                                         float h) {
    engine::RectTransform* card = TopLeft(name, parent, x, y, w, h);
    Frame(card);
    return card;
}

engine::Button* MenuWidgets::Button(engine::RectTransform* rt, const std::string& caption, ButtonStyle style,
                                    float fontSize) {
    // This image is what the pointer hits, so it asks for raycasts, which Paint leaves off by
    // default.
    engine::Image* image = Paint(rt, Color::white(), true);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    engine::ColorBlock c;
    // There is no default case: a style added to the enum without a case here would keep
    // ColorBlock's initial colours.
    switch (style) {
    case ButtonStyle::Tab:
        c.normalColor = Color(0.110f, 0.137f, 0.184f, 1);
        c.highlightedColor = Color(0.180f, 0.220f, 0.290f, 1);
        c.pressedColor = Color(0.090f, 0.114f, 0.153f, 1);
        // The current tab is the one that cannot be clicked: it shows in the accent colour.
        c.disabledColor = Accent;
        break;
    case ButtonStyle::Plain:
        c.normalColor = Color(0.161f, 0.196f, 0.259f, 1);
        c.highlightedColor = Color(0.227f, 0.275f, 0.357f, 1);
        c.pressedColor = Color(0.118f, 0.145f, 0.192f, 1);
        c.disabledColor = Color(0.161f, 0.196f, 0.259f, 0.5f);
        break;
    case ButtonStyle::Primary:
        c.normalColor = Color(0.243f, 0.475f, 0.851f, 1);
        c.highlightedColor = Color(0.325f, 0.565f, 0.949f, 1);
        c.pressedColor = Color(0.184f, 0.376f, 0.694f, 1);
        c.disabledColor = Color(0.243f, 0.475f, 0.851f, 0.45f);
        break;
    case ButtonStyle::Quit:
        c.normalColor = Color(0.361f, 0.153f, 0.169f, 1);
        c.highlightedColor = Color(0.518f, 0.200f, 0.220f, 1);
        c.pressedColor = Color(0.286f, 0.118f, 0.133f, 1);
        c.disabledColor = Color(0.361f, 0.153f, 0.169f, 0.5f);
        break;
    }
    // Selected matches normal, so a button returns to its resting colour after a click.
    c.selectedColor = c.normalColor;
    c.fadeDuration = 0.08f;
    button->SetColors(c);
    engine::Navigation nav;
    nav.mode = engine::Navigation::Mode::None;  // a click leaves no lasting selected tint
    button->SetNavigation(nav);
    // The caption sits on a child because rt already carries the image. Wrapping is off, so a long
    // caption stays on one line instead of growing in height.
    Label(Fill(rt->gameObject()->name() + "Label", rt, {6, 0}, {-6, 0}), caption, fontSize, Text,
          engine::TextAlignmentOptions::Center)
        ->SetEnableWordWrapping(false);
    return button;
}

engine::Toggle* MenuWidgets::Toggle(engine::RectTransform* rt, const std::string& caption, engine::TMP_Text** label) {
    auto* toggle = rt->gameObject()->AddComponent<engine::Toggle>();
    const std::string& name = rt->gameObject()->name();
    // The box is 20 units wide at the left edge, centred vertically; the caption below starts at
    // 28, which leaves a gap of 8.
    engine::RectTransform* box = Rect(name + "Background", rt, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {20, 20});
    engine::Image* boxImage = Paint(box, Color(0.227f, 0.275f, 0.357f, 1), true);
    toggle->SetTargetGraphic(boxImage);
    // An inset of 5 on each side makes the mark 10 x 10 inside the box. As the toggle's graphic it
    // is shown while the toggle is on.
    toggle->SetGraphic(Paint(Fill(name + "Checkmark", box, {5, 5}, {-5, -5}), Accent));
    engine::ColorBlock c;
    // Here the box image holds the colour and the tints are factors on it, the reverse of Button:
    // 1.25 lifts its blue from 0.357 to about 0.446.
    c.highlightedColor = Color(1.25f, 1.25f, 1.25f, 1);
    c.selectedColor = Color::white();
    c.fadeDuration = 0.08f;
    toggle->SetColors(c);
    engine::Navigation nav;
    nav.mode = engine::Navigation::Mode::None;
    toggle->SetNavigation(nav);
    engine::TMP_Text* text = Label(Fill(name + "Label", rt, {28, 0}, {0, 0}), caption, 14, DimText,
                                   engine::TextAlignmentOptions::Left);
    text->SetRaycastTarget(true);  // a click on the caption reaches the switch, as people expect
    // Callers that never change the caption pass null.
    if (label) *label = text;
    return toggle;
}

// Lets `page` scroll up and down in `view` by the wheel and by dragging, with a thin bar at the
// view's right edge that shows only while the page is taller than the view.
void MenuWidgets::Scrolling(engine::RectTransform* view, engine::RectTransform* page, const std::string& barName) {
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(page);
    scroll->SetViewport(view);
    scroll->SetHorizontal(false);
    // Clamped stops the page at its ends instead of letting a drag pull it past them.
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(30);
    // The bar follows the view's height less 8, centred, so 4 units stay free at both ends: a view
    // 300 tall gets a bar of 292. It is 6 wide and sits 4 in from the right edge.
    engine::RectTransform* bar = Rect(barName, view, {1, 0}, {1, 1}, {1, 0.5f}, {-4, 0}, {6, -8});
    Paint(bar, Color(0.055f, 0.071f, 0.098f, 0.6f), true);
    auto* scrollbar = bar->gameObject()->AddComponent<engine::Scrollbar>();
    engine::RectTransform* handle = Fill(barName + "Handle", bar);
    scrollbar->SetTargetGraphic(Paint(handle, CardEdge, true));
    scrollbar->SetHandleRect(handle);
    // The scroll position is 1 at the top of the page, so the bar's value has to grow upwards for
    // the handle to move with the page.
    scrollbar->SetDirection(engine::Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(scrollbar);
    scroll->SetVerticalScrollbarVisibility(engine::ScrollRect::ScrollbarVisibility::AutoHide);
    // Shown by the scroll view once the page is taller than the view.
    bar->gameObject()->SetActive(false);
}

// Frame tests this result for null to choose between the sprite and its flat colours.
std::shared_ptr<engine::Sprite> MenuWidgets::Sprite(const std::string& key) { return engine::Resources::Load<engine::Sprite>(key); }

} // namespace mireholt
