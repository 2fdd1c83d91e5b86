#pragma once
#include <stdexcept>

namespace engine {

// A cipher operation failed (bad padding after authentication passed: the wrong cipher key).
class CryptographicException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
