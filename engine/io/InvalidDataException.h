#pragma once
#include <stdexcept>

namespace engine {

// Data that is not in the expected format: a foreign, damaged or unauthenticated envelope.
class InvalidDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
