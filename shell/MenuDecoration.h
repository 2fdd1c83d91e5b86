#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"

namespace mireholt {

// One picture scattered over the menu's home tab. Its place has two parts: the base, which the
// home tab's fitter chooses for the window's shape so that no decoration covers a button, a text
// or the feed, and a small jitter the menu's start-up draws once. Main thread only.
class MenuDecoration : public engine::MonoBehaviour {
public:
    // The most the jitter moves a decoration (units) and turns it (degrees); the fitter keeps
    // this much room around each one.
    static constexpr engine::Vector2 MaxJitter{18, 10};
    static constexpr float MaxJitterAngle = 3;

    void SetBase(engine::Vector2 position, float angle);
    void SetJitter(engine::Vector2 offset, float angle);
    // A decoration without room is shrunk away; its active flag stays the tab bar's.
    void SetShown(bool shown);
    bool shown() const { return shown_; }
    engine::Vector2 base() const { return base_; }
    float baseAngle() const { return baseAngle_; }
    engine::Vector2 jitter() const { return jitter_; }
    float jitterAngle() const { return jitterAngle_; }
    std::string TypeName() const override { return "MenuDecoration"; }

private:
    // Centred anchors and pivot; position base + jitter, angle base + jitter.
    void Apply();

    engine::Vector2 base_;
    float baseAngle_ = 0;
    engine::Vector2 jitter_;
    float jitterAngle_ = 0;
    bool shown_ = true;
};

} // namespace mireholt
