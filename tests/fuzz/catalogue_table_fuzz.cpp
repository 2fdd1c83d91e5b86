// libFuzzer target for the preview's catalogue table, the decoded text of a sealed table. Any
// text must parse without failing, every item must come from a line of its own, and parsing the
// same text again, or with other line ends, must give the same items.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/TextAsset.h"
#include "preview/CatalogDatabase.h"

using namespace mireholt;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string Summary(const CatalogDatabase& db) {
    std::string out;
    for (size_t k = 0; k < db.lists.size(); ++k)
        for (const auto& item : db.lists[k]) {
            out += std::to_string(k) + '|' + item->id + '|' + item->iconPath + '|';
            for (const std::string& p : item->partPath) out += p + '|';
            for (const std::string& m : item->materialPath) out += m + '|';
            for (bool f : item->inSlot) out += f ? '1' : '0';
            for (bool f : item->ruleFlag) out += f ? '1' : '0';
            for (bool f : item->hidesBase) out += f ? '1' : '0';
            out += item->usesOwnMaterial ? "+\n" : "-\n";
        }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The table reaches the parser as the text of a text asset.
    const std::string text = engine::TextAsset::TextFromBytes(std::span<const uint8_t>(data, size));
    auto db = CatalogDatabase::Parse(text, nullptr);
    Check(db != nullptr);
    size_t lines = 1;
    for (char c : text) lines += (c == '\n' || c == '\r') ? 1 : 0;
    Check(static_cast<size_t>(CatalogDatabase::CountItems(db.get())) <= lines);
    for (const auto& list : db->lists)
        for (const auto& item : list) {
            Check(item && !item->partsResolved && !item->icon);
            item->ResolveParts();  // no root: every part stays missing
            for (const auto& p : item->part) Check(!p);
        }
    const std::string summary = Summary(*db);
    Check(Summary(*CatalogDatabase::Parse(text, nullptr)) == summary);
    // CR LF for every LF reads the same.
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    Check(Summary(*CatalogDatabase::Parse(crlf, nullptr)) == summary);
    return 0;
}
