#pragma once
#include <memory>

namespace engine {

class Sprite;

// The sprites a selectable's image shows in its states (sprite-swap transition); none keeps the
// image's own sprite.
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

} // namespace engine
