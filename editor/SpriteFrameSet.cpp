/*
 * Maps a running tick to a frame number by wrapping it into the cycle and scaling the rest to the
 * frame count.
 */
#include "editor/SpriteFrameSet.h"

#include <cmath>

namespace mireholt {

SpriteFrameSet::SpriteFrameSet(std::vector<SpritePtr> frames, int cycleTicks)
    : frames_(std::move(frames)), cycleTicks_(cycleTicks <= 0 ? 1 : cycleTicks) {}

int SpriteFrameSet::GetFrameIndex(int tick) const { return FrameIndex(FrameCount(), cycleTicks_, tick); }

int SpriteFrameSet::FrameIndex(int frameCount, int cycleTicks, int tick) {
    if (frameCount <= 1) return 0;
    if (cycleTicks <= 0) cycleTicks = 1;
    int t = tick % cycleTicks;
    // The remainder keeps the tick's sign: with 3 frames over 10 ticks, tick -1 leaves -1, becomes
    // 9 and gives floor(2.7) = 2.
    if (t < 0) t += cycleTicks;
    const float scaled = static_cast<float>(frameCount) * static_cast<float>(t) / static_cast<float>(cycleTicks);
    int index = static_cast<int>(std::floor(scaled));
    if (index < 0) index = 0;
    if (index > frameCount - 1) index = frameCount - 1;
    return index;
}

} // namespace mireholt
