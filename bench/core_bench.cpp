// A full board's worth of scene objects: 24,000 game objects, each with its transform and two
// components, one of which takes Update. One round creates them all, steps one frame (their
// Awake, OnEnable, Start, Update) and destroys them all (Destroy, then the destroy pass of the
// next frame). The round's budget is 20 ms in a release build.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

using engine::GameObject;

constexpr int kObjects = 24000;

// Stands for a board piece's behaviour: it does a little work every frame.
class Piece : public engine::MonoBehaviour {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// Stands for a piece's data holder: no per-frame work.
class PieceData : public engine::MonoBehaviour {
public:
    int kind = 0;
};

void BM_CreateStepDestroy(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::Time::Reset();
    engine::Runtime runtime;
    std::vector<GameObject*> objects;
    objects.reserve(kObjects);
    for (auto _ : state) {
        objects.clear();
        for (int i = 0; i < kObjects; ++i) {
            GameObject* go = GameObject::New("Piece");
            go->AddComponent<Piece>();
            go->AddComponent<PieceData>()->kind = i;
            objects.push_back(go);
        }
        runtime.Step();
        for (GameObject* go : objects) engine::Object::Destroy(go);
        runtime.Step();
        benchmark::DoNotOptimize(engine::World::Get().gameObjectCount());
    }
    state.counters["objects"] = kObjects;
    engine::World::Get().Reset();
}
BENCHMARK(BM_CreateStepDestroy)->Unit(benchmark::kMillisecond);

// The steady state: one frame over a full board that stays.
void BM_StepFullBoard(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::Time::Reset();
    engine::Runtime runtime;
    for (int i = 0; i < kObjects; ++i) {
        GameObject* go = GameObject::New("Piece");
        go->AddComponent<Piece>();
        go->AddComponent<PieceData>();
    }
    runtime.Step();
    for (auto _ : state) runtime.Step();
    engine::World::Get().Reset();
}
BENCHMARK(BM_StepFullBoard)->Unit(benchmark::kMillisecond);

} // namespace
