/*
 * Builds the drawer's animator states and slides the handle to match them. The animator reports
 * each state it enters to OnState, which sets the ends of a slide; Update then moves the handle
 * until the slide is done. Start has to come first, since it attaches the listener.
 */
#include "editor_ui/DrawerHandleTween.h"

#include <algorithm>
#include <string>

#include "editor_ui/SideDrawer.h"
#include "engine/core/Time.h"

namespace mireholt {

void DrawerHandleTween::ConfigureAnimator(engine::Animator& animator) {
    const std::string open(SideDrawer::DrawerOpenParameter), close(SideDrawer::DrawerCloseParameter);
    animator.AddState(std::string(ClosedState), 0.5f);
    animator.AddState(std::string(OpeningState), SideDrawer::OpenDelay);
    animator.AddState(std::string(OpenState), 0.5f);
    animator.AddState(std::string(ClosingState), SideDrawer::OpenDelay);
    animator.AddTransition("", std::string(OpeningState), open, true);
    animator.AddTransition(std::string(OpeningState), std::string(OpenState), open, false);
    animator.AddTransition("", std::string(ClosingState), close, true);
    animator.AddTransition(std::string(ClosingState), std::string(ClosedState), close, false);
}

void DrawerHandleTween::Start() {
    if (!Animator && Handle) Animator = Handle->gameObject()->GetComponent<engine::Animator>();
    if (Handle) {
        from_ = to_ = Handle->anchoredPosition().x;
    }
    if (!Animator) return;
    const engine::Ref<DrawerHandleTween> self(this);
    listener_ = Animator->stateEntered().AddListener([self](int hash) {
        if (self) self->OnState(hash);
    });
}

void DrawerHandleTween::OnDestroy() {
    if (Animator && listener_) Animator->stateEntered().RemoveListener(listener_);
}

void DrawerHandleTween::OnState(int stateHash) {
    const bool opening = stateHash == engine::Animator::StringToHash(OpeningState) ||
                         stateHash == engine::Animator::StringToHash(OpenState);
    const float target = opening ? OpenX : ClosedX;
    // Opening and Open share one target, so entering Open during the slide must not restart it;
    // that would reset elapsed_ and stretch the movement.
    if (target == to_ && (moving_ || !Handle || Handle->anchoredPosition().x == target)) return;
    // Starting from the present x lets a slide reverse halfway without a jump.
    from_ = Handle ? Handle->anchoredPosition().x : to_;
    to_ = target;
    elapsed_ = 0.0f;
    moving_ = true;
}

void DrawerHandleTween::Update() {
    if (!moving_ || !Handle) return;
    elapsed_ += engine::Time::deltaTime();
    const float t = Duration > 0.0f ? std::min(1.0f, elapsed_ / Duration) : 1.0f;
    // Fast first, then slowing: halfway through the time, t = 0.5 gives 0.75, so a slide from -360
    // to -760 is already at -660.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const engine::Vector2 p = Handle->anchoredPosition();
    Handle->SetAnchoredPosition({from_ + (to_ - from_) * eased, p.y});
    if (t >= 1.0f) moving_ = false;
}

} // namespace mireholt
