#pragma once

namespace engine {

// Whole-unit insets on the four sides of a rect (the padding of layout groups).
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    constexpr RectOffset() = default;
    constexpr RectOffset(int left_, int right_, int top_, int bottom_)
        : left(left_), right(right_), top(top_), bottom(bottom_) {}
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

} // namespace engine
