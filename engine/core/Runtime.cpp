/*
 * Drives the program frame by frame: Step works out the delta, moves the clock, then runs the
 * world's passes and the registered hooks in a fixed order. Boot runs the start-up hooks but only
 * queues the first scene, which gets built inside the first Step. Once Shutdown has set finished_,
 * Step and Run do nothing more.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime(RuntimeOptions options) : options_(options) {
    g_current = this;
    Application::ResetQuit();
}

Runtime::~Runtime() {
    if (g_current == this) g_current = nullptr;
}

Runtime* Runtime::current() { return g_current; }

void Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
    hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void Runtime::RunHooks(FramePhase phase) {
    for (auto& h : hooks_[static_cast<int>(phase)]) Debug::Contained(h, "in the frame loop");
}

void Runtime::Boot(int firstSceneIndex) {
    // The hooks go first because LoadScene looks the index up at once: a scene that a hook
    // registers must already be there.
    StartupHooks::RunAll();
    SceneManager::LoadScene(firstSceneIndex);
}

void Runtime::Step() {
    if (finished_) return;
    double dt;
    auto now = std::chrono::steady_clock::now();
    // The first frame has no earlier time point to measure from, so it takes fixedDelta even on a
    // real clock.
    if (deltaSource_) dt = deltaSource_();
    else if (options_.fixedClock || firstFrame_) dt = options_.fixedDelta;
    else dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    firstFrame_ = false;
    // The clock must move before loads are processed: the load Boot queued at frame 0 runs only
    // once frameCount is 1.
    Time::AdvanceFrame(dt);

    World& w = World::Get();
    MainThread::BeginFrame();
    try {
        SceneManager::ProcessPendingLoads();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("unknown exception while loading a scene");
    }
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::UIEvents);
    w.StartPass();
    w.UpdatePass();
    w.CoroutinePass();
    w.InvokePass();
    MainThread::RunReady();
    w.LateUpdatePass();
    w.DestroyPass();
    RunHooks(FramePhase::Layout);
    RunHooks(FramePhase::Render);
    w.EndOfFramePass();
    RunHooks(FramePhase::FrameEnd);
    if (Application::isQuitRequested()) Shutdown();
}

long long Runtime::Run(long long maxFrames) {
    long long n = 0;
    while (!finished_ && (maxFrames < 0 || n < maxFrames)) {
        Step();
        ++n;
    }
    return n;
}

void Runtime::Shutdown() {
    if (finished_) return;
    // Set before the teardown, so that a Shutdown called from a quit handler returns at once.
    finished_ = true;
    Application::SetQuitting(true);
    World& w = World::Get();
    w.SendApplicationQuit();
    for (int h : w.loadedScenes()) w.DestroySceneObjects(h);
    w.DestroySceneObjects(w.dontDestroyOnLoadScene());
    w.DestroyPass();
    RunHooks(FramePhase::Shutdown);
    PlayerPrefs::Save();
}

} // namespace engine
