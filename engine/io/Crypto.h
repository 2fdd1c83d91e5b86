#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The few primitives the program seals and opens its files with, on OpenSSL's EVP layer.
// Nothing here throws for bad input; failures are reported by the return value.
class Crypto {
public:
    using Bytes = std::vector<uint8_t>;
    static constexpr size_t kAesKeySize = 32;
    static constexpr size_t kAesBlockSize = 16;
    static constexpr size_t kSha256Size = 32;

    enum class Padding { Pkcs7, None };

    // AES-256-CBC. False (out empty) when key or iv has the wrong size or, without padding,
    // the input is not a whole number of blocks.
    static bool EncryptAes256Cbc(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                 std::span<const uint8_t> plaintext, Bytes& out,
                                 Padding padding = Padding::Pkcs7);
    // As above; also false for a ciphertext that is empty or not whole blocks, and for bad
    // PKCS#7 padding (a wrong key shows up as that).
    static bool DecryptAes256Cbc(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                 std::span<const uint8_t> ciphertext, Bytes& out,
                                 Padding padding = Padding::Pkcs7);

    // The size of iv, AES-256-CBC ciphertext with PKCS#7 padding and HMAC-SHA256 together.
    static size_t EncryptThenMacSize(size_t plaintextSize) {
        return kAesBlockSize + (plaintextSize / kAesBlockSize + 1) * kAesBlockSize + kSha256Size;
    }
    // Writes iv, the padded AES-256-CBC ciphertext of plaintext, and the HMAC-SHA256 of those
    // two into out, which must be EncryptThenMacSize(plaintext) bytes. One pass: each piece of
    // ciphertext is MACed while it is still in the cache. False (out zeroed) when a key, the iv
    // or out has the wrong size, or the library fails.
    static bool EncryptThenMac(std::span<const uint8_t> cipherKey, std::span<const uint8_t> iv,
                               std::span<const uint8_t> macKey, std::span<const uint8_t> plaintext,
                               std::span<uint8_t> out);

    static Bytes HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> data);
    static Bytes Sha256(std::span<const uint8_t> data);

    // Bytes from the system's secure generator. False only when it fails, out then zeroed.
    static bool RandomBytes(std::span<uint8_t> out);
    // Throws std::runtime_error when the generator fails, so no caller seals with zeros.
    static Bytes RandomBytes(size_t count);

    // Equal contents, in time that does not depend on where they differ. Different lengths
    // are unequal (lengths are not secret).
    static bool FixedTimeEquals(std::span<const uint8_t> a, std::span<const uint8_t> b);

    // PBKDF2-HMAC-SHA256 of passphrase's UTF-8 bytes. Empty on failure (iterations < 1).
    static Bytes Pbkdf2Sha256(std::string_view passphrase, std::span<const uint8_t> salt,
                              int iterations, size_t length);

    // The bytes of a text, for the functions above.
    static std::span<const uint8_t> AsBytes(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
    // Lower-case hex digits.
    static std::string ToHex(std::span<const uint8_t> bytes);
    // Hex digits of either case, two a byte, nothing else; false (out empty) otherwise.
    static bool FromHex(std::string_view hex, Bytes& out);
};

} // namespace engine
