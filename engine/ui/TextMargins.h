#pragma once

namespace engine {

// Space kept free inside a text's rect, in UI units, in the order the program writes them.
struct TextMargins {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool operator==(const TextMargins&) const = default;
};

} // namespace engine
