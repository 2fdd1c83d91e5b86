#pragma once
#include <array>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"

namespace mireholt {

// The flicker of a piece's glow: steps through a fixed pattern of alphas between a minimum and a
// maximum, easing towards each, and holds its object at the local position it started at.
class SpriteFlicker : public engine::MonoBehaviour {
public:
    // Factors from 0 to 1 (values outside are clamped where used).
    static constexpr std::array<float, 10> Pattern = {0.35f, 0.9f, 0.6f, 1.0f, 0.45f, 0.8f, 0.2f, 0.95f, 0.55f, 0.7f};

    // Takes the renderer and the range, starts at a random pattern position, sets the alpha now.
    void Init(engine::SpriteRenderer* target, float minAlpha, float maxAlpha, float speed);
    void Update() override;

    // minimum + (maximum − minimum) × the pattern's factor at the position (clamped to 0 … 9).
    float AlphaAt(int index) const;

    float minAlpha() const { return minAlpha_; }
    float maxAlpha() const { return maxAlpha_; }
    float speed() const { return speed_; }
    float currentAlpha() const { return currentAlpha_; }
    float targetAlpha() const { return targetAlpha_; }
    float nextStepTime() const { return nextStepTime_; }
    int index() const { return index_; }

private:
    engine::Ref<engine::SpriteRenderer> target_;
    float minAlpha_ = 0.0f;
    float maxAlpha_ = 1.0f;
    float speed_ = 1.0f;
    engine::Vector3 basePosition_;
    float currentAlpha_ = 0.0f;
    float targetAlpha_ = 0.0f;
    float nextStepTime_ = 0.0f;
    int index_ = 0;
};

} // namespace mireholt
