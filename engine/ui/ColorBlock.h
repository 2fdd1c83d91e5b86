#pragma once
#include "engine/math/Color.h"

namespace engine {

// The tints of a selectable's states, multiplied by `colorMultiplier` and faded in over
// `fadeDuration` seconds of unscaled time.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    static ColorBlock defaultColorBlock() { return ColorBlock(); }
    bool operator==(const ColorBlock&) const = default;
};

} // namespace engine
