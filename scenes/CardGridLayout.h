#pragma once
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace mireholt {

// Where a menu page puts its cards (same-sized, in reading order) and the row of parts under
// them, on a page of a given width, in canvas units from the page's top left, y downwards.
// As many columns as fit, up to the page's built count, so a page wide enough looks as built;
// a page too narrow for one card is laid out at one card's width and shrunk as a whole. The
// page grows below the view when the cards take more rows than it holds (the caller scrolls).
class CardGridLayout {
public:
    struct Spec {
        engine::Vector2 cardSize;
        // Between cards side by side and between rows.
        engine::Vector2 gap;
        int count = 0;
        int maxColumns = 1;
        // From the page's edges; `bottom` is kept under the parts below the cards.
        float left = 24, top = 8, right = 24, bottom = 16;
        // From the cards' last row down to the parts under them, and those parts' height.
        float footGap = 16, footHeight = 0;
    };
    struct Plan {
        int columns = 1;
        int rows = 0;
        // The factor the page is drawn at (at most 1) and its size in its own units.
        float scale = 1;
        engine::Vector2 pageSize;
        std::vector<engine::Rect> cards;
        // The top of the parts under the cards; they keep their own x.
        float footTop = 0;
    };

    static Plan For(engine::Vector2 view, const Spec& spec);
};

} // namespace mireholt
