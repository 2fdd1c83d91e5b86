/*
 * Turns each kind of save failure into its fixed sentence, which SaveFileProblem::Reason passes
 * on.
 */
#include "saves/SaveFileError.h"

#include "saves/SaveMessages.h"

namespace mireholt {

std::string_view SaveFileError::Describe(Kind kind) {
    namespace msg = save_messages;
    switch (kind) {
    case Kind::TooShort: return msg::kTooShort;
    case Kind::IntegrityFailed: return msg::kIntegrityFailed;
    case Kind::BadCiphertext: return msg::kBadCiphertext;
    case Kind::TooLarge: return msg::kTooLarge;
    case Kind::WriteFailed: return msg::kWriteFailed;
    case Kind::InvalidName: return msg::kInvalidName;
    case Kind::NoFile: return msg::kNoFile;
    case Kind::Unreadable: return msg::kUnreadable;
    case Kind::NotADocument: return msg::kNotADocument;
    }
    // Reached only by a value outside the enum; without a default case, compilers can warn when a
    // new kind is not handled above.
    return msg::kUnreadable;
}

} // namespace mireholt
