// Point and ray queries on a full board: 80 × 60 cells, a unit collider in every cell on each of
// the five item layers (24,000 colliders), as a large saved layout loads. The place tool asks one
// zero-length ray per frame and the clipboard and eyedropper ask point queries cell by cell; each
// should stay well under 1 µs. The once-a-frame pose check over every collider is measured too.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "editor/BoardGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"

namespace {

using engine::Physics2D;
using engine::Vector2;

constexpr int kMinX = mireholt::BoardGeometry::MinX, kMaxX = mireholt::BoardGeometry::MaxX;
constexpr int kMinY = mireholt::BoardGeometry::MinY, kMaxY = mireholt::BoardGeometry::MaxY;
constexpr int kFirstLayer = mireholt::BoardGeometry::FrontLayer, kLayers = 5;
constexpr int kQueries = 10000;

struct Board {
    std::vector<Vector2> cells;  // random cell centres on the board
    std::vector<int> masks;      // random two-layer block masks
};

const Board& FullBoard() {
    static const Board board = [] {
        for (int layer = kFirstLayer; layer < kFirstLayer + kLayers; ++layer)
            for (int x = kMinX; x <= kMaxX; ++x)
                for (int y = kMinY; y <= kMaxY; ++y) {
                    engine::GameObject* go = engine::GameObject::New("Piece");
                    go->SetLayer(layer);
                    go->transform()->SetPosition(engine::Vector3(float(x), float(y), 0));
                    go->AddComponent<engine::BoxCollider2D>();
                }
        Board b;
        std::mt19937 rng(1234);
        std::uniform_int_distribution<int> cx(kMinX, kMaxX), cy(kMinY, kMaxY), layer(0, kLayers - 1);
        for (int i = 0; i < kQueries; ++i) {
            b.cells.emplace_back(float(cx(rng)), float(cy(rng)));
            b.masks.push_back((1 << (kFirstLayer + layer(rng))) | (1 << (kFirstLayer + layer(rng))));
        }
        Physics2D::SyncTransforms();
        return b;
    }();
    return board;
}

void BM_OverlapPoint(benchmark::State& state) {
    const Board& b = FullBoard();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics2D::OverlapPoint(b.cells[i], b.masks[i]));
        i = (i + 1) % kQueries;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapPoint);

void BM_RaycastZeroLength(benchmark::State& state) {
    const Board& b = FullBoard();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics2D::Raycast(b.cells[i], Vector2::zero(), 1e30f, b.masks[i]));
        i = (i + 1) % kQueries;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastZeroLength);

void BM_OverlapPointAll(benchmark::State& state) {
    const Board& b = FullBoard();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics2D::OverlapPointAll(b.cells[i]));
        i = (i + 1) % kQueries;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapPointAll);

// Between cells where nothing is listed: the hash lookup alone.
void BM_OverlapPointOffBoard(benchmark::State& state) {
    const Board& b = FullBoard();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics2D::OverlapPoint(b.cells[i] + Vector2(200, 0)));
        i = (i + 1) % kQueries;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapPointOffBoard);

// The worst ray: a mask that matches nothing, so it walks a whole row of the board.
void BM_RaycastAcrossTheBoard(benchmark::State& state) {
    const Board& b = FullBoard();
    size_t i = 0;
    for (auto _ : state) {
        Vector2 origin(float(kMinX) - 5.0f, b.cells[i].y);
        benchmark::DoNotOptimize(Physics2D::Raycast(origin, Vector2::right(), 1e30f, 1 << mireholt::BoardGeometry::GroundLayer));
        i = (i + 1) % kQueries;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAcrossTheBoard);

// What the first query of every frame pays to take in transform moves.
void BM_SyncTransformsFullBoard(benchmark::State& state) {
    FullBoard();
    for (auto _ : state) Physics2D::SyncTransforms();
}
BENCHMARK(BM_SyncTransformsFullBoard)->Unit(benchmark::kMicrosecond);

} // namespace
