#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A file of the content folder read as it is: its bytes, and those bytes read as UTF-8 text.
class TextAsset : public NamedObject {
public:
    TextAsset(std::string name, std::vector<uint8_t> bytes);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // The bytes as UTF-8: a leading byte-order mark dropped, every invalid sequence one U+FFFD.
    const std::string& text() const { return text_; }

    // The rule of text(), for other readers of UTF-8 files. Each maximal ill-formed subpart
    // (the longest prefix of a valid sequence, or one stray byte) becomes one U+FFFD.
    static std::string TextFromBytes(std::span<const uint8_t> bytes);

private:
    std::vector<uint8_t> bytes_;
    std::string text_;
};

} // namespace engine
