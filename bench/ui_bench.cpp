// A frame of a canvas of 2,000 labelled buttons: the goal is at most 4 ms a frame with the
// labels' text already laid out.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/backend/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/UIRuntime.h"

namespace engine {
namespace {

constexpr int kButtons = 2000;

struct Scene {
    std::unique_ptr<Player> player;
    GridLayoutGroup* grid = nullptr;

    Scene() {
        World::Get().Reset();
        PlayerOptions o;
        o.backend.width = 1280;
        o.backend.height = 720;
        player = std::make_unique<Player>(o);
        UIRuntime::Install(player->runtime(), *player);
        GameObject::New("EventSystem")->AddComponent<EventSystem>();
        GameObject* root = GameObject::NewWith<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        GameObject* panel = GameObject::NewWith<RectTransform>("Buttons");
        auto* prt = static_cast<RectTransform*>(panel->transform());
        prt->SetParent(root->transform(), false);
        prt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        grid = panel->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({30, 13});
        grid->SetSpacing({1, 1});
        for (int i = 0; i < kButtons; ++i) {
            GameObject* b = GameObject::NewWith<RectTransform>("Button" + std::to_string(i + 1));
            b->transform()->SetParent(panel->transform(), false);
            b->AddComponent<Image>()->SetColor(Color(0.25f, 0.4f, 0.7f, 1));
            b->AddComponent<Button>();
            GameObject* l = GameObject::NewWith<RectTransform>("Label");
            auto* lrt = static_cast<RectTransform*>(l->transform());
            lrt->SetParent(b->transform(), false);
            lrt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
            auto* t = l->AddComponent<TMP_Text>();
            t->SetFontSize(9);
            t->SetAlignment(TextAlignmentOptions::Center);
            t->SetRaycastTarget(false);
            t->SetText(std::to_string(i + 1));
        }
        for (int i = 0; i < 3; ++i) player->Step();  // atlas filled, meshes built
    }
    ~Scene() {
        player.reset();
        World::Get().Reset();
    }
};

// One frame, kept out of line so that profilers can pick the frames out of the set-up.
[[gnu::noinline]] void RunFrame(Player& player) { player.Step(); }

// Nothing changes: events, the pre-draw pass (empty) and drawing.
void BM_FrameOf2000Buttons(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) RunFrame(*scene.player);
}
BENCHMARK(BM_FrameOf2000Buttons)->Unit(benchmark::kMillisecond);

// The grid is laid out again every frame (every button moves by a pixel); texts keep their size,
// so their layout stays cached.
void BM_FrameOf2000ButtonsRelaidOut(benchmark::State& state) {
    Scene scene;
    int flip = 0;
    for (auto _ : state) {
        scene.grid->SetPadding({flip, 0, 0, 0});
        flip ^= 1;
        RunFrame(*scene.player);
    }
}
BENCHMARK(BM_FrameOf2000ButtonsRelaidOut)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace engine
