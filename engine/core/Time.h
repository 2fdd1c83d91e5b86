#pragma once

namespace engine {

// Frame times. Game time advances by deltaTime (a long frame's delta is capped at
// maximumDeltaTime, scaled by timeScale); unscaled and real time are never capped.
class Time {
public:
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float deltaTime() { return deltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static double realtimeSinceStartupAsDouble() { return realtime_; }
    static long long frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    static float maximumDeltaTime() { return maximumDeltaTime_; }

    // Runtime: advances one frame by `realDelta` seconds of wall (or fixed) time.
    static void AdvanceFrame(double realDelta);
    static void Reset();

private:
    static inline double time_ = 0.0;
    static inline float deltaTime_ = 0.0f;
    static inline double unscaledTime_ = 0.0;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double realtime_ = 0.0;
    static inline long long frameCount_ = 0;
    static inline float timeScale_ = 1.0f;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
};

} // namespace engine
