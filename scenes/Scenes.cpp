/*
 * Ties the three scene builders to the indexes and names they load by; the preview's name is
 * shared with PreviewStartPanel.
 */
#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "shell/PreviewStartPanel.h"

namespace mireholt {

void RegisterScenes() {
    engine::SceneManager::RegisterScene(0, "MainMenu", BuildMainMenuScene);
    engine::SceneManager::RegisterScene(1, "Editor", BuildEditorScene);
    engine::SceneManager::RegisterScene(2, std::string(PreviewStartPanel::PreviewSceneName), BuildPreviewScene);
}

} // namespace mireholt
