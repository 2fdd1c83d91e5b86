#pragma once

namespace engine {

class RectTransform;

// Lazy layout. A change marks the topmost layout group above the changed rect (or the rect itself
// when it controls its own size) for the next pre-draw pass; a rebuild calculates and sets the
// horizontal sizes of the whole subtree, then the vertical ones.
class LayoutRebuilder {
public:
    // Queues the layout root of `rect` for the pre-draw pass. Nothing when nothing lays it out.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays out the subtree of `rect` now, with `rect` as its root.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // The pre-draw pass's layout of one root.
    static void Rebuild(RectTransform* root);
};

} // namespace engine
