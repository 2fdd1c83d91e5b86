/*
 * Makes the translucent box the board tools share, stretches it over cells and tints tool buttons.
 * NewBox fixes a box's look and FitBox sets only its position and scale, so one box can follow
 * moving corners.
 */
#include "editor/ToolVisuals.h"

#include <string>

#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"

namespace mireholt {

const engine::Color ToolVisuals::BoxColor(1, 1, 1, 0.25f);

engine::GameObject* ToolVisuals::NewBox(engine::Transform* parent, std::string_view name,
                                        const std::shared_ptr<engine::Sprite>& sprite) {
    engine::GameObject* box = engine::GameObject::New(std::string(name));
    box->transform()->SetParent(parent, false);
    auto* r = box->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetColor(BoxColor);
    r->SetSortingOrder(BoxSortingOrder);
    return box;
}

void ToolVisuals::FitBox(engine::GameObject* box, engine::Vector2 a, engine::Vector2 b) {
    if (!box) return;
    // The extra 1 covers the outer halves of the corner cells, whichever corner comes first: x = 2
    // and x = 5 give centre 3.5 and scale 4, from 1.5 to 5.5 for a sprite one unit wide.
    box->transform()->SetPosition(engine::Vector3((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, 0.0f));
    box->transform()->SetLocalScale(
        engine::Vector3(engine::Mathf::Abs(a.x - b.x) + 1.0f, engine::Mathf::Abs(a.y - b.y) + 1.0f, 0.0f));
}

void ToolVisuals::TintButton(engine::Button* button, engine::ColorBlock& block, const engine::Color& color) {
    if (!button) return;
    // The caller's block is changed even when the button already matches; its other colours stay.
    block.normalColor = color;
    block.selectedColor = color;
    // Tools tint every frame: an unchanged block would only restart the button's fade.
    if (button->colors() != block) button->SetColors(block);
}

} // namespace mireholt
