#pragma once
#include <string_view>

#include "engine/math/Vector2.h"

namespace mireholt {

// Where a result text's suffix goes and when it must be placed again.
class SuffixPlacement {
public:
    static constexpr float DefaultSpacing = 8.0f;
    // Refreshes asked for run now and in this many following frames, which covers layout that
    // settles a frame or two after a text changes.
    static constexpr int RefreshFrames = 2;

    // The suffix's local x, its pivot on its left edge: `spacing` after the right end of the
    // visible characters (bounds centre + extent), or `spacing` alone when nothing is visible.
    static float SuffixX(float boundsCentreX, float boundsExtentX, float spacing);

    // Whether a text that showed `lastText` in a rect of `lastSize` needs placing again: its text
    // changed (ordinally) or its size moved by at least 1e-5.
    static bool Changed(std::string_view lastText, engine::Vector2 lastSize, std::string_view text,
                        engine::Vector2 size);
};

} // namespace mireholt
