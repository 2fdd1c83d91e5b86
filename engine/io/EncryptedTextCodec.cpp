/*
 * Seals a text into a binary envelope and opens it again, with keys that come from the caller or
 * from the deployment settings. Encrypt builds magic, version, IV and ciphertext in one buffer and
 * appends a MAC over all of it; Decrypt takes the same layout apart in the opposite order, proving
 * the MAC before it touches the cipher. Both sides rely on the size constants of the header, so a
 * layout change must be made in both and needs a new FormatVersion.
 */
#include "engine/io/EncryptedTextCodec.h"

#include <algorithm>
#include <stdexcept>

#include "engine/io/Crypto.h"
#include "engine/io/CryptographicException.h"
#include "engine/io/DeploymentSettings.h"
#include "engine/io/InvalidDataException.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

[[noreturn]] void Invalid(std::string_view message) { throw InvalidDataException(std::string(message)); }

} // namespace

EncryptedTextCodec::Keys EncryptedTextCodec::DeploymentKeys() {
    const DeploymentSettings& s = DeploymentSettings::Get();
    return {s.envelopeMagic, s.contentAesKey, s.contentMacKey};
}

std::string EncryptedTextCodec::Decrypt(std::span<const uint8_t> data) { return Decrypt(data, DeploymentKeys()); }

// A 20-byte text is padded to 32 ciphertext bytes and makes an 85-byte envelope: 85 - 53 gives
// back cipherLength 32, two whole blocks.
std::string EncryptedTextCodec::Decrypt(std::span<const uint8_t> data, const Keys& keys) {
    const size_t length = data.size();
    // Must come first: the unsigned subtractions below would wrap around for a shorter input.
    if (length < MinimumLength) Invalid(EnvelopeHeaderError);
    if (!IsEncrypted(data, keys)) Invalid(EnvelopeHeaderError);
    const size_t cipherLength = length - FixedSize;
    if (cipherLength % Crypto::kAesBlockSize != 0) Invalid(EnvelopeLengthError);

    // The MAC covers everything before itself, so a change to the version or the IV is caught as
    // well as one to the ciphertext.
    Crypto::Bytes mac = Crypto::HmacSha256(keys.macKey, data.first(length - MacSize));
    if (!FixedTimeEquals(data, length - MacSize, mac)) Invalid(EnvelopeMacError);

    Crypto::Bytes plain;
    // With the MAC already matched, a failure here points to the cipher key, hence the different
    // exception type.
    if (!Crypto::DecryptAes256Cbc(keys.aesKey, data.subspan(MagicSize + 1, IvSize),
                                  data.subspan(HeaderSize, cipherLength), plain))
        throw CryptographicException("Padding is invalid and cannot be removed");
    return Utf8::FromBytes(plain);
}

bool EncryptedTextCodec::IsEncrypted(std::span<const uint8_t> data) { return IsEncrypted(data, DeploymentKeys()); }

bool EncryptedTextCodec::IsEncrypted(std::span<const uint8_t> data, const Keys& keys) {
    // The size test on the magic also bounds the comparison below, which reads as many bytes of
    // data as the magic has.
    if (data.size() < MagicSize + 1 || keys.magic.size() != MagicSize) return false;
    return std::equal(keys.magic.begin(), keys.magic.end(), data.begin()) && data[MagicSize] == FormatVersion;
}

bool EncryptedTextCodec::FixedTimeEquals(std::span<const uint8_t> data, size_t offset,
                                         std::span<const uint8_t> expected) {
    // Subtracting only after offset is known to be within data avoids the overflow that offset +
    // MacSize could have. An empty expected, as from a failed HMAC, never matches.
    if (expected.size() != MacSize || offset > data.size() || data.size() - offset < MacSize) return false;
    uint8_t difference = 0;
    // Differing bits gather in one byte and the loop runs to the end, so its duration does not
    // tell where the first mismatch lies.
    for (size_t i = 0; i < MacSize; ++i) difference |= static_cast<uint8_t>(data[offset + i] ^ expected[i]);
    return difference == 0;
}

std::vector<uint8_t> EncryptedTextCodec::Encrypt(std::string_view text, std::span<const uint8_t> iv,
                                                 const Keys& keys) {
    if (keys.magic.size() != MagicSize || keys.aesKey.size() != Crypto::kAesKeySize ||
        keys.macKey.size() != Crypto::kSha256Size || iv.size() != IvSize)
        throw std::invalid_argument("EncryptedTextCodec: a key or the IV has the wrong size");
    Crypto::Bytes cipher;
    if (!Crypto::EncryptAes256Cbc(keys.aesKey, iv, Crypto::AsBytes(text), cipher))
        throw CryptographicException("The text could not be encrypted");
    std::vector<uint8_t> out;
    out.reserve(FixedSize + cipher.size());
    out.insert(out.end(), keys.magic.begin(), keys.magic.end());
    out.push_back(FormatVersion);
    out.insert(out.end(), iv.begin(), iv.end());
    out.insert(out.end(), cipher.begin(), cipher.end());
    // Computed while out holds just header and ciphertext, the same range that Decrypt
    // authenticates; appending anything earlier would break the match.
    Crypto::Bytes mac = Crypto::HmacSha256(keys.macKey, out);
    out.insert(out.end(), mac.begin(), mac.end());
    return out;
}

} // namespace engine
