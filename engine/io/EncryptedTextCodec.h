#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens the sealed text assets that ship with the program (the catalogue table and the like).
// Envelope, offsets in bytes for a total length L:
//   0..3 magic · 4 version (1) · 5..20 cipher IV · 21..L-33 AES-256-CBC/PKCS#7 ciphertext of the
//   UTF-8 text · L-32..L-1 HMAC-SHA256 over bytes 0..L-33.
// The magic and both keys are deployment settings; they are never logged or shown. The envelope
// keeps casual readers out and shows damage; it does not stop a determined reader, who has the
// program and so the keys.
class EncryptedTextCodec {
public:
    struct Keys {
        std::vector<uint8_t> magic;   // MagicSize bytes
        std::vector<uint8_t> aesKey;  // 32 bytes
        std::vector<uint8_t> macKey;  // 32 bytes
    };
    // The keys of the deployment settings in force.
    static Keys DeploymentKeys();

    static constexpr size_t MagicSize = 4;
    static constexpr uint8_t FormatVersion = 1;
    static constexpr size_t IvSize = 16;
    static constexpr size_t MacSize = 32;
    static constexpr size_t HeaderSize = MagicSize + 1 + IvSize;  // 21
    static constexpr size_t FixedSize = HeaderSize + MacSize;     // 53
    // The shortest envelope: one ciphertext block.
    static constexpr size_t MinimumLength = FixedSize + 16;  // 69

    static constexpr std::string_view EnvelopeHeaderError = "The text asset is not a sealed envelope of this program";
    static constexpr std::string_view EnvelopeLengthError = "The sealed text asset's length is not whole cipher blocks";
    static constexpr std::string_view EnvelopeMacError = "The sealed text asset is damaged or was altered";

    // The text inside an envelope, checked in this order: length and header, whole blocks, the
    // MAC (in fixed time, before anything is decrypted). Throws InvalidDataException with one of
    // the three messages above, or CryptographicException when the cipher rejects the padding.
    // Invalid UTF-8 becomes U+FFFD; a leading byte-order mark is dropped.
    static std::string Decrypt(std::span<const uint8_t> data);
    static std::string Decrypt(std::span<const uint8_t> data, const Keys& keys);

    // Starts with the magic and version 1; length and MAC are not checked.
    static bool IsEncrypted(std::span<const uint8_t> data);
    static bool IsEncrypted(std::span<const uint8_t> data, const Keys& keys);

    // The 32 bytes of data from offset equal expected, compared without stopping early. False
    // when data holds fewer bytes there or expected is not 32 bytes.
    static bool FixedTimeEquals(std::span<const uint8_t> data, size_t offset, std::span<const uint8_t> expected);

    // Seals text with the given IV (16 bytes); for the content build and tests. Throws
    // std::invalid_argument for keys or an IV of the wrong size.
    static std::vector<uint8_t> Encrypt(std::string_view text, std::span<const uint8_t> iv, const Keys& keys);
};

} // namespace engine
