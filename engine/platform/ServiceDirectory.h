#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/NamedService.h"

namespace engine {

// Services reached by type name and the name of a static member giving their instance: the
// engine's stand-in for looking a type up by reflection. Nothing is registered on this system,
// so the usage-event service is not found and its callers drop their events.
class ServiceDirectory {
public:
    using InstanceGetter = std::function<std::shared_ptr<NamedService>()>;

    static void Register(std::string typeName, std::string instanceMember, InstanceGetter getter);
    static void Unregister(const std::string& typeName);
    static void Clear();
    static bool HasType(std::string_view typeName);

    // Invokes the type's static member: null when the type or the member is unknown, or the
    // member gives no instance. What the member throws passes to the caller.
    static std::shared_ptr<NamedService> GetInstance(std::string_view typeName, std::string_view instanceMember);
};

} // namespace engine
