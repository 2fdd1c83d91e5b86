#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace mireholt {

// Probes where the editor view's edges would lie for a given size and position; the camera
// controller's zoom-out uses it to keep an edge in place. One per scene, on the main camera.
class CameraRig : public engine::MonoBehaviour {
public:
    // The rig that woke last, or none.
    static engine::Ref<CameraRig> Instance();

    // The camera on the rig's own object, taken when it wakes.
    engine::Ref<engine::Camera> Camera;

    // Each one moves the camera to `size` and `position` (z forced to -10) and leaves it there,
    // then reads one viewport point: the world y of (0.5, 0), the world y of (0.5, 1), the world x
    // of (1, 0.5) or the world x of (0, 0.5).
    float BottomEdgeAt(float size, engine::Vector3 position);
    float TopEdgeAt(float size, engine::Vector3 position);
    float RightEdgeAt(float size, engine::Vector3 position);
    float LeftEdgeAt(float size, engine::Vector3 position);

    void Awake() override;

    std::string TypeName() const override { return "CameraRig"; }

private:
    engine::Vector3 Probe(float size, engine::Vector3 position, engine::Vector3 viewportPoint);
};

} // namespace mireholt
