/*
 * Turns layout documents into sealed bytes and back. Writing goes from a record count through JSON
 * text to encryption and a size check. Reading goes through TryOpenWith, which offers each
 * possible plaintext to a callback, and TryDecode's callback accepts one only if it parses as a
 * document. Encode reports a refusal by throwing SaveFileError, while the reading side returns
 * false with an optional reason.
 */
#include "saves/SaveCodec.h"

#include <string>
#include <string_view>

#include "saves/SaveDataUpgrader.h"
#include "saves/SaveDocumentJson.h"
#include "saves/SaveEnvelope.h"
#include "saves/SaveFileError.h"
#include "saves/SaveFormat.h"
#include "saves/SaveMessages.h"

namespace mireholt {

SaveCodec::Bytes SaveCodec::Encode(const SaveData& document, int64_t maxLength) {
    // A document the reader would refuse is never written in place of a slot.
    size_t records = 0;
    // A null list counts as empty. The limit applies to the sum of the three lists, and a sum
    // exactly at the limit passes.
    if (document.PlacedObjects) records += document.PlacedObjects->size();
    if (document.CustomImages) records += document.CustomImages->size();
    if (document.HotbarEntries) records += document.HotbarEntries->size();
    if (records > save_format::kMaxDocumentRecords)
        throw SaveFileError(SaveFileError::Kind::TooLarge,
                            std::string(save_messages::kTooLarge) + " (" + std::to_string(records) +
                                " records, at most " + std::to_string(save_format::kMaxDocumentRecords) + ")");
    std::string text = SaveDocumentJson::Write(document, save_format::kDocumentVersion);
    Bytes sealed = SaveEnvelope::Encrypt({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    // Measured after encryption because the sealed bytes are what the caller receives, and their
    // length differs from the text's.
    if (static_cast<int64_t>(sealed.size()) > maxLength)
        throw SaveFileError(SaveFileError::Kind::TooLarge,
                            std::string(save_messages::kTooLarge) + " (" + std::to_string(sealed.size()) +
                                " bytes sealed, at most " + std::to_string(maxLength) + ")");
    return sealed;
}

// The first reading that accept approves wins. On success why is left untouched, so callers read
// it only after false.
bool SaveCodec::TryOpenWith(std::span<const uint8_t> bytes, const std::function<bool(Bytes&)>& accept,
                            SaveFileError::Kind* why) {
    SaveFileError::Kind reason = SaveFileError::Kind::TooShort;
    auto refuse = [&] {
        if (why) *why = reason;
        return false;
    };
    if (bytes.empty()) return refuse();
    Bytes plaintext;
    try {
        plaintext = SaveEnvelope::Decrypt(bytes);
        // Called inside the try, so an exception from accept also moves on to the older readings.
        // In those readings nothing catches it here and it reaches the caller.
        if (accept(plaintext)) return true;
        reason = SaveFileError::Kind::NotADocument;
    } catch (const SaveFileError& e) {
        // Not the authenticated form: the older forms follow.
        reason = e.kind();
    } catch (...) {
        reason = SaveFileError::Kind::BadCiphertext;
    }
    // Each older reading is offered in turn, so that a prefix that happens to unpad cannot hide
    // the whole buffer's true plaintext.
    if (bytes.size() < save_format::kIvSize + 1) return refuse();
    // Two older readings follow: first without the last kMacSize bytes, then the full length. If
    // both fail, the reason reported is still the one from the authenticated attempt.
    size_t whole = bytes.size();
    if (whole > save_format::kIvSize + save_format::kMacSize &&
        SaveEnvelope::TryDecryptPrefix(bytes, whole - save_format::kMacSize, plaintext) && accept(plaintext))
        return true;
    if (SaveEnvelope::TryDecryptPrefix(bytes, whole, plaintext) && accept(plaintext)) return true;
    return refuse();
}

// Accepts the first plaintext that opens without looking at its content; whether it is a document
// is left to the caller. After a failure plaintext is empty.
bool SaveCodec::TryOpen(std::span<const uint8_t> bytes, Bytes& plaintext) {
    plaintext.clear();
    return TryOpenWith(bytes, [&](Bytes& opened) {
        plaintext = std::move(opened);
        return true;
    });
}

bool SaveCodec::TryDecodePlaintext(std::span<const uint8_t> plaintext, std::shared_ptr<SaveData>& document) {
    document.reset();
    SaveFileJson root;
    std::string_view text(reinterpret_cast<const char*>(plaintext.data()), plaintext.size());
    if (!SaveDocumentJson::Read(text, root)) return false;
    // Only the current document version passes, and a root without data is refused; in both cases
    // document stays null.
    if (root.version != save_format::kDocumentVersion || !root.data) return false;
    document = SaveDataUpgrader::Normalize(std::move(root.data));
    return true;
}

bool SaveCodec::TryDecode(std::span<const uint8_t> bytes, std::shared_ptr<SaveData>& document,
                          SaveFileError::Kind* why) {
    document.reset();
    try {
        // Parsing is the acceptance test, so bytes that decrypt to something other than a document
        // do not stop the search.
        return TryOpenWith(bytes, [&](Bytes& plaintext) { return TryDecodePlaintext(plaintext, document); }, why);
    } catch (...) {
        // An exception can come after document was touched, so it is cleared again: false always
        // goes with a null document.
        document.reset();
        if (why) *why = SaveFileError::Kind::NotADocument;
        return false;
    }
}

} // namespace mireholt
