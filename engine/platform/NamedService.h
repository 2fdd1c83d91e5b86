#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// A service object that program code calls by method name, as it would through reflection.
class NamedService {
public:
    using TextMethod = std::function<void(const std::string&)>;

    virtual ~NamedService() = default;
    // The public instance method of that name taking exactly one text; empty when there is none.
    virtual TextMethod FindTextMethod(std::string_view methodName) = 0;
};

} // namespace engine
