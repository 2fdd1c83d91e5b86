#pragma once

namespace mireholt {

// Registers every scene builder with the engine under its build index and name.
void RegisterScenes();

// Scene 0, the main menu.
void BuildMainMenuScene();

// Scene 1, the layout editor.
void BuildEditorScene();

// Scene 2, the item preview, loaded by name from the menu.
void BuildPreviewScene();

} // namespace mireholt
