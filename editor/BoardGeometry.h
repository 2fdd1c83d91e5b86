#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"

namespace mireholt {

// The board as numbers: which cells it has, where a cell sits in the world, how a cell is shown
// to the user, and the engine layers its pieces stand on. Everything else reads these names.
class BoardGeometry {
public:
    // --- cells: whole-number world positions, x from MinX to MaxX, y from MinY to MaxY
    static constexpr int MinX = -39;
    static constexpr int MaxX = 40;
    static constexpr int MinY = -29;
    static constexpr int MaxY = 30;
    static constexpr int Width = MaxX - MinX + 1;   // 80
    static constexpr int Height = MaxY - MinY + 1;  // 60
    static constexpr int CellCount = Width * Height;
    // The board's middle on both axes (the background and the first view are centred there).
    static constexpr float Center = (MinX + MaxX) * 0.5f;

    // The ground strip fills the three lowest rows; pastes and shapes stay above it.
    static constexpr int GroundRows = 3;
    static constexpr int PasteMinY = MinY + GroundRows;  // -26
    static constexpr int PasteMaxY = MaxY;

    static constexpr bool Contains(int x, int y) { return x >= MinX && x <= MaxX && y >= MinY && y <= MaxY; }
    static constexpr bool Contains(engine::Vector2Int c) { return Contains(c.x, c.y); }
    static constexpr bool InPasteRange(int x, int y) {
        return x >= MinX && x <= MaxX && y >= PasteMinY && y <= PasteMaxY;
    }
    static constexpr bool InPasteRange(engine::Vector2Int c) { return InPasteRange(c.x, c.y); }
    // A stored position on the board, allowing `tolerance` beyond its outer cells.
    static constexpr bool ContainsPosition(float x, float y, float tolerance) {
        return x >= MinX - tolerance && x <= MaxX + tolerance && y >= MinY - tolerance && y <= MaxY + tolerance;
    }

    // Index of a board cell in a row-major array of CellCount, rows from MinY up; only for
    // cells the board contains.
    static constexpr size_t IndexOf(engine::Vector2Int c) {
        return static_cast<size_t>(c.y - MinY) * Width + static_cast<size_t>(c.x - MinX);
    }
    static constexpr engine::Vector2Int CellAtIndex(size_t index) {
        return {static_cast<int>(index % Width) + MinX, static_cast<int>(index / Width) + MinY};
    }

    // --- cells and the world
    // The cell of a world position: x and y rounded, halves to the even neighbour.
    static engine::Vector2Int CellOf(engine::Vector3 position) {
        return {engine::Mathf::RoundToInt(position.x), engine::Mathf::RoundToInt(position.y)};
    }
    // A cell's centre in the world, at depth 0.
    static engine::Vector3 WorldOf(engine::Vector2Int cell) {
        return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f};
    }

    // --- what the user sees: columns 1 to 80 and rows 1 to 60
    static constexpr int LabelColumn(int x) { return x - MinX + 1; }
    static constexpr int LabelRow(int y) { return y - MinY + 1; }
    static constexpr std::string_view CoordinateSeparator = ", ";
    // "column, row", whole numbers whatever the culture.
    static std::string CoordinateLabel(engine::Vector2Int cell) {
        return std::to_string(LabelColumn(cell.x)) + std::string(CoordinateSeparator) + std::to_string(LabelRow(cell.y));
    }

    // --- layers
    static constexpr int FrontLayer = 8;
    static constexpr int MiddleLayer = 9;
    static constexpr int BackLayer = 10;
    static constexpr int DetailLayer = 11;
    static constexpr int OverlayLayer = 12;
    // The ground strip's: every category is blocked there and nothing erases it.
    static constexpr int GroundLayer = 13;
    static constexpr int LayerBit(int layer) { return 1 << layer; }
};

} // namespace mireholt
