// libFuzzer target for everything that reads slot files: the envelope, the document's text
// form (both readers, which must agree), and the older XML form. The first byte picks the road.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "saves/SaveCodec.h"
#include "saves/SaveDataUpgrader.h"
#include "saves/SaveDocumentJson.h"
#include "saves/SaveFormat.h"
#include "saves/SaveStorage.h"

using namespace mireholt;

namespace {

std::vector<uint8_t> Vec(const SharedBytes& b) { return b ? *b : std::vector<uint8_t>{}; }

template <class T, class Same>
bool SameList(const SaveData::List<T>& a, const SaveData::List<T>& b, Same same) {
    size_t na = a ? a->size() : 0, nb = b ? b->size() : 0;
    if (na != nb) return false;
    for (size_t i = 0; i < na; ++i) {
        T ea = (*a)[i] ? *(*a)[i] : T{}, eb = (*b)[i] ? *(*b)[i] : T{};
        if (!same(ea, eb)) return false;
    }
    return true;
}

// Equal documents, absent parts counting as empty (the text form writes them so).
bool SameDocument(const SaveData& a, const SaveData& b) {
    auto sameImage = [](const CustomImageEntry& x, const CustomImageEntry& y) {
        return x.Name == y.Name && x.Category == y.Category && Vec(x.Png) == Vec(y.Png) &&
               Vec(x.VariantPng) == Vec(y.VariantPng);
    };
    auto equal = [](const auto& x, const auto& y) { return x == y; };
    return Vec(a.Thumbnail) == Vec(b.Thumbnail) && a.BackgroundTab == b.BackgroundTab &&
           Vec(a.ReservedData) == Vec(b.ReservedData) && SameList(a.CustomImages, b.CustomImages, sameImage) &&
           SameList(a.PlacedObjects, b.PlacedObjects, equal) && SameList(a.HotbarEntries, b.HotbarEntries, equal);
}

bool SameReading(const SaveFileJson& a, const SaveFileJson& b) {
    if (a.version != b.version || !a.data != !b.data) return false;
    return !a.data || SameDocument(*a.data, *b.data);
}

void Text(std::string_view text) {
    SaveFileJson fast, general;
    bool tookFast = SaveDocumentJson::ReadCanonical(text, fast);
    bool tookGeneral = SaveDocumentJson::ReadGeneral(text, general);
    // The shortcut may only take what the general reader reads, and must read it the same.
    if (tookFast && (!tookGeneral || !SameReading(fast, general))) std::abort();
    if (!tookGeneral || !general.data) return;
    // What was read writes back in the canonical form and reads back the same.
    std::string again = SaveDocumentJson::Write(*general.data, general.version);
    SaveFileJson back;
    if (!SaveDocumentJson::ReadCanonical(again, back) || !SameReading(back, general)) std::abort();
    std::shared_ptr<SaveData> document;
    SaveCodec::TryDecodePlaintext({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::span<const uint8_t> rest(data + 1, size - 1);
    std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    switch (data[0] % 4) {
    case 0: {  // bytes as they lie in a file
        std::shared_ptr<SaveData> document;
        SaveCodec::TryDecode(rest, document);
        std::vector<uint8_t> plaintext;
        SaveCodec::TryOpen(rest, plaintext);
        break;
    }
    case 1:  // a plaintext document
        Text(text);
        break;
    case 2: {  // a plaintext sealed, then opened in the current and the older forms
        std::vector<uint8_t> sealed = SaveStorage::Encrypt(rest);
        std::shared_ptr<SaveData> document;
        bool current = SaveCodec::TryDecode(sealed, document);
        sealed.resize(sealed.size() - save_format::kMacSize);
        std::shared_ptr<SaveData> older;
        bool old = SaveCodec::TryDecode(sealed, older);
        if (current && !old) std::abort();  // the older form of a readable document reads too
        break;
    }
    default: {  // an older XML document
        LegacySaveFile legacy;
        if (SaveStorage::ParseLegacyXml(rest, legacy)) SaveDataUpgrader::FromLegacy(&legacy);
        break;
    }
    }
    return 0;
}
