#pragma once
#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorBlock.h"

namespace mireholt {

// What the board tools draw alike: the translucent box over a rectangle of cells (sorting order
// 17, under the previews) and the tint of a tool's button while it runs.
class ToolVisuals {
public:
    static constexpr int BoxSortingOrder = 17;
    static constexpr int PreviewSortingOrder = 18;
    static const engine::Color BoxColor;

    // A child of `parent` showing the sprite in BoxColor.
    static engine::GameObject* NewBox(engine::Transform* parent, std::string_view name,
                                      const std::shared_ptr<engine::Sprite>& sprite);
    // Centred on the two corner cells and scaled to cover every cell between them whole.
    static void FitBox(engine::GameObject* box, engine::Vector2 a, engine::Vector2 b);
    // The block takes the colour as its normal and selected colours and goes to the button (when
    // that changes anything).
    static void TintButton(engine::Button* button, engine::ColorBlock& block, const engine::Color& color);
};

} // namespace mireholt
