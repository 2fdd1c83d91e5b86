#pragma once
#include <cstdint>

#include "engine/ui/BaseRaycaster.h"

namespace engine {

class Canvas;
class Graphic;

// Hits the raycast-target graphics of the canvas on its object (not those of nested canvases,
// which need their own), as drawn in the last frame, through the filters above them.
class GraphicRaycaster : public BaseRaycaster {
public:
    enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster& o)
        : BaseRaycaster(o), ignoreReversedGraphics_(o.ignoreReversedGraphics_), blockingObjects_(o.blockingObjects_) {}

    // Graphics turned away from the viewer are not hit.
    bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void SetIgnoreReversedGraphics(bool v) { ignoreReversedGraphics_ = v; }
    // Kept for the program; world objects never block UI hits here.
    BlockingObjects blockingObjects() const { return blockingObjects_; }
    void SetBlockingObjects(BlockingObjects b) { blockingObjects_ = b; }

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    std::string TypeName() const override { return "GraphicRaycaster"; }

private:
    Canvas* canvas() const;
    bool ignoreReversedGraphics_ = true;
    BlockingObjects blockingObjects_ = BlockingObjects::None;
    // The canvas's graphics in drawing order, kept until the UI's structure changes.
    std::vector<Ref<Graphic>> graphics_;
    uint64_t graphicsVersion_ = 0;
};

} // namespace engine
