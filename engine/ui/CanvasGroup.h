#pragma once
#include "engine/core/Component.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

class GameObject;

// Fades, disables and hides from the pointer everything below its object at once. Groups nest:
// alpha multiplies and interactable and blocksRaycasts must hold in every group up to one that
// ignores its parents.
class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v);

    // A hit below a group that does not block raycasts passes through.
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

    // What the groups from this object upwards allow.
    static bool AllowsInteraction(const GameObject* go);
    static bool BlocksRaycasts(const GameObject* go);
    static float Alpha(const GameObject* go);

    void OnEnable() override { Notify(); }
    void OnDisable() override { Notify(); }
    std::string TypeName() const override { return "CanvasGroup"; }

private:
    // Tells the UI components below that what the groups allow may have changed.
    void Notify();
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
