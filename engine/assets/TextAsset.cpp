/*
 * Decodes the bytes once, at construction; bytes_ is declared before text_, so it is filled when
 * text_ reads it.
 */
#include "engine/assets/TextAsset.h"

#include "engine/text/Utf8.h"

namespace engine {
TextAsset::TextAsset(std::string name, std::vector<uint8_t> bytes)
    : NamedObject(std::move(name)), bytes_(std::move(bytes)), text_(TextFromBytes(bytes_)) {}

std::string TextAsset::TextFromBytes(std::span<const uint8_t> bytes) { return Utf8::FromBytes(bytes); }

} // namespace engine
