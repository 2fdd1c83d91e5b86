#pragma once
#include <stdexcept>
#include <string>

namespace mireholt {

// What went wrong with a slot file or its sealed bytes. Messages never hold key material or
// file contents; WriteFailed messages name the path.
class SaveFileError : public std::runtime_error {
public:
    enum class Kind {
        TooShort,         // a sealed buffer too short to carry a MAC
        IntegrityFailed,  // the MAC does not match
        BadCiphertext,    // not whole blocks, or bad padding
        TooLarge,         // a sealed document above the size limit; nothing was written
        WriteFailed,      // the file system refused a write
    };

    SaveFileError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace mireholt
