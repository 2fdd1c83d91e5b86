#pragma once
#include <functional>

namespace engine {

// Continuations of asynchronous work: Post may be called from any thread; the function runs on
// the main thread in a later frame (never in the frame it was posted from).
class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runtime: at frame start, takes what was posted so far; RunReady runs it.
    static void BeginFrame();
    static void RunReady();
    static void Clear();
    static size_t pendingCount();
};

} // namespace engine
