#pragma once
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace mireholt {

// The frames of an animated sprite (the sprite itself first, then its sequence) and the number of
// ticks one pass through them takes. Shared by every piece whose sprite has the same name.
class SpriteFrameSet {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    // A cycle of 0 or less is stored as 1.
    SpriteFrameSet(std::vector<SpritePtr> frames, int cycleTicks);

    const std::vector<SpritePtr>& frames() const { return frames_; }
    int cycleTicks() const { return cycleTicks_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    // The frame shown at a tick: the cycle is split evenly over the frames (computed in single
    // precision); 0 with at most one frame; negative ticks wrap like positive ones.
    int GetFrameIndex(int tick) const;
    static int FrameIndex(int frameCount, int cycleTicks, int tick);

private:
    std::vector<SpritePtr> frames_;
    int cycleTicks_;
};

} // namespace mireholt
