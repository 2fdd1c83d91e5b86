/*
 * Compares point and ray queries with a brute-force model on random scenes. Build creates boxes
 * and records them in live_ with a rising order number, ExpectedAt and ExpectedRay work out
 * answers from that list alone, and CheckQueries compares them with the engine's. The model reads
 * bounds directly from each box, so transform moves must be synced before the engine is queried.
 * live_ must hold just boxes that still exist, since every expected answer dereferences all of
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "tests/engine/physics2d/Physics2DFixture.h"

namespace engine {
namespace {

// The spatial hash against a plain search over every box: random boxes on and off cell borders,
// some too big for the hash, points and rays that often land on edges and corners.
class ColliderRegistryModelTest : public Physics2DFixture {
protected:
    // A live box with its age. The order number decides ties, standing in for the engine's rule
    // that the most recently enabled collider wins.
    struct Reference {
        BoxCollider2D* box;
        int order;  // creation order; later is newer
    };

    void Build(std::mt19937& rng, int count) {
        // Centres fall on quarter units from -20 to 20, so equal edges and shared corners are
        // common.
        std::uniform_int_distribution<int> quarter(-80, 80);
        std::uniform_int_distribution<int> layer(8, 11);
        // Size 1 appears three times to make it the likeliest pick; 0 gives boxes without width or
        // height.
        const float sizes[] = {0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 2.0f, 3.0f, 12.0f};
        std::uniform_int_distribution<int> pick(0, 7);
        for (int i = 0; i < count; ++i) {
            BoxCollider2D* box = Box("Box" + std::to_string(i), {quarter(rng) * 0.25f, quarter(rng) * 0.25f},
                                     layer(rng), {sizes[pick(rng)], sizes[pick(rng)]});
            // A turned box has wider axis-aligned bounds than its size, and those bounds are what
            // both sides test.
            if (i % 17 == 0) box->transform()->SetLocalEulerAngles({0, 0, 30});
            // next_ keeps counting over repeated Build calls, so boxes added later rank as newer
            // than all earlier ones.
            live_.push_back({box, next_++});
        }
    }

    // Edges are inclusive on all four sides, so a point shared by two touching boxes is held by
    // both.
    static bool Holds(const BoxCollider2D* box, Vector2 p) {
        Bounds b = box->bounds();
        return p.x >= b.min().x && p.x <= b.max().x && p.y >= b.min().y && p.y <= b.max().y;
    }
    static bool InMask(const BoxCollider2D* box, int mask) { return (mask >> box->gameObject()->layer()) & 1; }

    std::vector<Collider2D*> ExpectedAt(Vector2 p, int mask) const {
        std::vector<Reference> hits;
        for (const Reference& r : live_)
            if (InMask(r.box, mask) && Holds(r.box, p)) hits.push_back(r);
        // Newest first, the same order OverlapPointAll has to return, since the lists are compared
        // element by element.
        std::sort(hits.begin(), hits.end(), [](const Reference& a, const Reference& b) { return a.order > b.order; });
        std::vector<Collider2D*> out;
        for (const Reference& r : hits) out.push_back(r.box);
        return out;
    }

    // Nearest entry distance of the ray into each box (slab test), ties to the newest.
    std::pair<Collider2D*, double> ExpectedRay(Vector2 o, Vector2 d, float distance, int mask) const {
        // A ray that starts in or on a box hits it at distance 0, and the newest such box wins,
        // whatever lies ahead.
        std::vector<Collider2D*> inside = ExpectedAt(o, mask);
        if (!inside.empty()) return {inside.front(), 0.0};
        double len = std::hypot(double(d.x), double(d.y));
        double ux = d.x / len, uy = d.y / len;
        Collider2D* best = nullptr;
        double bestT = std::numeric_limits<double>::infinity();
        int bestOrder = -1;
        for (const Reference& r : live_) {
            if (!InMask(r.box, mask)) continue;
            Bounds b = r.box->bounds();
            // lo and hi bound the stretch of ray still inside the box, in world units because the
            // direction is normalised. An infinite distance simply leaves hi unbounded.
            double lo = 0.0, hi = distance;
            auto slab = [&](double origin, double u, double mn, double mx) {
                // A ray parallel to this axis never crosses its faces, and dividing by zero could
                // give NaN. It either stays within the slab, changing nothing, or misses, and hi =
                // -1 then forces lo > hi.
                if (u == 0.0) {
                    if (origin < mn || origin > mx) hi = -1.0;
                    return;
                }
                // From origin 0 heading right, a box from 2.5 to 3.5 gives t0 = 2.5 and t1 = 3.5.
                // Heading left the far face comes first in the formula, hence the swap.
                double t0 = (mn - origin) / u, t1 = (mx - origin) / u;
                if (t0 > t1) std::swap(t0, t1);
                lo = std::max(lo, t0);
                hi = std::min(hi, t1);
            };
            slab(o.x, ux, b.min().x, b.max().x);
            slab(o.y, uy, b.min().y, b.max().y);
            // Equality is kept as a hit: a ray touching just a corner enters and leaves at the
            // same distance.
            if (lo > hi) continue;
            if (lo < bestT || (lo == bestT && r.order > bestOrder)) {
                best = r.box;
                bestT = lo;
                bestOrder = r.order;
            }
        }
        return {best, bestT};
    }

    // Failed ASSERT checks return from this helper alone, so a test goes on with its later steps
    // after a mismatch here.
    void CheckQueries(std::mt19937& rng, int count) {
        // Points reach from -25 to 25, past the outermost box centres at 20, so some queries start
        // in sparse or empty space.
        std::uniform_int_distribution<int> coord(-100, 100);
        std::uniform_int_distribution<int> maskPick(0, 2);
        const int masks[] = {Physics2D::AllLayers, (1 << 8) | (1 << 10), 1 << 11};
        const Vector2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {2, -1}, {0.3f, 0.7f}};
        std::uniform_int_distribution<int> dirPick(0, 7);
        const float distances[] = {std::numeric_limits<float>::infinity(), 3.0f, 10.25f};
        std::uniform_int_distribution<int> distPick(0, 2);
        for (int i = 0; i < count; ++i) {
            // Quarter steps put many points on the edges and corners of boxes and cells.
            Vector2 p(coord(rng) * 0.25f, coord(rng) * 0.25f);
            int mask = masks[maskPick(rng)];
            std::vector<Collider2D*> expected = ExpectedAt(p, mask);
            ASSERT_EQ(Physics2D::OverlapPointAll(p, mask), expected) << "at " << p;
            ASSERT_EQ(Physics2D::OverlapPoint(p, mask), expected.empty() ? nullptr : expected.front()) << "at " << p;

            Vector2 d = directions[dirPick(rng)];
            float distance = distances[distPick(rng)];
            auto [want, wantT] = ExpectedRay(p, d, distance, mask);
            RaycastHit2D hit = Physics2D::Raycast(p, d, distance, mask);
            ASSERT_EQ(hit.collider, want) << "from " << p << " towards " << d << " within " << distance;
            // Without a hit the model's distance is infinity, so distances are compared for hits
            // alone.
            if (want) {
                ASSERT_NEAR(hit.distance, wantT, 1e-4) << "from " << p << " towards " << d;
            }
        }
    }

    std::vector<Reference> live_;
    int next_ = 0;
};

TEST_F(ColliderRegistryModelTest, AgreesWithASearchOverEveryBox) {
    std::mt19937 rng(20240611);
    Build(rng, 400);
    CheckQueries(rng, 3000);
}

TEST_F(ColliderRegistryModelTest, AgreesAfterMovesResizesAndRemovals) {
    std::mt19937 rng(77);
    Build(rng, 300);
    CheckQueries(rng, 200);
    std::uniform_int_distribution<int> quarter(-80, 80);
    for (size_t i = 0; i < live_.size(); i += 3)
        live_[i].box->transform()->SetPosition({quarter(rng) * 0.25f, quarter(rng) * 0.25f, 0});
    for (size_t i = 1; i < live_.size(); i += 7) live_[i].box->SetSize({2.5f, 0.5f});
    // The moves above went through the transforms, and the engine takes those in on a sync. The
    // model sees them straight away, so both sides would differ without this call.
    Physics2D::SyncTransforms();
    CheckQueries(rng, 1000);

    std::vector<Reference> kept;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (i % 4 == 0) Object::DestroyImmediate(live_[i].box->gameObject());
        else kept.push_back(live_[i]);
    }
    // Drops the pointers to destroyed boxes before the model reads them again. The survivors keep
    // their order numbers, so ties still resolve as before.
    live_ = kept;
    Build(rng, 100);  // reuses freed places in the registry
    CheckQueries(rng, 1000);
}

} // namespace
} // namespace engine
