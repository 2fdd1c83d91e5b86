#pragma once
#include <limits>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics2d/RaycastHit2D.h"

namespace engine {

class Collider2D;

// Point and ray queries against the enabled 2D colliders, filtered by a layer mask (bit `layer`
// of the mask set: the collider's object layer takes part). Main thread only.
//
// Which colliders count: enabled ones on objects active in the hierarchy, from the moment they
// are enabled (also in the frame they were created) until they are disabled or their object is
// deactivated or destroyed. An object destroyed with Object::Destroy stays findable until the end
// of the frame; callers that must skip it test Object::IsDestroyPending.
// Where several colliders qualify, the most recently enabled one comes first; edges count as
// inside (a box's min and max are both inclusive).
//
// Moves: shape changes and enabling are seen by the very next query. Transform moves are taken in
// before the first query of every frame, by SyncTransforms() and, with autoSyncTransforms(), before
// every query. In between, a query never reports a collider where it no longer is, but may miss
// one at the place it has just been moved to.
class Physics2D {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    // Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // The collider at the point, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
    // Every collider at the point, the most recently enabled first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
    // The nearest collider met within `distance` along `direction` (it need not be normalised;
    // distance is in world units). A ray starting inside a collider hits it at distance 0 while
    // queriesStartInColliders() holds, and otherwise passes through it. A zero-length ray (zero
    // direction, or a distance that is not above 0) hits what contains the origin. Ties in
    // distance go to the most recently enabled collider. Non-finite input hits nothing.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = DefaultRaycastLayers);

    // True by default.
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool value);
    // Whether trigger colliders are found; true by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Take in transform moves before every query (a pass over all colliders each time); false by default.
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool value);
    // Takes in every transform move made so far (a pass over all colliders).
    static void SyncTransforms();
};

} // namespace engine
