#pragma once

namespace engine {

// The stages of the pre-draw pass, in order.
enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4 };

// Something the pre-draw pass rebuilds when it was marked (graphics, scroll views). Only
// components implement it; the registry holds them by weak handle.
class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild(CanvasUpdate stage) = 0;
    virtual void LayoutComplete() {}
    virtual void GraphicUpdateComplete() {}
};

} // namespace engine
