/*
 * Holds the installed store in a function-local static, built on first use, so static initialisers
 * elsewhere can reach it in any order. The slot is never null: SetStore swaps a null argument for
 * a fresh absent store, which lets Store dereference without a check.
 */
#include "engine/assets/Addressables.h"
#include "engine/core/StaticReset.h"

#include "engine/assets/AbsentAddressableStore.h"

namespace engine {
namespace {

std::shared_ptr<AddressableStore>& Installed() {
    static std::shared_ptr<AddressableStore> store = std::make_shared<AbsentAddressableStore>();
    return store;
}

} // namespace

AddressableStore& Addressables::Store() { return *Installed(); }

void Addressables::SetStore(std::shared_ptr<AddressableStore> store) {
    Installed() = store ? std::move(store) : std::make_shared<AbsentAddressableStore>();
}

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register([] { engine::Addressables::SetStore(nullptr); });
