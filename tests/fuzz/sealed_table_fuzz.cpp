// libFuzzer target for the sealed text tables, opened with the deployment keys. Each input is read
// three ways: as the file itself; as an envelope whose header and MAC are made right, so that the
// cipher and the text conversion are reached; and as a text sealed and opened again. Opening
// must give text or one of the two documented exceptions, never anything else.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Crypto.h"
#include "engine/io/CryptographicException.h"
#include "engine/io/EncryptedTextCodec.h"
#include "engine/io/InvalidDataException.h"
#include "engine/text/Utf8.h"

using Codec = engine::EncryptedTextCodec;
using Bytes = std::vector<uint8_t>;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values past U+10FFFF.
bool WellFormed(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t c = s[i];
        size_t length = 0;
        uint8_t lo = 0x80, hi = 0xBF;
        if (c < 0x80) length = 1;
        else if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c == 0xE0) length = 3, lo = 0xA0;
        else if (c == 0xED) length = 3, hi = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) length = 3;
        else if (c == 0xF0) length = 4, lo = 0x90;
        else if (c == 0xF4) length = 4, hi = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3) length = 4;
        else return false;
        if (n - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const uint8_t b = s[i + k];
            if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

enum class Outcome { Text, Header, Length, Mac, Cipher };

// Opens data; any exception but the two documented ones escapes and fails the run.
Outcome Open(std::span<const uint8_t> data, const Codec::Keys& keys, std::string* text = nullptr) {
    try {
        std::string opened = Codec::Decrypt(data, keys);
        Check(WellFormed(opened));
        if (text) *text = std::move(opened);
        return Outcome::Text;
    } catch (const engine::InvalidDataException& e) {
        const std::string_view message = e.what();
        if (message == Codec::EnvelopeHeaderError) return Outcome::Header;
        if (message == Codec::EnvelopeLengthError) return Outcome::Length;
        Check(message == Codec::EnvelopeMacError);
        return Outcome::Mac;
    } catch (const engine::CryptographicException&) {
        return Outcome::Cipher;
    }
}

// data with the deployment's magic and version in front and a MAC that matches.
Bytes Reseal(std::span<const uint8_t> data, const Codec::Keys& keys) {
    Bytes b(data.begin(), data.end());
    std::copy(keys.magic.begin(), keys.magic.end(), b.begin());
    b[Codec::MagicSize] = Codec::FormatVersion;
    const Bytes mac = engine::Crypto::HmacSha256(keys.macKey, std::span<const uint8_t>(b).first(b.size() - Codec::MacSize));
    std::copy(mac.begin(), mac.end(), b.end() - Codec::MacSize);
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Codec::Keys keys = Codec::DeploymentKeys();
    const std::span<const uint8_t> bytes(data, size);

    // The file as it lies: nothing that lacks the header opens.
    const Outcome asFile = Open(bytes, keys);
    if (size < Codec::MinimumLength || !Codec::IsEncrypted(bytes, keys)) Check(asFile == Outcome::Header);

    // Made right: whole blocks reach the cipher, and any one byte changed is then refused.
    if (size >= Codec::MinimumLength) {
        Bytes sealed = Reseal(bytes, keys);
        const bool whole = (size - Codec::FixedSize) % engine::Crypto::kAesBlockSize == 0;
        const Outcome resealed = Open(sealed, keys);
        Check(whole ? resealed == Outcome::Text || resealed == Outcome::Cipher : resealed == Outcome::Length);
        if (whole) {
            const size_t at = (size_t(data[size - 1]) * 131 + size_t(data[Codec::HeaderSize])) % size;
            sealed[at] ^= static_cast<uint8_t>(data[Codec::MagicSize + 1] | 1);
            Check(Open(sealed, keys) == (at <= Codec::MagicSize ? Outcome::Header : Outcome::Mac));
        }
    }

    // Sealed and opened again: the text reads as the same bytes read as a plain text asset.
    static const Bytes iv(Codec::IvSize, 0x42);
    const std::string_view plain(reinterpret_cast<const char*>(data), size);
    std::string text;
    Check(Open(Codec::Encrypt(plain, iv, keys), keys, &text) == Outcome::Text);
    Check(text == engine::Utf8::FromBytes(bytes));
    // Well-formed text comes back as it went in, a byte-order mark apart.
    const bool marked = text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (!marked) Check(engine::Utf8::FromBytes(engine::Crypto::AsBytes(text)) == text);
    return 0;
}
