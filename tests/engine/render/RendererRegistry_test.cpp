/*
 * Checks that the renderer registry keeps its renderers in draw order, by making many random
 * changes and comparing it with a list sorted from scratch. The test keeps its own list of live
 * renderers in step with each change, and Expected sorts a copy of it by layer position, sorting
 * order and creation order. Further tests cover the limits of the sorting order and the layer list
 * that supplies the layer positions.
 */
#include "engine/render/RendererRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "engine/core/Instantiate.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class RendererRegistryTest : public RenderFixture {
protected:
    // What the draw order must be, computed from scratch (creation orders are unique).
    static std::vector<Renderer*> Expected(std::vector<Renderer*> all) {
        std::sort(all.begin(), all.end(), [](const Renderer* a, const Renderer* b) {
            auto key = [](const Renderer* r) {
                // Layers compare by their place in the layer list, not by id, and later fields
                // matter only when the earlier ones tie.
                return std::make_tuple(SortingLayer::GetLayerValueFromID(r->sortingLayerID()), r->sortingOrder(),
                                       r->creationOrder());
            };
            return key(a) < key(b);
        });
        return all;
    }
};

TEST_F(RendererRegistryTest, StaysInDrawOrderThroughAddsRemovalsReordersAndLayerChanges) {
    // The fixed seed repeats the same steps on every run, so a failing step number can be
    // reproduced.
    std::mt19937 rng(7);
    const int back = SortingLayer::Add("Back");
    const int front = SortingLayer::Add("Front");
    const int layers[] = {0, back, front};
    std::vector<Renderer*> live;
    for (int step = 0; step < 600; ++step) {
        const int action = static_cast<int>(rng() % 10);
        // Of ten actions, 0 to 3 add, 4 and 5 destroy, 6 and 7 reorder, 8 changes the layer and 9
        // copies. An empty list forces an add, since the other branches take rng() % live.size().
        // Orders run from -3 to 3, so ties are common and creation order gets tested.
        if (action < 4 || live.empty()) {
            SpriteRenderer* r = AddSprite("R", {0, 0}, nullptr, static_cast<int>(rng() % 7) - 3);
            r->SetSortingLayerID(layers[rng() % 3]);
            live.push_back(r);
        } else if (action < 6) {
            const size_t i = rng() % live.size();
            // Destroy first, while the list still holds the pointer, then erase it so that
            // Expected never reads a destroyed renderer.
            Object::DestroyImmediate(live[i]->gameObject());
            live.erase(live.begin() + static_cast<ptrdiff_t>(i));
        } else if (action < 8) {
            live[rng() % live.size()]->SetSortingOrder(static_cast<int>(rng() % 7) - 3);
        } else if (action == 8) {
            live[rng() % live.size()]->SetSortingLayerID(layers[rng() % 3]);
        } else {
            // Copies are new renderers, later in creation order than everything so far.
            Renderer* src = live[rng() % live.size()];
            live.push_back(Instantiate(static_cast<SpriteRenderer*>(src)));
        }
        // Read sometimes, so that changes pile up between reads too.
        if (rng() % 3 == 0) {
            ASSERT_EQ(RendererRegistry::Get().InDrawOrder(), Expected(live)) << "step " << step;
            ASSERT_EQ(RendererRegistry::Get().count(), live.size());
        }
    }
    // A new layer list re-sorts everything.
    SortingLayer::Reset();
    EXPECT_EQ(RendererRegistry::Get().InDrawOrder(), Expected(live));
}

TEST_F(RendererRegistryTest, SortingOrdersAreClampedToSixteenBits) {
    SpriteRenderer* r = AddSprite("R", {0, 0}, nullptr);
    // Clamping differs from cutting to 16 bits, which would turn 100000 into -31072.
    r->SetSortingOrder(100000);
    EXPECT_EQ(r->sortingOrder(), 32767);
    r->SetSortingOrder(-100000);
    EXPECT_EQ(r->sortingOrder(), -32768);
}

TEST(SortingLayerTest, LayersDrawInListOrderAndKeepTheirIds) {
    // This test doesn't use the fixture, so it resets the shared layer list itself, before and
    // after.
    SortingLayer::Reset();
    EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
    const int a = SortingLayer::Add("Board");
    const int b = SortingLayer::Add("Overlay");
    EXPECT_EQ(SortingLayer::Add("Board"), a) << "a name is added once";
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(0), 0);
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(a), 1);
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(b), 2);
    EXPECT_EQ(SortingLayer::IDToName(b), "Overlay");
    // An unknown name gives 0, the same id as "Default", so the result alone can't tell the two
    // apart.
    EXPECT_EQ(SortingLayer::NameToID("Nowhere"), 0);
    EXPECT_EQ(SortingLayer::IDToName(12345), "");
    EXPECT_FALSE(SortingLayer::IsValid(12345));
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(12345), 0);
    SortingLayer::Reset();
}

} // namespace
} // namespace engine
