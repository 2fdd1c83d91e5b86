#pragma once
#include <memory>

#include "engine/math/Color32.h"

namespace engine {
class Sprite;
}

namespace mireholt {

// The editor scene's own art, drawn when the scene is built: the board behind the pieces, the far
// hills of each background page and the scroll hint's arrow. Each sprite keeps the world size
// the scene lays out (EditorSceneLayout); only its detail is finer.
struct EditorArt {
    // Texels a board cell.
    static constexpr int BoardCellTexels = 12;
    static constexpr int HillsTexelsPerUnit = 4;
    static constexpr int ArrowTexels = 48;

    // The 80 × 60 board, a unit a cell: dark cells with faint lines between them and a stronger
    // line every ten cells, a little transparent so the hills show through.
    static std::shared_ptr<engine::Sprite> Board();
    // A band of two soft ridges, the far one paler, that repeats across its width.
    static std::shared_ptr<engine::Sprite> Hills(engine::Color32 ridge, engine::Color32 body);
    // A double chevron pointing right, one unit square: more board lies that way.
    static std::shared_ptr<engine::Sprite> ScrollArrow(engine::Color32 colour);
};

} // namespace mireholt
