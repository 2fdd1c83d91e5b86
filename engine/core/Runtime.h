#pragma once
#include <chrono>
#include <functional>
#include <vector>

namespace engine {

// Points in a frame where the engine's other parts (input, UI, rendering, the window) plug in.
enum class FramePhase { Input, UIEvents, Layout, Render, FrameEnd, Shutdown, Count };

struct RuntimeOptions {
    // Headless runs step a fixed clock so that they are repeatable.
    bool fixedClock = true;
    double fixedDelta = 1.0 / 60.0;
};

// The frame loop. A frame: pending scene loads, input, UI events, Start and Update, coroutines,
// timed invocations and main-thread continuations, LateUpdate, the destroy pass, layout,
// rendering, end-of-frame coroutines. A quit requested during a frame ends the loop after it:
// OnApplicationQuit to every live component, scenes torn down, preferences saved.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process, or nullptr.
    static Runtime* current();

    void AddHook(FramePhase phase, std::function<void()> hook);
    // Tests drive time by hand: the function gives each frame's real delta in seconds.
    void SetDeltaSource(std::function<double()> source) { deltaSource_ = std::move(source); }

    // Runs the start-up hooks once and asks for the first scene (built at the start of frame 1).
    void Boot(int firstSceneIndex);
    void Step();
    // Steps until quit or until `maxFrames` frames ran (negative: no limit). Returns frames run.
    long long Run(long long maxFrames = -1);
    bool finished() const { return finished_; }
    // The quit sequence; Step calls it when a quit was requested. Safe to call twice.
    void Shutdown();

private:
    void RunHooks(FramePhase phase);
    RuntimeOptions options_;
    std::function<double()> deltaSource_;
    std::vector<std::function<void()>> hooks_[static_cast<int>(FramePhase::Count)];
    std::chrono::steady_clock::time_point last_;
    bool firstFrame_ = true;
    bool finished_ = false;
};

} // namespace engine
