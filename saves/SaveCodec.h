#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "saves/SaveData.h"
#include "saves/SaveFileError.h"

namespace mireholt {

// A document to the sealed bytes of a slot file and back.
class SaveCodec {
public:
    using Bytes = std::vector<uint8_t>;

    // The document (not normalised here) as version-3 compact JSON, UTF-8, sealed. Throws
    // SaveFileError (TooLarge) when the sealed bytes are longer than maxLength or the document
    // holds more than save_format::kMaxDocumentRecords records; a result of exactly maxLength
    // is returned. Touches no file.
    static Bytes Encode(const SaveData& document, int64_t maxLength);

    // The normalised document of sealed bytes, or false (document none). Each plaintext the
    // envelope yields (authenticated first, then the older forms) must be UTF-8 JSON of
    // version 3 with a document; the first that is wins. Never throws. On false, why (when
    // given) gets the reason, as TryOpenWith says.
    static bool TryDecode(std::span<const uint8_t> bytes, std::shared_ptr<SaveData>& document,
                          SaveFileError::Kind* why = nullptr);

    // The plaintext of the authenticated form, else of an older form, else false. Never throws.
    static bool TryOpen(std::span<const uint8_t> bytes, Bytes& plaintext);
    // Offers accept each plaintext the envelope yields, in TryOpen's order, until it takes one
    // (returns true); false when none is taken. Never throws (accept must not either). On false,
    // why (when given) gets the authenticated form's error, or NotADocument when that form
    // opened and was not taken.
    static bool TryOpenWith(std::span<const uint8_t> bytes, const std::function<bool(Bytes&)>& accept,
                            SaveFileError::Kind* why = nullptr);

    // The document of a plaintext: UTF-8 JSON, version 3, with a document, normalised.
    static bool TryDecodePlaintext(std::span<const uint8_t> plaintext, std::shared_ptr<SaveData>& document);
};

} // namespace mireholt
