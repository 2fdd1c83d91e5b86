#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/NamedService.h"

namespace engine {

// A usage-event service for tests, registered in the ServiceDirectory under the names the caller
// looks for. Its record method keeps the event names; a name in `failOn` makes it throw.
class FakeUsageEventService : public NamedService {
public:
    explicit FakeUsageEventService(std::string recordMethod) : recordMethod_(std::move(recordMethod)) {}

    std::vector<std::string> events;
    std::vector<std::string> failOn;

    TextMethod FindTextMethod(std::string_view methodName) override;

    // Registers a new fake as `typeName`'s instance member and returns it.
    static std::shared_ptr<FakeUsageEventService> Register(const std::string& typeName,
                                                           const std::string& instanceMember,
                                                           const std::string& recordMethod);

private:
    std::string recordMethod_;
};

} // namespace engine
