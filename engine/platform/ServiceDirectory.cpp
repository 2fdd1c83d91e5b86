/*
 * Keeps a process-wide table from type name to one instance member and its getter. GetInstance
 * matches both names exactly and then calls the getter; a static reset empties the table.
 */
#include "engine/platform/ServiceDirectory.h"
#include "engine/core/StaticReset.h"

#include <map>

namespace engine {
namespace {
struct Entry {
    std::string instanceMember;
    ServiceDirectory::InstanceGetter getter;
};
// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, Entry, std::less<>>& Types() {
    static std::map<std::string, Entry, std::less<>> types;
    return types;
}
} // namespace

void ServiceDirectory::Register(std::string typeName, std::string instanceMember, InstanceGetter getter) {
    // Registering a name again replaces its former member and getter.
    Types()[std::move(typeName)] = Entry{std::move(instanceMember), std::move(getter)};
}

void ServiceDirectory::Unregister(const std::string& typeName) { Types().erase(typeName); }

void ServiceDirectory::Clear() { Types().clear(); }

bool ServiceDirectory::HasType(std::string_view typeName) { return Types().find(typeName) != Types().end(); }

std::shared_ptr<NamedService> ServiceDirectory::GetInstance(std::string_view typeName, std::string_view instanceMember) {
    auto it = Types().find(typeName);
    // An empty getter counts as no instance, since calling it would throw.
    if (it == Types().end() || it->second.instanceMember != instanceMember || !it->second.getter) return nullptr;
    // A copy: the getter may register or unregister types.
    InstanceGetter getter = it->second.getter;
    return getter();
}

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&engine::ServiceDirectory::Clear);
