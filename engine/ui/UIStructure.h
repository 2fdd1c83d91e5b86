#pragma once
#include <cstdint>

namespace engine {

// A counter of changes to what the canvases draw and in which order: graphics, masks, canvas
// groups and canvases coming and going, re-parenting and re-ordering of rect transforms, sorting
// changes. The renderer and the raycasters keep their walks of the hierarchy until it moves.
class UIStructure {
public:
    static uint64_t version() { return version_; }
    static void Changed() { ++version_; }

private:
    static inline uint64_t version_ = 1;
};

} // namespace engine
