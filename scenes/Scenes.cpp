#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"

namespace mireholt {

void RegisterScenes() {
    engine::SceneManager::RegisterScene(0, "MainMenu", BuildMainMenuScene);
    engine::SceneManager::RegisterScene(1, "Editor", BuildEditorScene);
}

} // namespace mireholt
