#pragma once
#include <stdexcept>

namespace engine {

// A platform service this system does not have was asked for (the native library is missing).
// Callers guard such calls and turn them into their no-service path.
class PlatformUnavailableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
