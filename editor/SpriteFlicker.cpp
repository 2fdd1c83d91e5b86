/*
 * Makes a sprite renderer's alpha waver. Init picks a place in Pattern, writes the first alpha and
 * records the local position; until it has been given a renderer, Update does nothing. Each Update
 * then moves to the next pattern entry when its time is due, eases the alpha towards it and puts
 * the object back if it was moved.
 */
#include "editor/SpriteFlicker.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace mireholt {

void SpriteFlicker::Init(engine::SpriteRenderer* target, float minAlpha, float maxAlpha, float speed) {
    target_ = target;
    minAlpha_ = minAlpha;
    maxAlpha_ = maxAlpha;
    speed_ = speed;
    basePosition_ = transform()->localPosition();
    index_ = engine::Random::Range(0, static_cast<int>(Pattern.size()));
    currentAlpha_ = targetAlpha_ = AlphaAt(index_);
    nextStepTime_ = engine::Time::time();
    if (target_) {
        engine::Color c = target_->color();
        c.a = currentAlpha_;
        target_->SetColor(c);
    }
}

float SpriteFlicker::AlphaAt(int index) const {
    const int i = engine::Mathf::Clamp(index, 0, static_cast<int>(Pattern.size()) - 1);
    const float factor = engine::Mathf::Clamp01(Pattern[static_cast<size_t>(i)]);
    return minAlpha_ + (maxAlpha_ - minAlpha_) * factor;
}

void SpriteFlicker::Update() {
    engine::SpriteRenderer* r = target_.get();
    if (!r) return;
    const float now = engine::Time::time();
    if (now >= nextStepTime_) {
        index_ = (index_ + 1) % static_cast<int>(Pattern.size());
        targetAlpha_ = AlphaAt(index_);
        nextStepTime_ = now + 0.055f / engine::Mathf::Max(speed_, 0.01f);
    }
    // Exponential easing, so two frames of 1/60 s close the same share of a gap as one of 1/30 s;
    // at speed 1 that is about 23 percent.
    const float k = engine::Mathf::Clamp01(1.0f - std::exp(-engine::Time::deltaTime() * speed_ * 8.0f));
    currentAlpha_ += (targetAlpha_ - currentAlpha_) * k;
    engine::Color c = r->color();
    c.a = currentAlpha_;
    r->SetColor(c);
    const engine::Vector3 at = transform()->localPosition();
    if (at.x != basePosition_.x || at.y != basePosition_.y || at.z != basePosition_.z)
        transform()->SetLocalPosition(basePosition_);
}

} // namespace mireholt
