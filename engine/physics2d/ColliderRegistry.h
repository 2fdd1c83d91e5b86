#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics2d/RaycastHit2D.h"

namespace engine {

class Collider2D;
class GameObject;
class Transform;

// The enabled colliders and a spatial hash over their world boxes, behind Physics2D's queries.
//
// Cells are one unit wide and centred on integer coordinates, so that a board piece (a unit box
// at an integer position) lies in exactly one cell; boxes wider than a few cells go on an
// oversize list that every query scans. Each cell lists its boxes oldest first, so that a query
// for the newest match reads from the back and stops early. A collider is (re)placed lazily:
// enabling it, changing its shape or finding it moved puts it on a dirty list that the next query
// works off. Transform moves are found by SyncTransforms (a pass over every collider) and, for the
// colliders a query looks at, by comparing pose versions on the spot.
//
// Main thread only. One per process; the colliders keep it up to date themselves.
class ColliderRegistry {
public:
    struct Filter {
        int layerMask = ~0;
        bool hitTriggers = true;
    };

    static ColliderRegistry& Get();

    void Register(Collider2D* c);
    // Safe to call for a collider that is not registered.
    void Unregister(Collider2D* c);
    void ShapeChanged(Collider2D* c);
    void TriggerChanged(Collider2D* c);
    // Compares every collider's pose with the one it was placed by and re-places the moved ones;
    // `frame` is remembered as the frame synced last.
    void SyncTransforms(long long frame);
    // SyncTransforms unless `frame` was synced already.
    void SyncOncePerFrame(long long frame) {
        if (frame != syncedFrame_) SyncTransforms(frame);
    }

    // The most recently registered collider whose box holds the point, or nullptr.
    Collider2D* OverlapPoint(Vector2 point, const Filter& filter);
    // Every collider whose box holds the point, the most recently registered first.
    void OverlapPointAll(Vector2 point, const Filter& filter, std::vector<Collider2D*>& out);
    // The nearest hit within `distance` along `direction` (ties: the most recently registered).
    // A zero direction or a distance that is not above 0 tests the origin alone.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, const Filter& filter,
                         bool startInColliders);

    // Registered colliders.
    size_t count() const { return liveCount_; }

private:
    struct Box {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool Holds(Vector2 p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
    };
    // What a query needs to know of a collider, as measured last. Every cell a box lies in keeps
    // a copy, so that a query reads the objects only of the boxes it cannot pass over.
    struct Listing {
        Box box;
        GameObject* gameObject = nullptr;
        const Transform* transform = nullptr;  // compared, never followed: the object may swap it
        unsigned long long poseVersion = 0;
        unsigned long long order = 0;  // registration sequence; higher is newer
        bool trigger = false;
        int slot = -1;  // the entry's
    };
    struct Entry {
        Listing listing;
        Collider2D* collider = nullptr;  // nullptr: a free slot
        int cellX0 = 0, cellY0 = 0, cellX1 = 0, cellY1 = 0;  // the cells it is listed in
        bool bucketed = false;
        bool oversize = false;
        bool inDirtyList = false;
    };
    // A cell's copy of a listing (its slot in the padding a separate field would have added).
    using CellItem = Listing;
    struct CellHash {
        size_t operator()(uint64_t k) const {
            k ^= k >> 31;
            k *= 0x9e3779b97f4a7c15ULL;
            return static_cast<size_t>(k ^ (k >> 29));
        }
    };
    struct RayState;

    ColliderRegistry() = default;
    void MarkDirty(int slot);
    void Flush();
    void Measure(Entry& e);
    void Bucket(int slot);
    void Unbucket(int slot);
    // True when the listed collider passes the filter. One that has moved since it was listed is
    // measured again (`moved`): test the entry's box then.
    bool Admit(int slot, const Listing& listed, const Filter& filter, bool& moved);
    // Calls fn(slot, order) for every collider at the point that passes the filter.
    template <class F>
    void VisitPoint(Vector2 p, const Filter& filter, F&& fn);
    // The slot of the newest collider at the point that passes the filter, or -1.
    int NewestAt(Vector2 p, const Filter& filter);
    static bool RayEnters(const RayState& ray, const Box& box, double& enter, int& axis);
    void RayTest(RayState& ray, int slot, const Listing& listed);
    void RayVisitCell(RayState& ray, int cx, int cy);
    void RayWalk(RayState& ray);

    std::vector<Entry> entries_;
    std::vector<int> freeSlots_;
    std::vector<int> dirty_;
    std::vector<int> oversize_;
    std::unordered_map<uint64_t, std::vector<CellItem>, CellHash> cells_;
    std::vector<int> scratch_;
    size_t liveCount_ = 0;
    size_t bucketedCount_ = 0;  // entries listed in cells (not oversize)
    unsigned long long nextOrder_ = 0;
    long long syncedFrame_ = -1;  // forgotten when the last collider leaves (the world was reset)
    // The cells ever used since the hash last emptied: bounds the walk of long rays.
    int gridX0_ = 0, gridY0_ = 0, gridX1_ = -1, gridY1_ = -1;
};

} // namespace engine
