/*
 * Keeps the base and the jitter as separate parts and places their sum anew after either changes,
 * so the two setters can run in any order and repeat.
 */
#include "shell/MenuDecoration.h"

#include "engine/ui/RectTransform.h"

namespace mireholt {

void MenuDecoration::SetBase(engine::Vector2 position, float angle) {
    base_ = position;
    baseAngle_ = angle;
    Apply();
}

void MenuDecoration::SetJitter(engine::Vector2 offset, float angle) {
    jitter_ = offset;
    jitterAngle_ = angle;
    Apply();
}

void MenuDecoration::SetShown(bool shown) {
    shown_ = shown;
    // Scale alone hides it; base and jitter can still change meanwhile and hold when it is shown
    // again.
    transform()->SetLocalScale(shown ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 1});
}

void MenuDecoration::Apply() {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!rt) return;
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(base_ + jitter_);
    rt->SetLocalEulerAngles({0, 0, baseAngle_ + jitterAngle_});
}

} // namespace mireholt
