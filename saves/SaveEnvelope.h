#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mireholt {

// The sealed envelope of slot files. Static; the keys are made once.
class SaveEnvelope {
public:
    using Bytes = std::vector<uint8_t>;

    // ----- Envelope: IV (16), AES-256-CBC ciphertext with PKCS#7 padding, HMAC-SHA256 (32) over
    // IV and ciphertext. The keys are the SHA-256 of the two save passphrases of the deployment
    // settings, made on first use.

    // Seals plaintext with a fresh random IV.
    static Bytes Encrypt(std::span<const uint8_t> plaintext);
    // The same into `sealed`, reusing its storage (callers that seal often keep one buffer).
    static void Encrypt(std::span<const uint8_t> plaintext, Bytes& sealed);
    // The plaintext of a sealed buffer whose MAC checks. Throws SaveFileError: TooShort (48 bytes
    // or fewer), IntegrityFailed, BadCiphertext.
    static Bytes Decrypt(std::span<const uint8_t> sealed);
    // An older form without MAC check: the buffer without its last 32 bytes (when longer than
    // 48), then the whole buffer, as IV and ciphertext. False when neither decrypts. Never throws.
    static bool TryDecrypt(std::span<const uint8_t> bytes, Bytes& plaintext);
    // The first n bytes as IV and ciphertext; false on any error (also n <= 16 or n > size).
    static bool TryDecryptPrefix(std::span<const uint8_t> bytes, size_t n, Bytes& plaintext);
    // The first n bytes as IV and ciphertext; throws SaveFileError (BadCiphertext).
    static Bytes DecryptCore(std::span<const uint8_t> bytes, size_t n);
};

} // namespace mireholt
