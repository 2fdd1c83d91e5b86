#pragma once

namespace engine {

// State kept in statics (the world, the clock, caches, registries) says once how it goes back to
// its start, so that a test fixture returns all of it to the start in one call. Entries run by
// stage, then in the order they registered; state that points into scene objects goes before the
// world destroys them.
class StaticReset {
public:
    enum class Stage { BeforeWorld, World, AfterWorld };
    // Returns true, so that a namespace-scope constant can register at start-up.
    static bool Register(void (*reset)(), Stage stage = Stage::AfterWorld);
    static void ResetAll();
};

} // namespace engine
