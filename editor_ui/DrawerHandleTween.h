#pragma once
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"

namespace mireholt {

// Moves the side drawer's handle for its animator, which carries no curves: entering Opening or
// Open slides the handle to OpenX, entering Closing or Closed back to ClosedX, over Duration
// seconds of game time with an ease-out. Main thread only.
class DrawerHandleTween : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ClosedState = "Closed";
    static constexpr std::string_view OpeningState = "Opening";
    static constexpr std::string_view OpenState = "Open";
    static constexpr std::string_view ClosingState = "Closing";

    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::RectTransform> Handle;
    float ClosedX = -360.0f;
    float OpenX = -760.0f;
    float Duration = 0.3f;

    // The drawer's four states and the transitions on its open and close flags; Closed first.
    static void ConfigureAnimator(engine::Animator& animator);

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // The x the handle is heading for.
    float TargetX() const { return to_; }

    std::string TypeName() const override { return "DrawerHandleTween"; }

private:
    void OnState(int stateHash);

    float from_ = 0.0f;
    float to_ = 0.0f;
    float elapsed_ = 0.0f;
    bool moving_ = false;
    engine::ListenerId listener_ = 0;
};

} // namespace mireholt
