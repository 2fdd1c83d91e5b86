#pragma once

namespace engine {

// What a text does with what does not fit its rect. Overflow draws it anyway; Ellipsis cuts the
// last line that fits and ends it with "…"; Masking draws it clipped to the rect; Truncate drops
// it. ScrollRect, Page and Linked draw like Overflow.
enum class TextOverflowModes { Overflow = 0, Ellipsis = 1, Masking = 2, Truncate = 3, ScrollRect = 4, Page = 5, Linked = 6 };

} // namespace engine
