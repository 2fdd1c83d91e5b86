#pragma once
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Camera;
class RectTransform;
}

namespace mireholt {

// Keeps a camera's viewport on a UI rect of a screen-space canvas, so that the world the camera
// sees shows inside that rect (the preview figure in its panel). The camera draws only while
// the rect is shown.
class FigureViewFitter : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Camera> viewCamera;
    engine::Ref<engine::RectTransform> stage;

    void LateUpdate() override;
    std::string TypeName() const override { return "FigureViewFitter"; }
};

} // namespace mireholt
