/*
 * Plays sprite frames for the pieces in the camera's view at a bounded cost per frame. Update
 * turns game time into a whole tick number, goes on only when that number has changed, and hands
 * cells to AnimateCell with the change budget still left. cursor_ is an offset into the current
 * view, not a board cell, so the cell it stands for shifts when the camera moves or zooms.
 */
#include "editor/AnimatedTileTicker.h"

#include <algorithm>

#include "editor/GridPiece.h"
#include "engine/core/Time.h"

namespace mireholt {

engine::Camera* AnimatedTileTicker::ResolveCamera() {
    if (!camera_) camera_ = engine::Camera::main();
    return camera_.get();
}

bool AnimatedTileTicker::IsZoomedIn() {
    engine::Camera* cam = ResolveCamera();
    return cam && cam->orthographicSize() < ZoomedInBelowSize;
}

engine::Bounds AnimatedTileTicker::VisibleBounds(engine::Vector3 cameraPosition, float orthographicSize, float aspect) {
    // With size 10 and aspect 1.5 the grown height is 22, so halfH is 11 and halfW is (33 + 2) / 2
    // = 17.5.
    const float halfH = (2.0f * orthographicSize + 2.0f) / 2.0f;
    const float halfW = (aspect * (2.0f * orthographicSize + 2.0f) + 2.0f) / 2.0f;
    engine::Bounds b;
    b.center = engine::Vector3(cameraPosition.x, cameraPosition.y, 0.0f);
    b.extents = engine::Vector3(halfW, halfH, 50.0f);
    return b;
}

bool AnimatedTileTicker::GetVisibleBounds(engine::Bounds& bounds) {
    engine::Camera* cam = ResolveCamera();
    if (!cam) return false;
    bounds = VisibleBounds(cam->transform()->position(), cam->orthographicSize(), cam->aspect());
    return true;
}

int AnimatedTileTicker::AnimateCell(engine::Vector2Int cell, int tick, const engine::Bounds& bounds, bool testBounds,
                                    int limit) {
    int changed = 0;
    // Animation changes sprites only, never the index, so the cell's list is walked as is.
    for (GridPiece* p : GridPiece::Board().At(cell)) {
        if (changed >= limit) break;
        if (GridPiece::IsLivePiece(p) && p->Animate(tick, bounds, testBounds)) ++changed;
    }
    return changed;
}

// One step: the tick of the clock, the cells of the view walked column by column from the
// cursor, each cell's pieces animated until the step's cell or change budget is spent.
void AnimatedTileTicker::Update() {
    engine::Camera* cam = ResolveCamera();
    if (!cam) return;
    if (!(cam->orthographicSize() < ZoomedInBelowSize)) return;
    // Ticks missed in a long frame are not made up: a jump from tick 3 to 7 animates once, with 7.
    const int tick = engine::Mathf::FloorToInt(engine::Time::time() / TickSeconds);
    if (tick == lastTick_) return;
    lastTick_ = tick;

    engine::Bounds bounds;
    GetVisibleBounds(bounds);
    // Cells are centred on whole coordinates, so the half unit takes in cells that only touch the
    // edge: -17.5 to 17.5 gives columns -18 to 18.
    const int x0 = engine::Mathf::CeilToInt(bounds.center.x - bounds.extents.x - 0.5f);
    const int x1 = engine::Mathf::FloorToInt(bounds.center.x + bounds.extents.x + 0.5f);
    const int y0 = engine::Mathf::CeilToInt(bounds.center.y - bounds.extents.y - 0.5f);
    const int y1 = engine::Mathf::FloorToInt(bounds.center.y + bounds.extents.y + 0.5f);
    const long long columns = static_cast<long long>(x1) - x0 + 1;
    const long long rows = static_cast<long long>(y1) - y0 + 1;
    if (columns < 1 || rows < 1) return;
    const long long total = columns * rows;
    if (total > 0x7FFFFFFFLL) return;  // no sane view is that large; guards the int cursor

    // The view may have shrunk since the cursor was stored, so it is wrapped into the present
    // total first.
    const long long start = cursor_ % total;
    const long long count = std::min<long long>(total, MaxCellsPerTick);
    cursor_ = static_cast<int>((cursor_ + count) % total);
    int changed = 0;
    for (long long i = 0; i < count; ++i) {
        // With 23 rows, q = 25 means column 1, row 2.
        const long long q = (start + i) % total;
        const engine::Vector2Int cell(static_cast<int>(x0 + q / rows), static_cast<int>(y0 + q % rows));
        changed += AnimateCell(cell, tick, bounds, true, MaxChangesPerTick - changed);
        if (changed >= MaxChangesPerTick) return;
    }
}

} // namespace mireholt
