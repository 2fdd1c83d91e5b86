#pragma once
#include <array>

namespace mireholt {

// Where the main menu's tab bar puts its buttons on a bar of a given width, in canvas units.
// While everything fits on one row the bar is as built: the tabs from the left end, the two
// links and Quit from the right. A little narrower, the same row shrinks as a whole (buttons,
// gaps and captions alike) down to MinScale. Below that the tabs get a row of their own over the
// links and Quit, all shrunk alike to fit the fuller row; once that would shrink them past
// MinWrappedScale, the tabs take two rows of three. Rows keep the buttons' full height.
class TabBarLayout {
public:
    // The buttons in bar order: the six tabs, the first and second link, Quit.
    static constexpr int ButtonCount = 9;
    static constexpr int TabCount = 6;
    struct ButtonSpec {
        float width;
        float fontSize;
        // Room to the next button of its group (none after the last tab and after Quit).
        float gapAfter;
    };
    static constexpr std::array<ButtonSpec, ButtonCount> Buttons = {{{78, 15, 4},
                                                                     {78, 15, 4},
                                                                     {78, 15, 4},
                                                                     {78, 15, 4},
                                                                     {78, 15, 4},
                                                                     {78, 15, 0},
                                                                     {84, 14, 4},
                                                                     {96, 14, 8},
                                                                     {64, 15, 0}}};
    // From the bar's ends to the outermost buttons.
    static constexpr float EdgeMargin = 12;
    // The least room between the tabs and the links when they share a row.
    static constexpr float GroupGap = 16;
    static constexpr float ButtonHeight = 30;
    // Above the first row and below the last.
    static constexpr float RowPadding = 7;
    static constexpr float RowGap = 6;
    static constexpr float MinScale = 0.75f;
    static constexpr float MinWrappedScale = 0.55f;

    struct Placement {
        // Placed from the bar's right end (the links and Quit); otherwise from its left end.
        bool fromRight = false;
        // From that end to the button's nearer side.
        float inset = 0;
        // From the bar's top down to the button's top.
        float top = 0;
        float width = 0;
        // Of the caption's size and its side insets, as built = 1.
        float scale = 1;
    };
    struct Plan {
        std::array<Placement, ButtonCount> buttons;
        int rows = 1;
        // The bar's height: RowPadding around the rows.
        float height = 0;
    };

    // The arrangement for a bar `barWidth` wide; scales never exceed 1 (nor fall below 0 on a
    // bar too narrow for its margins).
    static Plan For(float barWidth);
    // The bar's height for that many rows.
    static constexpr float HeightFor(int rows) {
        return 2 * RowPadding + static_cast<float>(rows) * ButtonHeight + static_cast<float>(rows - 1) * RowGap;
    }
    // The width of buttons [first, last) with their gaps between them, as built.
    static float RunWidth(int first, int last);
};

} // namespace mireholt
