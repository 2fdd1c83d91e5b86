#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "engine/math/Color32.h"

namespace mireholt::content {

// Draws the program's own simple pixel art: one 32 × 32 cell per sprite, a shape in a clear fill
// colour with a one-pixel outline, a lit top-left edge and a shaded bottom-right edge (Flat is the
// fill alone; Grain texture that keeps the fill's mean exactly, for surfaces whose mean colour is
// checked; Panel a rounded frame for nine-slicing).
// Pure integer arithmetic, so the same line always gives the same pixels.
class SpritePainter {
public:
    static constexpr int CellSize = 32;
    using Cell = std::array<engine::Color32, CellSize * CellSize>;  // top row first

    enum class Shape {
        Block, Brick, Plank, Disc, Ring, Diamond, Triangle, Cross, Frame, Checker, Wave, Spark, Flat, Panel,
        Grain, Speckle, Grass, Ore,
        // Figure parts, meant to be stretched: a pill, two pills side by side, two dots, a
        // round-topped block, a shape wider at the foot, a pointed leaf.
        Capsule, Twin, Dots, Dome, Trapezoid, Leaf
    };

    static std::optional<Shape> ShapeFromName(std::string_view name);
    // The names ShapeFromName knows, for messages.
    static std::string_view ShapeNames();

    // Frame `frame` of `frameCount` (animated shapes move with it; 1 for still sprites). `accent`
    // is a shape's second colour: the soil under grass, the rock around ore.
    static Cell Paint(Shape shape, engine::Color32 fill, engine::Color32 outline, engine::Color32 accent, int frame,
                      int frameCount);

    // The outline colour used when a list gives none: the fill darkened.
    static engine::Color32 DefaultOutline(engine::Color32 fill);
};

} // namespace mireholt::content
