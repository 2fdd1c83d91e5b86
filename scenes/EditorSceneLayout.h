#pragma once
#include <string_view>

#include "editor/BoardGeometry.h"

namespace mireholt {

// Where the editor scene puts things: the board, the layers and block masks of the categories,
// the sorting orders of what is not a piece, the first view and the interface's bottom bar.
class EditorSceneLayout {
public:
    // The background covers the board, one unit a cell, centred on the board's middle.
    static constexpr int BoardWidth = BoardGeometry::Width;
    static constexpr int BoardHeight = BoardGeometry::Height;
    static constexpr float BoardCenter = BoardGeometry::Center;

    static constexpr int FrontLayer = BoardGeometry::FrontLayer;
    static constexpr int MiddleLayer = BoardGeometry::MiddleLayer;
    static constexpr int BackLayer = BoardGeometry::BackLayer;
    static constexpr int DetailLayer = BoardGeometry::DetailLayer;
    static constexpr int OverlayLayer = BoardGeometry::OverlayLayer;
    // The ground strip (the board's lowest rows): every category is blocked there, nothing erases it.
    static constexpr int GroundLayer = BoardGeometry::GroundLayer;
    // What only the scroll hint's camera draws.
    static constexpr int HintLayer = 14;

    // Each category is blocked by its own layer, Front and Middle by each other's, all by the ground.
    static constexpr int FrontMask = 1 << FrontLayer | 1 << MiddleLayer | 1 << GroundLayer;
    static constexpr int MiddleMask = 1 << FrontLayer | 1 << MiddleLayer | 1 << GroundLayer;
    static constexpr int BackMask = 1 << BackLayer | 1 << GroundLayer;
    static constexpr int DetailMask = 1 << DetailLayer | 1 << GroundLayer;
    static constexpr int OverlayMask = 1 << OverlayLayer | 1 << GroundLayer;

    static constexpr std::string_view GroundBottomSpriteKey = "Sprites/Editor/GroundBottom";
    static constexpr std::string_view GroundMiddleSpriteKey = "Sprites/Editor/GroundMiddle";
    static constexpr std::string_view GroundTopSpriteKey = "Sprites/Editor/GroundTop";

    // Drawn below every piece (pieces use 1 to 7, attachments 5, the preview 20).
    static constexpr int HillsSortingOrder = -200;
    static constexpr int BackgroundSortingOrder = -100;
    // Each background page's own board over the shared one: the 80 × 57 cells above the ground
    // strip, one texel a cell, from the texture of this prefix and the page's number.
    static constexpr int PageBoardSortingOrder = -99;
    static constexpr float PageBoardY = 2.0f;
    static constexpr std::string_view PageBoardTexturePrefix = "Textures/ImportReference/Background";
    static constexpr int GroundSortingOrder = 0;
    // The view's edge frame, above the pieces.
    static constexpr int EdgeSortingOrder = 30;

    // The far hills: one texel a unit, repeating across their width.
    static constexpr int HillsWidth = 160;
    static constexpr int HillsHeight = 64;
    static constexpr float HillsY = -12.0f;

    // The first view: the board's centre at size 12 (a cell is 30 pixels at 720 high).
    static constexpr float StartSize = 12.0f;
    // The aspect the zoom-scaled edge frame is drawn for.
    static constexpr float DesignAspect = 16.0f / 9.0f;
    // The bottom bar of the interface, in pixels.
    static constexpr float InfoBarHeight = 32.0f;

    // The scroll hint, far from the board, seen by its own camera.
    static constexpr float HintY = 500.0f;
    static constexpr float HintX = 7.6f;
    static constexpr float HintCameraSize = 5.0f;
};

} // namespace mireholt
