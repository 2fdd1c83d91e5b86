#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"

namespace mireholt {

void RegisterScenes() { engine::SceneManager::RegisterScene(0, "MainMenu", BuildMainMenuScene); }

} // namespace mireholt
