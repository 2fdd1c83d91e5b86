#pragma once
#include <array>
#include <functional>
#include <optional>
#include <span>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace mireholt {

// Where the main menu's home tab puts its parts on a page of a given size, in canvas units with
// the origin at the page's top left and y downwards. Three arrangements, the first that fits:
//   Built      - as the menu was drawn: the title, subtitle, shortcuts and tip down the left,
//                the feed card at the top right, the version line and the two switches along
//                the foot. Taken whenever the left column's texts clear the card as they are.
//   TwoColumns - the same places, with the subtitle and tip wrapped narrower to clear the card
//                and the shortcuts and tip moved down by what the wrapping adds.
//   OneColumn  - everything in one column, the card under the tip; a page narrower than
//                MinPageWidth is laid out at that width and shrunk as a whole to fit.
// The version line and switches keep to the page's foot; when they wrap they take more rows.
// A page taller than the view grows (the caller scrolls it); it never shrinks below the view.
class HomeTabLayout {
public:
    enum class Arrangement { Built, TwoColumns, OneColumn };

    // How much room a text takes wrapped at a width: its widest line and its height.
    using TextMeasure = std::function<engine::Vector2(float wrapWidth)>;
    struct Content {
        // The feed panel's own height (its rows); the card adds its backdrop around it.
        float feedHeight = 0;
        // The privacy switch hides the feed: it then takes no room in one column.
        bool feedShown = true;
        // The title is one line this wide.
        float titleWidth = 0;
        TextMeasure subtitle;
        TextMeasure tip;
    };

    static constexpr float LeftX = 28;
    static constexpr float TitleTop = 28;
    static constexpr engine::Vector2 TitleSize{380, 44};
    static constexpr float SubtitleGap = 4;
    static constexpr engine::Vector2 SubtitleSize{360, 44};
    static constexpr float ShortcutsGap = 8;
    static constexpr int ShortcutCount = 4;
    static constexpr engine::Vector2 ShortcutSize{200, 34};
    static constexpr float ShortcutStep = 40;
    static constexpr float TipGap = 10;
    static constexpr engine::Vector2 TipSize{400, 20};
    // The feed panel's width; its card (the backdrop) reaches CardInset beyond it on the left,
    // right and top; the card is the panel's height plus CardGrowth.
    static constexpr float FeedWidth = 330;
    static constexpr float CardInset = 8;
    static constexpr float CardWidth = FeedWidth + 2 * CardInset;
    static constexpr float CardGrowth = 2;
    static constexpr float CardTop = 24;
    static constexpr float CardRightInset = 32;
    // The least room between the left column's words and the card (the built subtitle comes
    // this close on a 16:10 window), and between stacked parts.
    static constexpr float ColumnGap = 4;
    static constexpr float StackGap = 16;
    // The foot: the version line, then the privacy and full-screen switches.
    static constexpr int FootCount = 3;
    static constexpr std::array<float, FootCount> FootWidths = {100, 230, 130};
    static constexpr std::array<float, FootCount> FootHeights = {18, 24, 24};
    static constexpr std::array<float, FootCount> BuiltFootX = {28, 150, 388};
    static constexpr float FootRowHeight = 24;
    static constexpr float FootRowGap = 6;
    static constexpr float FootItemGap = 8;
    static constexpr float FootBottomInset = 11;
    static constexpr float RightMargin = 24;
    // One column needs the card's width between the margins.
    static constexpr float MinPageWidth = LeftX + CardWidth + LeftX;

    struct Plan {
        Arrangement arrangement = Arrangement::Built;
        // The page's size in its own units, and the factor it is drawn at (at most 1).
        engine::Vector2 pageSize;
        float scale = 1;
        engine::Rect title, subtitle, tip;
        std::array<engine::Rect, ShortcutCount> shortcuts;
        // The feed card: the backdrop's frame; the panel sits CardInset inside its top right.
        engine::Rect card;
        // The version line, the privacy switch, the full-screen switch.
        std::array<engine::Rect, FootCount> foot;
        // The parts' wrap widths, which the caller gives the texts.
        float subtitleWrap = SubtitleSize.x, tipWrap = TipSize.x;
    };

    // The six decorations: 40-unit pictures the menu's start-up jitters by up to
    // DecorationJitter and turns by a few degrees; DecorationReach is half of what a turned one
    // covers. DecorationGap is the least room between one and anything else.
    static constexpr size_t DecorationCount = 6;
    static constexpr float DecorationSize = 40;
    static constexpr float DecorationReach = 25;
    static constexpr engine::Vector2 DecorationJitter{18, 10};
    static constexpr float DecorationGap = 6;
    static constexpr float DecorationSearchStep = 10;

    // The arrangement for a view of `view` units; missing measures count as empty texts.
    static Plan For(engine::Vector2 view, const Content& content);
    // Where the decorations go in a view of `view` units, around its centre (y up): each as
    // near its preferred place (given for an 800 × 436 view and scaled to this one) as the room
    // allows, whole in the view and never over a part of the plan or another decoration, even
    // jittered. None for one that finds no room, and for all while the page is taller than the
    // view (it scrolls under them).
    static std::array<std::optional<engine::Vector2>, DecorationCount> DecorationPlaces(
        engine::Vector2 view, const Plan& plan, std::span<const engine::Vector2, DecorationCount> preferred);
    // The card's height around a feed panel of that height.
    static constexpr float CardHeight(float feedHeight) { return feedHeight + CardGrowth; }
};

} // namespace mireholt
