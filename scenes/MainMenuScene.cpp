#include "engine/core/GameObject.h"
#include "scenes/Scenes.h"

namespace mireholt {

// A stand-in until the menu's own components exist: the named objects scripts look for.
void BuildMainMenuScene() {
    auto* root = engine::GameObject::New("MainMenu");
    for (const char* name : {"HomeTabButton", "SavesTabButton", "QuitButton"}) {
        auto* b = engine::GameObject::New(name);
        b->transform()->SetParent(root->transform(), false);
    }
    auto* home = engine::GameObject::New("MenuHomeGroup");
    home->transform()->SetParent(root->transform(), false);
    auto* saves = engine::GameObject::New("SavesPanel");
    saves->transform()->SetParent(root->transform(), false);
    saves->SetActive(false);
}

} // namespace mireholt
