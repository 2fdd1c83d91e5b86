#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "scenes/Scenes.h"

namespace mireholt {
namespace {

// A 32 × 32 tile of pixel art: a dark outline, a flat face and a lighter top edge, in white so
// that a renderer's colour tints it.
std::shared_ptr<engine::Texture2D> TileTexture() {
    constexpr int kSide = 32;
    auto tex = engine::Texture2D::Create(kSide, kSide);
    tex->SetFilterMode(engine::FilterMode::Point);
    std::vector<engine::Color32> px(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool corner = (x == 0 || x == kSide - 1) && (y == 0 || y == kSide - 1);
            const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            const bool light = !edge && y >= kSide - 4;
            const uint8_t v = corner ? 0 : edge ? 60 : light ? 255 : 200;
            px[static_cast<size_t>(y * kSide + x)] = {v, v, v, static_cast<uint8_t>(corner ? 0 : 255)};
        }
    }
    tex->SetPixels32(px);
    tex->Apply();
    return tex;
}

} // namespace

// A stand-in until the menu's own components exist: the named objects scripts look for, and a
// camera over a row of tiles so that the frame shows something.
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

    auto* cameraObject = engine::GameObject::New("MainCamera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(3);
    camera->SetBackgroundColor(engine::Color(0.16f, 0.20f, 0.27f, 1));

    auto tile = engine::Sprite::Create(TileTexture(), engine::Rect(0, 0, 32, 32), {0.5f, 0.5f}, 32);
    const engine::Color colours[] = {{0.85f, 0.45f, 0.25f, 1}, {0.35f, 0.70f, 0.40f, 1}, {0.35f, 0.55f, 0.85f, 1}};
    for (int i = 0; i < 3; ++i) {
        auto* go = engine::GameObject::New("MenuTile" + std::to_string(i + 1));
        go->transform()->SetParent(root->transform(), false);
        go->transform()->SetLocalPosition({static_cast<float>(i - 1) * 1.25f, 0, 0});
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(tile);
        r->SetColor(colours[i]);
    }
}

} // namespace mireholt
