/*
 * Keeps one shared list of raycasters, which OnEnable joins and OnDisable leaves. Each of these
 * passes also erases empty Refs, so GetRaycasters can dereference what remains.
 */
#include "engine/ui/BaseRaycaster.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Ref<BaseRaycaster>>& Registry() {
    static std::vector<Ref<BaseRaycaster>> r;
    return r;
}
} // namespace

std::vector<BaseRaycaster*> BaseRaycaster::GetRaycasters() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<BaseRaycaster>& r) { return !r; });
    std::vector<BaseRaycaster*> out;
    for (auto& r : reg)
        if (r->isActiveAndEnabled()) out.push_back(r.get());
    return out;
}

void BaseRaycaster::OnEnable() {
    auto& reg = Registry();
    // Removing an existing entry first keeps a raycaster from being listed twice.
    std::erase_if(reg, [this](const Ref<BaseRaycaster>& r) { return !r || r.get() == this; });
    reg.emplace_back(this);
}

void BaseRaycaster::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<BaseRaycaster>& r) { return !r || r.get() == this; });
}

} // namespace engine
