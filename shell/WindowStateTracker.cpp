/*
 * Keeps a shared reference to the live tracker, set in Awake and dropped in OnDestroy, and passes
 * the engine's frame and quit callbacks on to WindowModeSettings, which does the work.
 */
#include "shell/WindowStateTracker.h"

#include "shell/WindowModeSettings.h"

namespace mireholt {
namespace {

engine::Ref<WindowStateTracker>& TheInstance() {
    static engine::Ref<WindowStateTracker> instance;
    return instance;
}

engine::IEnumerator MaximizeAfterTwoFrames() {
    co_yield nullptr;
    co_yield nullptr;
    WindowModeSettings::MaximizeWindow();
}

} // namespace

engine::Ref<WindowStateTracker> WindowStateTracker::Instance() { return TheInstance(); }

void WindowStateTracker::Awake() { TheInstance() = this; }

void WindowStateTracker::OnDestroy() {
    // A tracker destroyed after another one has awoken must not clear the newer one's reference.
    if (TheInstance().get() == this) TheInstance() = nullptr;
}

void WindowStateTracker::Update() { WindowModeSettings::TrackWindowSize(); }

void WindowStateTracker::OnApplicationQuit() { WindowModeSettings::SaveWindowState(true); }

engine::Coroutine WindowStateTracker::StartMaximize() { return StartCoroutine(MaximizeAfterTwoFrames()); }

} // namespace mireholt
