#include "engine/assets/TextAsset.h"

namespace engine {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The allowed range of the second byte after a lead byte; later continuation bytes are 80..BF.
struct LeadRule {
    int length;  // 0: the byte cannot start a sequence
    uint8_t secondMin;
    uint8_t secondMax;
};

LeadRule RuleFor(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    return {0, 0, 0};
}

} // namespace

TextAsset::TextAsset(std::string name, std::vector<uint8_t> bytes)
    : Object(std::move(name)), bytes_(std::move(bytes)), text_(TextFromBytes(bytes_)) {}

std::string TextAsset::TextFromBytes(std::span<const uint8_t> bytes) {
    size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
    std::string out;
    out.reserve(bytes.size() - i);
    while (i < bytes.size()) {
        uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        LeadRule rule = RuleFor(lead);
        if (rule.length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        // Take continuation bytes while they fit; stop at the first that does not.
        size_t taken = 1;
        while (taken < static_cast<size_t>(rule.length) && i + taken < bytes.size()) {
            uint8_t b = bytes[i + taken];
            uint8_t lo = taken == 1 ? rule.secondMin : 0x80;
            uint8_t hi = taken == 1 ? rule.secondMax : 0xBF;
            if (b < lo || b > hi) break;
            ++taken;
        }
        if (taken == static_cast<size_t>(rule.length))
            out.append(reinterpret_cast<const char*>(bytes.data() + i), taken);
        else
            out += kReplacement;
        i += taken;
    }
    return out;
}

} // namespace engine
