#pragma once

namespace engine {

// Horizontal flags of a text alignment.
enum class HorizontalAlignmentOptions : int { Left = 1, Center = 2, Right = 4, Justified = 8, Flush = 16, Geometry = 32 };
// Vertical flags of a text alignment. Geometry and Capline centre the block like Middle and on
// the capitals' middle respectively; Baseline puts the first baseline on the middle line.
enum class VerticalAlignmentOptions : int { Top = 256, Middle = 512, Bottom = 1024, Baseline = 2048, Geometry = 4096, Capline = 8192 };

// A text's alignment: one horizontal flag plus one vertical flag, so that the numbers the
// program stores (513 middle left, 514 centre, 516 middle right, 4097 and 4100 midline left and
// right) are the sums.
enum class TextAlignmentOptions : int {
    TopLeft = 257, Top = 258, TopRight = 260, TopJustified = 264, TopFlush = 272, TopGeoAligned = 288,
    Left = 513, Center = 514, Right = 516, Justified = 520, Flush = 528, CenterGeoAligned = 544,
    BottomLeft = 1025, Bottom = 1026, BottomRight = 1028, BottomJustified = 1032, BottomFlush = 1040, BottomGeoAligned = 1056,
    BaselineLeft = 2049, Baseline = 2050, BaselineRight = 2052, BaselineJustified = 2056, BaselineFlush = 2064, BaselineGeoAligned = 2080,
    MidlineLeft = 4097, Midline = 4098, MidlineRight = 4100, MidlineJustified = 4104, MidlineFlush = 4112, MidlineGeoAligned = 4128,
    CaplineLeft = 8193, Capline = 8194, CaplineRight = 8196, CaplineJustified = 8200, CaplineFlush = 8208, CaplineGeoAligned = 8224,
};

// The horizontal part; Left when none is set.
inline HorizontalAlignmentOptions HorizontalPart(TextAlignmentOptions a) {
    int v = static_cast<int>(a) & 0xFF;
    for (int f : {1, 2, 4, 8, 16, 32})
        if (v & f) return static_cast<HorizontalAlignmentOptions>(f);
    return HorizontalAlignmentOptions::Left;
}

// The vertical part; Top when none is set.
inline VerticalAlignmentOptions VerticalPart(TextAlignmentOptions a) {
    int v = static_cast<int>(a) & 0xFF00;
    for (int f : {256, 512, 1024, 2048, 4096, 8192})
        if (v & f) return static_cast<VerticalAlignmentOptions>(f);
    return VerticalAlignmentOptions::Top;
}

} // namespace engine
