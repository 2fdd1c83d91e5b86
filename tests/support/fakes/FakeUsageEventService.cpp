/*
 * Puts a recording service behind a directory lookup, so events sent through the looked-up method
 * land in the object the test holds.
 */
#include "support/fakes/FakeUsageEventService.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/ServiceDirectory.h"

namespace engine {

NamedService::TextMethod FakeUsageEventService::FindTextMethod(std::string_view methodName) {
    if (methodName != recordMethod_) return {};
    // Captures a raw this, so the service must outlive the method; failOn is read at each call.
    return [this](const std::string& name) {
        // Throwing first keeps refused names out of events.
        if (std::find(failOn.begin(), failOn.end(), name) != failOn.end())
            throw std::runtime_error("the usage-event service refused " + name);
        events.push_back(name);
    };
}

std::shared_ptr<FakeUsageEventService> FakeUsageEventService::Register(const std::string& typeName,
                                                                       const std::string& instanceMember,
                                                                       const std::string& recordMethod) {
    auto service = std::make_shared<FakeUsageEventService>(recordMethod);
    // The lambda shares ownership and returns this same instance every time.
    ServiceDirectory::Register(typeName, instanceMember, [service] { return service; });
    return service;
}

} // namespace engine
