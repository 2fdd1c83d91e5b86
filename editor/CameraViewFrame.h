#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Camera.h"

namespace mireholt {

// Lays a rect hierarchy over the camera's view in world units, so that panels and markers placed
// in it by anchors (as on a screen canvas) can be measured against the world: the object sits
// in front of the camera, its rect is the camera's pixel rect and its scale turns pixels into
// world units at the camera's current size. Put it on a RectTransform child of the camera and add
// it to the scene before the camera's controller, so that it fits the view before the controller
// measures it in the late update.
class CameraViewFrame : public engine::MonoBehaviour {
public:
    // The camera whose view the frame covers (required).
    engine::Ref<engine::Camera> ViewCamera;
    // Distance in front of the camera.
    float Depth = 1.0f;

    // Fits the frame to the camera's current size, pixel rect and pose; nothing without a camera,
    // a rect transform or a pixel rect.
    void Fit();

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

    std::string TypeName() const override { return "CameraViewFrame"; }
};

} // namespace mireholt
