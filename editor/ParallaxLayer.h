#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

namespace mireholt {

// A repeating background strip that follows a fraction of the camera's x movement, snapped to
// the pixel grid, and jumps one sprite width ahead whenever the camera has travelled half a width
// past it, so that a few copies cover an endless strip.
class ParallaxLayer : public engine::MonoBehaviour {
public:
    // World width of the layer's sprite (twice its bounds' x extent), taken at start.
    float Width = 0.0f;
    // Reference x: the layer's x at start, then shifted by whole widths.
    float StartX = 0.0f;
    // The main camera's object, taken at start.
    engine::Ref<engine::GameObject> CameraObject;
    // Share of the camera's x movement the layer follows: 0 keeps it still, 1 moves it along.
    float Factor = 0.0f;
    // The snapping grid.
    float PixelsPerUnit = 32.0f;

    // (ceil(x × ppu) / ppu, the layer's own current y, ceil(z × ppu) / ppu).
    engine::Vector3 PixelSnap(engine::Vector3 target, float pixelsPerUnit) const;

    void Start() override;
    void LateUpdate() override;

    std::string TypeName() const override { return "ParallaxLayer"; }
};

} // namespace mireholt
