/*
 * Holds the arithmetic for placing a suffix, apart from any text object.
 */
#include "calculators/SuffixPlacement.h"

namespace mireholt {

float SuffixPlacement::SuffixX(float boundsCentreX, float boundsExtentX, float spacing) {
    // Centre 10, extent 30 and spacing 8 give 48.
    if (boundsExtentX * 2.0f > 0.0f) return boundsCentreX + boundsExtentX + spacing;
    return spacing;
}

bool SuffixPlacement::Changed(std::string_view lastText, engine::Vector2 lastSize, std::string_view text,
                              engine::Vector2 size) {
    if (text != lastText) return true;
    engine::Vector2 d = size - lastSize;
    // Compares squared lengths, so 1e-5 appears as 1e-10; the negation makes a NaN size count as
    // changed.
    return !(d.x * d.x + d.y * d.y < 1e-10f);
}

} // namespace mireholt
