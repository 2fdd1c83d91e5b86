#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "saves/SaveData.h"
#include "saves/SaveFileJson.h"

namespace mireholt {

// The text form of a document: the same compact JSON, and the same reading rules, as the
// engine's JsonUtility gives for these records (fields in declaration order, lists and byte
// arrays as arrays, byte elements as numbers 0-255), written and read in one pass without a
// tree, because a full board is 24,000 records.
//
// Reading keeps JsonUtility's rules: unknown keys are ignored; a field that is missing, null,
// of the wrong type or out of range keeps its value (lists and byte arrays stay absent, so
// normalisation completes them); integers take only whole numbers that fit; positions take
// only finite numbers within float range; an array element of the wrong kind becomes a
// default element. The text is refused when it is not UTF-8 JSON, its root is not an
// object, it nests deeper than JsonUtility::kMaxDepth, or its lists hold more than
// save_format::kMaxDocumentRecords records together (refused on reaching the one too many).
class SaveDocumentJson {
public:
    // {"version":version,"data":{...}}. Absent lists and arrays are written as empty arrays and
    // absent entries as default records; a non-finite position is written as 0, with a warning.
    static std::string Write(const SaveData& document, int32_t version);

    // Parses text into out (version 0 and no document unless the text has them). False, and out
    // reset, when the text is refused. Never throws.
    static bool Read(std::string_view text, SaveFileJson& out);

    // The two roads Read takes: the canonical form alone (exactly as Write puts it; false for
    // anything else, which is not a verdict on the text), then the general reader.
    static bool ReadCanonical(std::string_view text, SaveFileJson& out);
    static bool ReadGeneral(std::string_view text, SaveFileJson& out);
};

} // namespace mireholt
