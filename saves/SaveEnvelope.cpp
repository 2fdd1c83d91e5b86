// The sealed envelope of slot files.
#include "saves/SaveEnvelope.h"

#include <stdexcept>
#include <string>

#include "engine/io/Crypto.h"
#include "engine/io/DeploymentSettings.h"
#include "saves/SaveFileError.h"
#include "saves/SaveFormat.h"
#include "saves/SaveMessages.h"

namespace mireholt {
namespace {

using engine::Crypto;
namespace fmt = save_format;

// Separate keys for encrypting and for the MAC; each is a SHA-256 digest, whose 32 bytes are the
// key length AES-256 takes.
struct Keys {
    Crypto::Bytes cipher;
    Crypto::Bytes mac;
};

// Made once from the deployment's passphrases; the same values must read what they wrote.
const Keys& SaveKeys() {
    // The first caller builds the keys while concurrent callers wait; passphrases changed in the
    // settings afterwards have no effect until a restart.
    static const Keys keys = [] {
        const engine::DeploymentSettings& settings = engine::DeploymentSettings::Get();
        return Keys{Crypto::Sha256(Crypto::AsBytes(settings.saveKeyPassphrase)),
                    Crypto::Sha256(Crypto::AsBytes(settings.saveMacPassphrase))};
    }();
    return keys;
}

} // namespace

SaveEnvelope::Bytes SaveEnvelope::Encrypt(std::span<const uint8_t> plaintext) {
    Bytes sealed;
    Encrypt(plaintext, sealed);
    return sealed;
}

void SaveEnvelope::Encrypt(std::span<const uint8_t> plaintext, Bytes& sealed) {
    const Keys& keys = SaveKeys();
    uint8_t iv[fmt::kIvSize];
    // CBC needs an IV that cannot be predicted, so a failed generator stops the seal here, before
    // the caller's buffer is touched.
    if (!Crypto::RandomBytes(iv)) throw std::runtime_error("the random generator failed");
    // Shrinking keeps the storage and growing only initialises the new tail, so a buffer that
    // is sealed into again costs neither fresh pages nor a clearing pass.
    sealed.resize(Crypto::EncryptThenMacSize(plaintext.size()));
    if (!Crypto::EncryptThenMac(keys.cipher, iv, keys.mac, plaintext, sealed)) {
        sealed.clear();
        throw SaveFileError(SaveFileError::Kind::BadCiphertext, std::string(save_messages::kBadCiphertext));
    }
}

SaveEnvelope::Bytes SaveEnvelope::Decrypt(std::span<const uint8_t> sealed) {
    // 16 + 32 = 48 bytes would leave no ciphertext; the test also keeps the subtraction below from
    // wrapping round.
    if (sealed.size() <= fmt::kIvSize + fmt::kMacSize)
        throw SaveFileError(SaveFileError::Kind::TooShort, std::string(save_messages::kTooShort));
    size_t protectedLength = sealed.size() - fmt::kMacSize;
    // The MAC covers the IV too and is checked before decryption, so altered bytes end as
    // IntegrityFailed and do not reach the padding check.
    Bytes mac = Crypto::HmacSha256(SaveKeys().mac, sealed.first(protectedLength));
    if (!Crypto::FixedTimeEquals(mac, sealed.subspan(protectedLength)))
        throw SaveFileError(SaveFileError::Kind::IntegrityFailed, std::string(save_messages::kIntegrityFailed));
    return DecryptCore(sealed, protectedLength);
}

SaveEnvelope::Bytes SaveEnvelope::DecryptCore(std::span<const uint8_t> bytes, size_t n) {
    Bytes plaintext;
    // n counts the IV: 64 means 16 bytes of IV and 48 of ciphertext. The range tests come first
    // because first() and subspan() must not reach beyond the buffer.
    if (n < fmt::kIvSize || n > bytes.size() ||
        !Crypto::DecryptAes256Cbc(SaveKeys().cipher, bytes.first(fmt::kIvSize),
                                  bytes.subspan(fmt::kIvSize, n - fmt::kIvSize), plaintext))
        throw SaveFileError(SaveFileError::Kind::BadCiphertext, std::string(save_messages::kBadCiphertext));
    return plaintext;
}

bool SaveEnvelope::TryDecryptPrefix(std::span<const uint8_t> bytes, size_t n, Bytes& plaintext) {
    plaintext.clear();
    if (n <= fmt::kIvSize || bytes.size() < n) return false;
    try {
        plaintext = DecryptCore(bytes, n);
        return true;
    } catch (...) {
        plaintext.clear();
        return false;
    }
}

bool SaveEnvelope::TryDecrypt(std::span<const uint8_t> bytes, Bytes& plaintext) {
    plaintext.clear();
    if (bytes.size() < fmt::kIvSize + 1) return false;
    // With 112 bytes, the first try takes 16 of IV and 64 of ciphertext, the second 16 and 96. The
    // trimmed form goes first, since a trailing MAC read as ciphertext decrypts to noise whose
    // padding may fit by chance.
    if (bytes.size() > fmt::kIvSize + fmt::kMacSize && TryDecryptPrefix(bytes, bytes.size() - fmt::kMacSize, plaintext))
        return true;
    return TryDecryptPrefix(bytes, bytes.size(), plaintext);
}

} // namespace mireholt
