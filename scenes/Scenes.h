#pragma once

namespace mireholt {

// Registers every scene builder with the engine under its build index and name.
void RegisterScenes();

// Scene 0, the main menu.
void BuildMainMenuScene();

// Scene 1, the layout editor.
void BuildEditorScene();

} // namespace mireholt
