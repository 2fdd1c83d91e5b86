#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace engine {
class Slider;
}

namespace mireholt {

// Scene changes as coroutines that show a loading overlay and map the engine's load progress
// onto a caller-chosen part of a progress bar. The caller starts the routine with
// StartCoroutine or yields it from its own; nothing happens until the engine steps it.
class SceneLoader {
public:
    // Where the bar's value (0..1) goes: a UI slider (set while it lives), a function, or none.
    class ProgressBar {
    public:
        ProgressBar() = default;
        ProgressBar(std::nullptr_t) {}
        ProgressBar(engine::Slider* slider);
        template <class F>
            requires std::is_invocable_v<F&, float> && (!std::is_convertible_v<F, engine::Slider*>) &&
                     (!std::is_same_v<std::decay_t<F>, std::nullptr_t>)
        ProgressBar(F sink) : sink_(std::move(sink)) {}

        void Set(float value) const;
        explicit operator bool() const { return slider_ || static_cast<bool>(sink_); }

    private:
        engine::Ref<engine::Slider> slider_;
        std::function<void(float)> sink_;
    };
    // Begins a load; nullptr when the engine refused the scene.
    using StartLoad = std::function<engine::AsyncOperationPtr()>;
    using StartedCallback = std::function<void(const engine::AsyncOperationPtr&)>;

    // The engine's progress stops here while activation is held and reaches it once loaded.
    static constexpr float LoadedProgress = 0.9f;

    // from and to are clamped to 0..1 and to is raised to from. The overlay is shown in the first
    // step and never hidden here; the load starts one frame later so the overlay is drawn first.
    // With holdActivation the new scene activates only once the bar is full.
    static engine::IEnumerator LoadSceneByIndex(int buildIndex, engine::Ref<engine::GameObject> loadingRoot,
                                                ProgressBar progressBar, engine::LoadSceneMode mode,
                                                bool holdActivation, float from, float to);
    static engine::IEnumerator LoadSceneByName(std::string sceneName, engine::Ref<engine::GameObject> loadingRoot,
                                               ProgressBar progressBar, engine::LoadSceneMode mode,
                                               bool holdActivation, float from, float to);

    // The common body. A start that gives no operation ends the routine with an error logged;
    // the overlay stays shown and the bar stays at from.
    static engine::IEnumerator RunLoad(StartLoad start, engine::Ref<engine::GameObject> loadingRoot,
                                       ProgressBar progressBar, bool holdActivation, StartedCallback onStarted,
                                       float from, float to);

    // The bar value for an engine progress, with from and to already clamped.
    static float ShownProgress(float from, float to, float engineProgress);
};

} // namespace mireholt
