#pragma once
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class RectTransform;

// The queues of the pre-draw pass: layout roots and elements marked for a layout rebuild, and
// graphics marked for a mesh rebuild. The frame runs PerformUpdate after LateUpdate and the
// destroy pass, before drawing; Canvas::ForceUpdateCanvases runs it at once. Marks made while
// layouts rebuild (or while graphics rebuild) are refused, so one pass always ends.
class CanvasUpdateRegistry {
public:
    // `element` must implement ICanvasElement. False when refused (already rebuilding layout).
    static bool RegisterCanvasElementForLayoutRebuild(Component* element);
    static bool RegisterCanvasElementForGraphicRebuild(Component* element);
    static void UnRegisterCanvasElementForRebuild(Component* element);
    // A root whose subtree LayoutRebuilder lays out.
    static bool RegisterLayoutRoot(RectTransform* root);

    static bool IsRebuildingLayout() { return rebuildingLayout_; }
    static bool IsRebuildingGraphics() { return rebuildingGraphics_; }
    // Something is waiting for the next pass.
    static bool HasPending();

    // Layout (pre-layout, layout, post-layout in order of depth, shallow first), then graphics.
    static void PerformUpdate();
    // Forgets everything queued (tests).
    static void Clear();

private:
    struct Entry {
        RefBase target;
        bool isRoot;
    };
    static inline std::vector<Entry> layoutQueue_;
    static inline std::vector<RefBase> graphicQueue_;
    // Instance ids already queued, so that marking many times stays cheap.
    static inline std::unordered_set<int> layoutIds_;
    static inline std::unordered_set<int> graphicIds_;
    static inline bool rebuildingLayout_ = false;
    static inline bool rebuildingGraphics_ = false;
};

} // namespace engine
