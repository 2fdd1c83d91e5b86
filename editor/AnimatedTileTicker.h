#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2Int.h"
#include "engine/render/Camera.h"

namespace mireholt {

// Plays the frames of animated pieces in view, on the persistent host the first piece makes.
// At most 30 steps a second, only while zoomed in (orthographic size below 26), and per step at
// most 1024 cells of the view and 256 frame changes; later steps continue from where the last
// one stopped, so every visible cell is reached in turn.
class AnimatedTileTicker : public engine::MonoBehaviour {
public:
    static constexpr float ZoomedInBelowSize = 26.0f;
    static constexpr float TickSeconds = 0.033333335f;
    static constexpr int MaxCellsPerTick = 1024;
    static constexpr int MaxChangesPerTick = 256;

    void Update() override;

    // Animates the live pieces of the cell in list order, stopping once `limit` changed frame;
    // how many changed.
    int AnimateCell(engine::Vector2Int cell, int tick, const engine::Bounds& bounds, bool testBounds, int limit);
    // The camera (the main camera when none is set) sees the board closely enough to animate.
    bool IsZoomedIn();
    // The camera's view grown by one unit above and below and by aspect + 1 units on either side;
    // false without a camera.
    bool GetVisibleBounds(engine::Bounds& bounds);

    engine::Camera* camera() const { return camera_.get(); }
    void SetCamera(engine::Camera* camera) { camera_ = camera; }
    int lastTick() const { return lastTick_; }
    // The round-robin position among the visible cells.
    int cursor() const { return cursor_; }

    static engine::Bounds VisibleBounds(engine::Vector3 cameraPosition, float orthographicSize, float aspect);

private:
    engine::Camera* ResolveCamera();

    int lastTick_ = -1;
    int cursor_ = 0;
    engine::Ref<engine::Camera> camera_;
};

} // namespace mireholt
