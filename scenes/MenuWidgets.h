#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAlignmentOptions.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Sprite;
class TMP_Text;
class Toggle;
class Transform;
}

namespace mireholt {

// The main menu's look, spelled once: colours, type sizes and the few widget shapes the scene
// is built from. Buttons keep their image white and let the state tint carry the colour, so
// that hover, press and the current tab read the same way everywhere.
struct MenuWidgets {
    static constexpr engine::Color Backdrop{0.078f, 0.098f, 0.133f, 1};
    static constexpr engine::Color TabBar{0.055f, 0.071f, 0.098f, 1};
    static constexpr engine::Color CardFace{0.118f, 0.145f, 0.192f, 1};
    static constexpr engine::Color CardEdge{0.184f, 0.220f, 0.282f, 1};
    static constexpr engine::Color Accent{0.302f, 0.557f, 0.949f, 1};
    static constexpr engine::Color Text{0.925f, 0.937f, 0.957f, 1};
    static constexpr engine::Color DimText{0.620f, 0.663f, 0.737f, 1};

    // A rect under parent: anchors, pivot, position and size as RectTransform::SetLayout.
    static engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                                       engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                                       engine::Vector2 size);
    // Placed from the parent's top-left corner (y downwards).
    static engine::RectTransform* TopLeft(const std::string& name, engine::Transform* parent, float x, float y, float w,
                                          float h);
    // Stretched over the parent, inset by the offsets.
    static engine::RectTransform* Fill(const std::string& name, engine::Transform* parent, engine::Vector2 offsetMin = {},
                                       engine::Vector2 offsetMax = {});
    static engine::Image* Paint(engine::RectTransform* rt, engine::Color color, bool raycastTarget = false);
    static engine::TMP_Text* Label(engine::RectTransform* rt, const std::string& text, float size, engine::Color color,
                                   engine::TextAlignmentOptions alignment);
    // The cards' nine-sliced frame: rounded, with a one-unit edge.
    static constexpr std::string_view CardFrameSprite = "UI/CardFrame";
    // Paints rt as a card's frame (face and edge); the image drawn.
    static engine::Image* Frame(engine::RectTransform* rt);
    // A card: a panel with a one-unit edge.
    static engine::RectTransform* Card(const std::string& name, engine::Transform* parent, float x, float y, float w,
                                       float h);

    enum class ButtonStyle { Tab, Plain, Primary, Quit };
    // A button of the style with a centred caption (its label object is `name` + "Label").
    static engine::Button* Button(engine::RectTransform* rt, const std::string& caption, ButtonStyle style,
                                  float fontSize = 15);
    // A check box with a caption to its right (`name` + "Background", "Checkmark", "Label").
    static engine::Toggle* Toggle(engine::RectTransform* rt, const std::string& caption, engine::TMP_Text** label);
    static std::shared_ptr<engine::Sprite> Sprite(const std::string& key);
    // Lets `page` scroll up and down in `view` by the wheel and by dragging, with a thin bar at
    // the view's right edge that shows only while the page is taller than the view.
    static void Scrolling(engine::RectTransform* view, engine::RectTransform* page, const std::string& barName);
};

} // namespace mireholt
