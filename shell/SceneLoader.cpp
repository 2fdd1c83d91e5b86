#include "shell/SceneLoader.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Slider.h"

namespace mireholt {

SceneLoader::ProgressBar::ProgressBar(engine::Slider* slider) : slider_(slider) {}

void SceneLoader::ProgressBar::Set(float value) const {
    if (engine::Slider* slider = slider_.get()) slider->SetValue(value);
    else if (sink_) sink_(value);
}

float SceneLoader::ShownProgress(float from, float to, float engineProgress) {
    float p = engine::Mathf::Clamp01(engineProgress / LoadedProgress);
    return from + (to - from) * p;
}

engine::IEnumerator SceneLoader::LoadSceneByIndex(int buildIndex, engine::Ref<engine::GameObject> loadingRoot,
                                                  ProgressBar progressBar, engine::LoadSceneMode mode,
                                                  bool holdActivation, float from, float to) {
    // Named locals, never temporaries, in a co_yield: GCC 12 destroys such temporaries twice.
    StartLoad start = [buildIndex, mode] { return engine::SceneManager::LoadSceneAsync(buildIndex, mode); };
    engine::IEnumerator load =
        RunLoad(std::move(start), std::move(loadingRoot), std::move(progressBar), holdActivation, {}, from, to);
    co_yield std::move(load);
}

engine::IEnumerator SceneLoader::LoadSceneByName(std::string sceneName, engine::Ref<engine::GameObject> loadingRoot,
                                                 ProgressBar progressBar, engine::LoadSceneMode mode,
                                                 bool holdActivation, float from, float to) {
    StartLoad start = [sceneName, mode] { return engine::SceneManager::LoadSceneAsync(sceneName, mode); };
    engine::IEnumerator load =
        RunLoad(std::move(start), std::move(loadingRoot), std::move(progressBar), holdActivation, {}, from, to);
    co_yield std::move(load);
}

// A load, frame by frame: show the overlay and put the bar at `from`; one frame later start the
// load; then every frame map the engine's progress onto the bar until the operation is done,
// releasing a held activation once the bar is full.
engine::IEnumerator SceneLoader::RunLoad(StartLoad start, engine::Ref<engine::GameObject> loadingRoot,
                                         ProgressBar progressBar, bool holdActivation, StartedCallback onStarted,
                                         float from, float to) {
    from = engine::Mathf::Clamp01(from);
    to = engine::Mathf::Clamp01(to);
    if (from > to) to = from;
    if (loadingRoot) loadingRoot->SetActive(true);
    progressBar.Set(from);
    co_yield nullptr;

    engine::AsyncOperationPtr operation = start ? start() : nullptr;
    if (onStarted) onStarted(operation);
    if (!operation) {
        engine::Debug::LogError("SceneLoader: the scene load did not start; the loading overlay stays shown");
        co_return;
    }
    operation->SetAllowSceneActivation(!holdActivation);

    while (!operation->isDone()) {
        progressBar.Set(ShownProgress(from, to, operation->progress()));
        if (holdActivation && operation->progress() / LoadedProgress >= 1.0f) operation->SetAllowSceneActivation(true);
        co_yield nullptr;
    }
}

} // namespace mireholt
