#include "editor/EditorTools.h"
#include "engine/core/StaticReset.h"

#include <algorithm>
#include <vector>

namespace mireholt {
namespace {

struct PointerClaim {
    engine::RefBase registrant;
    const engine::Object* key;
    EditorTools::PointerUser user;
    EditorTools::Holds holds;
};

// Never destroyed: components may withdraw while the program's statics are torn down.
std::vector<PointerClaim>& Claims() {
    static auto* claims = new std::vector<PointerClaim>();
    return *claims;
}

template <class Pred>
bool AnyHolding(Pred&& counts) {
    auto& claims = Claims();
    // Claims of objects that are gone are dropped as they are met.
    std::erase_if(claims, [](const PointerClaim& c) { return c.registrant.object() == nullptr; });
    // By index: a test may register or withdraw a claim.
    for (size_t i = 0; i < claims.size(); ++i) {
        if (!counts(claims[i].user)) continue;
        const EditorTools::Holds holds = claims[i].holds;
        if (holds && holds()) return true;
    }
    return false;
}

} // namespace

void EditorTools::Claim(const engine::Object* registrant, PointerUser user, Holds holds) {
    if (!registrant) return;
    Claims().push_back({engine::RefBase(registrant), registrant, user, std::move(holds)});
}

void EditorTools::Withdraw(const engine::Object* registrant) {
    std::erase_if(Claims(), [&](const PointerClaim& c) { return c.key == registrant; });
}

bool EditorTools::PointerHeldElsewhere(PointerUser asker) {
    return AnyHolding([&](PointerUser user) { return user != asker; });
}

bool EditorTools::PointerHeldBy(PointerUser user) {
    return AnyHolding([&](PointerUser u) { return u == user; });
}

void EditorTools::Reset() { Claims().clear(); }

} // namespace mireholt

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&mireholt::EditorTools::Reset);
