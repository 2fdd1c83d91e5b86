#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Scenes are registered builders: a function that creates the scene's objects.
class SceneManager {
public:
    using Builder = std::function<void()>;
    static void RegisterScene(int buildIndex, std::string name, Builder builder);
    static void ClearRegistry();
    static int sceneCountInBuildSettings();

    // Loads at the start of the next frame. An unknown scene logs an error and does nothing.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loading completes (progress 0.9) at the start of the next frame; activation follows as soon
    // as allowSceneActivation is true, at the start of a frame. Unknown scenes give nullptr.
    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(const std::string& name);

    // Fired after a scene's objects woke, before any of them starts.
    static Event<Scene, LoadSceneMode>& sceneLoaded();

    // Runtime: carries out pending loads (start of every frame).
    static void ProcessPendingLoads();
};

} // namespace engine
