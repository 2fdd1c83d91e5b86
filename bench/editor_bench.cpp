// A full board placed in one batch, as the world load and a big paste do: 80 × 60 cells on each
// of the five layers, 24,000 pieces, each spawned with its renderer, collider and GridPiece,
// registered in the cell map, given its looks (every Front piece has an uncovered look, every
// Detail piece a flickering glow) and its saved record, then the one refresh at the end of the
// batch. Each round starts from an empty editor scene (not timed). The goal is at most 60 ms a
// board in a release build. Clearing the board again is timed too.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/BoardGeometry.h"
#include "bench/EditorBenchSupport.h"
#include "editor/EditorNames.h"
#include "editor/GridPiece.h"
#include "editor/ItemCategory.h"
#include "editor/ItemDefinition.h"
#include "editor/PlacementUtility.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "saves/WorldSaveController.h"
#include "shell/AssetCache.h"

namespace {

using namespace mireholt;

using bench::ContentDir;
using bench::Item;

// The editor scene's two objects the pieces need, and one item per layer.
struct Board {
    engine::GameObject* root = nullptr;
    WorldSaveController* owner = nullptr;
    std::vector<ItemDefinition*> items;

    Board() {
        engine::World::Get().Reset();
        GridPiece::Reset();
        root = engine::GameObject::New(std::string(EditorNames::PlacementControllerObjectName));
        owner = engine::GameObject::New(std::string(EditorNames::WorldSaveControllerObjectName))
                    ->AddComponent<WorldSaveController>();
        owner->SetObjectsRoot(root);
        owner->SetData(std::make_shared<SaveData>());
        owner->SetReady(true);
        items = {Item("Dirt", ItemCategory::Front), Item("Stone Wall", ItemCategory::Back),
                 Item("Rope", ItemCategory::Middle), Item("Lantern", ItemCategory::Detail),
                 Item("Mark", ItemCategory::Overlay)};
    }

    void Fill() const {
        GridPiece::BeginBatch();
        for (ItemDefinition* item : items)
            for (int x = BoardGeometry::MinX; x <= BoardGeometry::MaxX; ++x)
                for (int y = BoardGeometry::MinY; y <= BoardGeometry::MaxY; ++y)
                    PlacementUtility::SpawnPlacedObject(
                        root->transform(), engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f),
                        PlacementUtility::SharedItemDefinition(item, nullptr), owner);
        GridPiece::EndBatch();
    }
};

void BM_PlaceFullBoardInOneBatch(benchmark::State& state) {
    engine::Time::Reset();
    AssetCache::Reset();
    engine::Resources::LoadIndex(ContentDir());
    {
        // Loads every sprite the board uses once, as a running editor has.
        Board warm;
        if (!warm.items[0]->sprite()) state.SkipWithError("no content: set MIREHOLT_CONTENT_DIR");
        warm.Fill();
    }
    size_t placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Board>();
        state.ResumeTiming();
        board->Fill();
        state.PauseTiming();
        placed = board->owner->data()->PlacedObjects->size();
        board.reset();  // tearing the board down is not placing
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(placed);
    GridPiece::Reset();
    engine::World::Get().Reset();
}
BENCHMARK(BM_PlaceFullBoardInOneBatch)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole board cleared in one edit (a select-all delete, an undone full paste): every piece
// leaves the cell map, its record leaves the document and its item copy is freed, in one frame's
// destroy pass. No goal of its own; it must stay linear in the number of pieces.
void BM_ClearFullBoardInOneBatch(benchmark::State& state) {
    engine::Time::Reset();
    AssetCache::Reset();
    engine::Resources::LoadIndex(ContentDir());
    size_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Board>();
        board->Fill();
        std::vector<engine::GameObject*> pieces;
        for (engine::Transform* t : board->root->transform()->children()) pieces.push_back(t->gameObject());
        state.ResumeTiming();
        GridPiece::BeginBatch();
        for (engine::GameObject* piece : pieces) engine::Object::Destroy(piece);
        GridPiece::EndBatch();
        engine::World::Get().DestroyPass();
        left = board->owner->data()->PlacedObjects->size();
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    if (left != 0) state.SkipWithError("records were left behind");
    GridPiece::Reset();
    engine::World::Get().Reset();
}
BENCHMARK(BM_ClearFullBoardInOneBatch)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
