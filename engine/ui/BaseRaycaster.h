#pragma once
#include <vector>

#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class PointerEventData;

// Something the event system asks which of its objects lie under a pointer. Enabled raycasters
// register themselves.
class BaseRaycaster : public UIBehaviour {
public:
    BaseRaycaster() = default;
    BaseRaycaster(const BaseRaycaster& o) : UIBehaviour(o) {}

    // Appends the hits under the pointer, topmost first among its own.
    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual const Camera* eventCamera() const { return nullptr; }
    virtual int sortOrderPriority() const { return 0; }
    virtual int renderOrderPriority() const { return 0; }

    static std::vector<BaseRaycaster*> GetRaycasters();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
