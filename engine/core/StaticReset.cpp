/*
 * Collects reset functions and calls them stage by stage; the list is kept afterwards, so ResetAll
 * can be repeated.
 */
#include "engine/core/StaticReset.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace engine {
namespace {

struct Entry {
    void (*reset)();
    StaticReset::Stage stage;
};

// Built on first use, since Register is called from static initializers in other files.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

bool StaticReset::Register(void (*reset)(), Stage stage) {
    std::vector<Entry>& e = Entries();
    // A function registered twice runs once, in its first stage.
    if (std::none_of(e.begin(), e.end(), [&](const Entry& x) { return x.reset == reset; }))
        e.push_back({reset, stage});
    return true;
}

void StaticReset::ResetAll() {
    const std::vector<Entry> e = Entries();  // a reset that registers another does not disturb the walk
    for (Stage stage : {Stage::BeforeWorld, Stage::World, Stage::AfterWorld})
        for (const Entry& x : e)
            if (x.stage == stage) x.reset();
}

} // namespace engine
