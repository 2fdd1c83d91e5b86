#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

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
        // Why a file was not read:
        InvalidName,   // the slot's name is not a valid one; no file was looked at
        NoFile,        // no file of the slot (or at that path) exists
        Unreadable,    // not a regular file, empty, above the size limit, or the read failed
        NotADocument,  // it opens, but holds no layout of a form this program reads
    };

    SaveFileError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

    // A sentence for the log and for the user.
    static std::string_view Describe(Kind kind);

private:
    Kind kind_;
};

// Why a slot, or one file of it, did not open: the kind and the file (empty for an invalid name).
struct SaveFileProblem {
    SaveFileError::Kind kind = SaveFileError::Kind::NoFile;
    std::string path;

    std::string_view Reason() const { return SaveFileError::Describe(kind); }
};

} // namespace mireholt
