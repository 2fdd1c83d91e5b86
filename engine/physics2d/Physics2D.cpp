/*
 * Brings the collider registry up to date with transform moves, then hands it the query along with
 * the current settings. The three switches are process-wide and read at each call, so a change
 * applies from the next query on. Only Raycast uses the start-in-colliders switch.
 */
#include "engine/physics2d/Physics2D.h"
#include "engine/core/StaticReset.h"

#include "engine/core/Time.h"
#include "engine/physics2d/ColliderRegistry.h"

namespace engine {

namespace {

bool g_startInColliders = true;
bool g_hitTriggers = true;
bool g_autoSync = false;

// Transforms do not report moves, so the registry compares poses once a frame.
ColliderRegistry& Registry() {
    ColliderRegistry& r = ColliderRegistry::Get();
    // Three queries in one frame cost three passes over the colliders with auto sync on, but at
    // most one with it off.
    if (g_autoSync) r.SyncTransforms(Time::frameCount());
    else r.SyncOncePerFrame(Time::frameCount());
    return r;
}

ColliderRegistry::Filter MakeFilter(int layerMask) { return {layerMask, g_hitTriggers}; }

} // namespace

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    return Registry().OverlapPoint(point, MakeFilter(layerMask));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider2D*> out;
    Registry().OverlapPointAll(point, MakeFilter(layerMask), out);
    return out;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return Registry().Raycast(origin, direction, distance, MakeFilter(layerMask), g_startInColliders);
}

bool Physics2D::queriesStartInColliders() { return g_startInColliders; }
void Physics2D::SetQueriesStartInColliders(bool value) { g_startInColliders = value; }
bool Physics2D::queriesHitTriggers() { return g_hitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool value) { g_hitTriggers = value; }
bool Physics2D::autoSyncTransforms() { return g_autoSync; }
void Physics2D::SetAutoSyncTransforms(bool value) { g_autoSync = value; }

// Syncs even if this frame was synced before, and records the frame, so later queries in it skip
// their own pass unless auto sync is on.
void Physics2D::SyncTransforms() { ColliderRegistry::Get().SyncTransforms(Time::frameCount()); }

} // namespace engine

// The variable exists so that its initialiser registers the callback during static initialisation.
// Keep these values equal to the initial ones of the switches above.
[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register([] {
    engine::Physics2D::SetQueriesStartInColliders(true);
    engine::Physics2D::SetQueriesHitTriggers(true);
    engine::Physics2D::SetAutoSyncTransforms(false);
});
