#pragma once
#include <stdexcept>

namespace engine {

// A JSON text that cannot be read: bad syntax, a root that is not an object, or nesting deeper
// than JsonUtility::kMaxDepth. The message gives a byte position, never the text itself.
class JsonException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
