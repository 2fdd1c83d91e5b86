#include "engine/core/StaticReset.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Entry {
    void (*reset)();
    StaticReset::Stage stage;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

bool StaticReset::Register(void (*reset)(), Stage stage) {
    std::vector<Entry>& e = Entries();
    if (std::none_of(e.begin(), e.end(), [&](const Entry& x) { return x.reset == reset; }))
        e.push_back({reset, stage});
    return true;
}

void StaticReset::ResetAll() {
    std::vector<Entry> e = Entries();
    std::stable_sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) { return a.stage < b.stage; });
    for (const Entry& x : e) x.reset();
}

} // namespace engine
