/*
 * Wraps OpenSSL for AES-256-CBC, HMAC, hashing, key derivation, random bytes and constant-time
 * comparison, and converts hex in plain code. Both directions of plain CBC share RunCbc, while
 * EncryptThenMac encrypts and authenticates in one pass straight into the caller's buffer.
 * Failures differ by function: some return false, Pbkdf2Sha256 returns an empty result, and
 * HmacSha256, Sha256 and the RandomBytes that returns Bytes throw.
 */
#include "engine/io/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/err.h>
#include <openssl/core_names.h>
#include <openssl/hmac.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

namespace engine {
namespace {

// Empty spans may carry a null pointer, which some OpenSSL calls refuse even for length 0.
const uint8_t* NonNull(std::span<const uint8_t> bytes) {
    static const uint8_t kNothing = 0;
    return bytes.empty() ? &kNothing : bytes.data();
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// One pass of AES-256-CBC in either direction; the context is freed on every path.
bool RunCbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
            std::span<const uint8_t> input, Crypto::Bytes& out, Crypto::Padding padding) {
    // Emptied first, so every failure below leaves out empty; input must therefore not be a view
    // of out.
    out.clear();
    if (key.size() != Crypto::kAesKeySize || iv.size() != Crypto::kAesBlockSize) return false;
    // OpenSSL takes and returns these lengths as int; the margin of one block keeps the padded
    // total within int too.
    if (input.size() > static_cast<size_t>(INT_MAX) - Crypto::kAesBlockSize) return false;
    bool padded = padding == Crypto::Padding::Pkcs7;
    // Only padded encryption takes any length. Padded ciphertext has at least one block, since
    // even empty plaintext gets a full block of padding, so decryption refuses empty input in that
    // mode.
    if (!encrypt || !padded) {
        if (input.size() % Crypto::kAesBlockSize != 0) return false;
        if (!encrypt && padded && input.empty()) return false;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    if (EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_cbc(), key.data(), iv.data(), encrypt ? 1 : 0,
                           nullptr) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), padded ? 1 : 0);
    // Padding adds 1 to 16 bytes: 20 bytes become 32 in a buffer of 36, and 16 bytes become 32 and
    // fill the buffer exactly. The resize below cuts it to what was written.
    Crypto::Bytes buffer(input.size() + Crypto::kAesBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), buffer.data(), &written, NonNull(input), static_cast<int>(input.size())) != 1)
        return false;
    int last = 0;
    if (EVP_CipherFinal_ex(ctx.get(), buffer.data() + written, &last) != 1) {
        // A bad padding is an expected outcome; leave no stale error for later OpenSSL users.
        ERR_clear_error();
        OPENSSL_cleanse(buffer.data(), buffer.size());
        return false;
    }
    buffer.resize(static_cast<size_t>(written + last));
    out = std::move(buffer);
    return true;
}

struct MacFree {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextFree {
    void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};

// Small enough to stay in the first-level cache between encrypting and MACing it.
constexpr size_t kSealChunk = 16 * 1024;

// Lays out IV, ciphertext and HMAC-SHA256 in that order, with the MAC covering the IV and the
// ciphertext. Twenty bytes of plaintext need 16 + 32 + 32 = 80 bytes. PKCS#7 padding applies,
// being OpenSSL's default. On false, out may be partly written; EncryptThenMac wipes it.
bool RunEncryptThenMac(std::span<const uint8_t> cipherKey, std::span<const uint8_t> iv,
                       std::span<const uint8_t> macKey, std::span<const uint8_t> plaintext, std::span<uint8_t> out) {
    if (cipherKey.size() != Crypto::kAesKeySize || iv.size() != Crypto::kAesBlockSize) return false;
    if (out.size() != Crypto::EncryptThenMacSize(plaintext.size())) return false;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> cipher(EVP_CIPHER_CTX_new());
    if (!cipher || EVP_EncryptInit_ex2(cipher.get(), EVP_aes_256_cbc(), cipherKey.data(), iv.data(), nullptr) != 1)
        return false;
    std::unique_ptr<EVP_MAC, MacFree> hmac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!hmac) return false;
    std::unique_ptr<EVP_MAC_CTX, MacContextFree> mac(EVP_MAC_CTX_new(hmac.get()));
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    if (!mac || EVP_MAC_init(mac.get(), NonNull(macKey), macKey.size(), params) != 1) return false;

    uint8_t* at = out.data();
    std::copy(iv.begin(), iv.end(), at);
    if (EVP_MAC_update(mac.get(), at, iv.size()) != 1) return false;
    at += iv.size();
    for (size_t done = 0; done < plaintext.size();) {
        // Each chunk before the last is 1024 whole blocks and comes out at full length; a partial
        // block at the end waits in the cipher context for EVP_EncryptFinal_ex.
        const size_t n = std::min(kSealChunk, plaintext.size() - done);
        int written = 0;
        if (EVP_EncryptUpdate(cipher.get(), at, &written, plaintext.data() + done, static_cast<int>(n)) != 1 ||
            EVP_MAC_update(mac.get(), at, static_cast<size_t>(written)) != 1)
            return false;
        at += written;
        done += n;
    }
    int last = 0;
    if (EVP_EncryptFinal_ex(cipher.get(), at, &last) != 1 || EVP_MAC_update(mac.get(), at, static_cast<size_t>(last)) != 1)
        return false;
    at += last;
    size_t macLength = 0;
    const size_t room = static_cast<size_t>(out.data() + out.size() - at);
    // Exactly the MAC's space must be left, which checks the size computed beforehand against the
    // bytes really written.
    if (room != Crypto::kSha256Size || EVP_MAC_final(mac.get(), at, &macLength, room) != 1 ||
        macLength != Crypto::kSha256Size)
        return false;
    return true;
}

} // namespace

bool Crypto::EncryptThenMac(std::span<const uint8_t> cipherKey, std::span<const uint8_t> iv,
                            std::span<const uint8_t> macKey, std::span<const uint8_t> plaintext,
                            std::span<uint8_t> out) {
    if (RunEncryptThenMac(cipherKey, iv, macKey, plaintext, out)) return true;
    ERR_clear_error();
    // Wipes the whole buffer, so a caller that overlooks the result does not find half a message
    // in it.
    if (!out.empty()) OPENSSL_cleanse(out.data(), out.size());
    return false;
}

bool Crypto::EncryptAes256Cbc(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                              std::span<const uint8_t> plaintext, Bytes& out, Padding padding) {
    return RunCbc(true, key, iv, plaintext, out, padding);
}

bool Crypto::DecryptAes256Cbc(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                              std::span<const uint8_t> ciphertext, Bytes& out, Padding padding) {
    return RunCbc(false, key, iv, ciphertext, out, padding);
}

// An empty key or empty data is valid input and still gives a full 32-byte MAC.
Crypto::Bytes Crypto::HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> data) {
    Bytes mac(kSha256Size);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), NonNull(key), static_cast<int>(key.size()), NonNull(data), data.size(),
              mac.data(), &length) ||
        length != kSha256Size)
        throw std::runtime_error("HMAC-SHA256 failed");
    return mac;
}

Crypto::Bytes Crypto::Sha256(std::span<const uint8_t> data) {
    Bytes digest(kSha256Size);
    unsigned int length = 0;
    if (EVP_Digest(NonNull(data), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != kSha256Size)
        throw std::runtime_error("SHA-256 failed");
    return digest;
}

bool Crypto::RandomBytes(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        // RAND_bytes takes an int, so the request is split into pieces of at most 1 MiB: 2.5 MiB
        // takes three calls. If one fails, the pieces already filled are wiped too.
        int chunk = static_cast<int>(std::min<size_t>(out.size() - done, 1 << 20));
        if (RAND_bytes(out.data() + done, chunk) != 1) {
            OPENSSL_cleanse(out.data(), out.size());
            return false;
        }
        done += static_cast<size_t>(chunk);
    }
    return true;
}

Crypto::Bytes Crypto::RandomBytes(size_t count) {
    Bytes bytes(count);
    if (!RandomBytes(std::span<uint8_t>(bytes))) throw std::runtime_error("the random generator failed");
    return bytes;
}

bool Crypto::FixedTimeEquals(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    // Only the contents are compared in constant time; different lengths return at once, so the
    // lengths are not hidden.
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

Crypto::Bytes Crypto::Pbkdf2Sha256(std::string_view passphrase, std::span<const uint8_t> salt,
                                   int iterations, size_t length) {
    // An empty result is the only sign of failure, so callers must check for it before using the
    // key. Refusing length 0 keeps that sign unambiguous.
    if (iterations < 1 || length == 0 || length > static_cast<size_t>(INT_MAX)) return {};
    Bytes key(length);
    if (PKCS5_PBKDF2_HMAC(passphrase.empty() ? "" : passphrase.data(), static_cast<int>(passphrase.size()), NonNull(salt),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(length), key.data()) != 1)
        return {};
    return key;
}

std::string Crypto::ToHex(std::span<const uint8_t> bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High half first: 0x4a gives "4", then "a".
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

bool Crypto::FromHex(std::string_view hex, Bytes& out) {
    out.clear();
    if (hex.size() % 2 != 0) return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Decoding goes into a local buffer, so a bad digit late in the text leaves out empty, not
    // half filled. For "4a", hi is 4 and lo is 10, giving 4 * 16 + 10 = 74.
    Bytes bytes(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        int hi = digit(hex[2 * i]), lo = digit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    out = std::move(bytes);
    return true;
}

} // namespace engine
