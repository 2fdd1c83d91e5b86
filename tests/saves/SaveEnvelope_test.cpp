/*
 * Checks the sealed form of a save: an IV, padded ciphertext, and an HMAC-SHA256 over both.
 * Decrypt demands a matching MAC and throws a SaveFileError whose kind tells which check failed,
 * while TryDecrypt and SaveCodec::TryOpen also take buffers without one and answer with a bool.
 * The tests build buffers with Encrypt, or by hand from engine::Crypto and savetest::MacKey, then
 * alter or cut them to reach a chosen check.
 */
#include <gtest/gtest.h>

#include "saves/SaveCodec.h"
#include "saves/SaveFileError.h"
#include "saves/SaveStorage.h"
#include "saves/SaveTestSupport.h"

using mireholt::SaveCodec;
using mireholt::SaveFileError;
using mireholt::SaveStorage;
using savetest::Bytes;
using savetest::ToBytes;

namespace {

// Turns the exception into a value the tests can compare. ADD_FAILURE marks the test as failed but
// does not leave the function, so a Decrypt that returns still needs a result: WriteFailed, a kind
// no caller here expects.
SaveFileError::Kind DecryptError(const Bytes& sealed) {
    try {
        SaveStorage::Decrypt(sealed);
    } catch (const SaveFileError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "Decrypt did not throw";
    return SaveFileError::Kind::WriteFailed;
}

TEST(SaveEnvelope, SealedLayoutIsIvCiphertextAndMac) {
    // The lengths sit around a block edge: 15 bytes pad to one block (16 + 16 + 32 = 64), while 16
    // already fill a block and gain a whole one of padding (16 + 32 + 32 = 80).
    for (size_t length : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        Bytes plain(length, 'x');
        Bytes sealed = SaveStorage::Encrypt(plain);
        // 16 of IV, whole blocks of ciphertext (padding adds 1 to 16 bytes), 32 of MAC.
        EXPECT_EQ(sealed.size(), 16 + (length / 16 + 1) * 16 + 32) << length;
        Bytes mac = engine::Crypto::HmacSha256(savetest::MacKey(), std::span(sealed).first(sealed.size() - 32));
        EXPECT_TRUE(std::equal(mac.begin(), mac.end(), sealed.end() - 32)) << length;
        EXPECT_EQ(SaveStorage::Decrypt(sealed), plain) << length;
    }
    EXPECT_EQ(SaveStorage::Encrypt({}).size(), 64u);
}

// A buffer kept between seals (longer, then shorter, plaintexts) holds exactly the last seal.
TEST(SaveEnvelope, SealingIntoAKeptBufferLeavesOnlyTheLastSeal) {
    Bytes sealed;
    // The second seal takes 40064 bytes and the third needs 80, so anything left over from the
    // longer one would show as a wrong size.
    for (size_t length : {1000u, 40000u, 17u, 0u}) {
        Bytes plain(length, static_cast<uint8_t>('a' + length % 26));
        SaveStorage::Encrypt(plain, sealed);
        EXPECT_EQ(sealed.size(), 16 + (length / 16 + 1) * 16 + 32) << length;
        EXPECT_EQ(SaveStorage::Decrypt(sealed), plain) << length;
    }
}

TEST(SaveEnvelope, EverySealHasItsOwnIv) {
    Bytes plain = ToBytes("the same plaintext, sealed twice");
    Bytes a = SaveStorage::Encrypt(plain), b = SaveStorage::Encrypt(plain);
    ASSERT_EQ(a.size(), b.size());
    // The 32-byte text pads to 48, so the loop compares the IV, three ciphertext blocks and both
    // halves of the MAC. With a repeated IV all six would be equal.
    for (size_t i = 0; i < a.size(); i += 16) {
        bool blockDiffers = !std::equal(a.begin() + i, a.begin() + std::min(i + 16, a.size()), b.begin() + i);
        EXPECT_TRUE(blockDiffers) << "block at " << i;
    }
}

TEST(SaveEnvelope, DecryptRefusesShortAndTamperedBuffers) {
    Bytes sealed = SaveStorage::Encrypt(ToBytes("a layout of some length, longer than one block"));
    struct Case {
        const char* what;
        size_t flip;  // byte to flip, counted from the end when `fromEnd`
        bool fromEnd;
    };
    // The 46 characters seal to 96 bytes: 33 from the end is index 63, the last of the ciphertext,
    // and 32 from the end is index 64, where the MAC starts.
    for (Case c : {Case{"IV", 0, false}, Case{"first ciphertext byte", 16, false}, Case{"last ciphertext byte", 33, true},
                   Case{"first MAC byte", 32, true}, Case{"last MAC byte", 1, true}}) {
        Bytes bad = sealed;
        bad[c.fromEnd ? bad.size() - c.flip : c.flip] ^= 0x01;
        EXPECT_EQ(DecryptError(bad), SaveFileError::Kind::IntegrityFailed) << c.what;
    }
    // 48 bytes would hold an IV and a MAC with no ciphertext between them, so that length is still
    // too short.
    for (size_t length : {0u, 1u, 16u, 17u, 47u, 48u}) {
        EXPECT_EQ(DecryptError(Bytes(length, 7)), SaveFileError::Kind::TooShort) << length;
    }
    // The 95 bytes left pass the length check, but the last 32 are now shifted by one and do not
    // match as a MAC.
    Bytes truncated(sealed.begin(), sealed.end() - 1);
    EXPECT_EQ(DecryptError(truncated), SaveFileError::Kind::IntegrityFailed);
}

TEST(SaveEnvelope, MatchingMacWithBadCiphertextIsADecryptionError) {
    // A ciphertext that is not whole blocks, authenticated with the right MAC key.
    Bytes body = engine::Crypto::RandomBytes(16 + 20);
    // The MAC has to match here because it is checked before the block length; with a wrong one
    // the error would be IntegrityFailed and the 20 bytes of ciphertext would not be judged.
    Bytes mac = engine::Crypto::HmacSha256(savetest::MacKey(), body);
    body.insert(body.end(), mac.begin(), mac.end());
    EXPECT_EQ(DecryptError(body), SaveFileError::Kind::BadCiphertext);
}

TEST(SaveEnvelope, OlderFormsOpenWithoutMac) {
    Bytes plain = ToBytes("an older slot file, written before the MAC existed");
    Bytes bare = savetest::SealWithoutMac(plain);
    Bytes withJunk = bare;
    Bytes junk = engine::Crypto::RandomBytes(32);
    withJunk.insert(withJunk.end(), junk.begin(), junk.end());
    Bytes flippedMac = SaveStorage::Encrypt(plain);
    flippedMac.back() ^= 0x80;
    for (const Bytes* form : {&bare, &withJunk, &flippedMac}) {
        // Whatever the last 32 bytes are, the result must equal the plaintext exactly, with no
        // trailing bytes decoded from them.
        Bytes out;
        EXPECT_TRUE(SaveStorage::TryDecrypt(*form, out));
        EXPECT_EQ(out, plain);
        EXPECT_TRUE(SaveCodec::TryOpen(*form, out));
        EXPECT_EQ(out, plain);
    }
}

// Lengths and what each reading makes of them.
TEST(SaveEnvelope, LengthTable) {
    // Nothing below an IV and one whole block opens.
    for (size_t length : {0u, 15u, 16u, 17u, 31u, 47u}) {
        // 47 is more than an IV and one block, but the 31 bytes after the IV are not whole blocks,
        // so it is refused too.
        Bytes out;
        EXPECT_FALSE(SaveStorage::TryDecrypt(Bytes(length, 1), out)) << length;
        EXPECT_FALSE(SaveCodec::TryOpen(Bytes(length, 1), out)) << length;
    }
    // 48 bytes: too short for the MAC form, but an IV and two blocks for the fallback.
    Bytes plain = ToBytes("exactly twenty-three b");
    // The 22 characters pad to 32 bytes, which with the IV makes 48.
    Bytes bare = savetest::SealWithoutMac(plain);
    ASSERT_EQ(bare.size(), 48u);
    EXPECT_EQ(DecryptError(bare), SaveFileError::Kind::TooShort);
    Bytes out;
    ASSERT_TRUE(SaveCodec::TryOpen(bare, out));
    EXPECT_EQ(out, plain);
    // A single block after the IV: 32 bytes.
    Bytes tiny = savetest::SealWithoutMac(ToBytes("hi"));
    ASSERT_EQ(tiny.size(), 32u);
    ASSERT_TRUE(SaveCodec::TryOpen(tiny, out));
    EXPECT_EQ(out, ToBytes("hi"));
    // Prefix reads refuse lengths at or below the IV and beyond the buffer.
    EXPECT_FALSE(SaveStorage::TryDecryptPrefix(bare, 16, out));
    EXPECT_FALSE(SaveStorage::TryDecryptPrefix(bare, 49, out));
    EXPECT_TRUE(SaveStorage::TryDecryptPrefix(bare, 48, out));
    // A prefix of 40 leaves 24 bytes after the IV, a block and a half. DecryptCore reports that by
    // throwing, where TryDecryptPrefix returns false.
    EXPECT_THROW(SaveStorage::DecryptCore(bare, 40), SaveFileError);
}

TEST(SaveEnvelope, WrongKeysOpenNothing) {
    Bytes key = engine::Crypto::Sha256(engine::Crypto::AsBytes("some other passphrase"));
    Bytes iv = engine::Crypto::RandomBytes(16), ct;
    // The text is well-formed JSON, so the key is the one thing wrong. A wrong key can leave valid
    // padding by chance, which is why the check goes as far as the decoded document.
    engine::Crypto::EncryptAes256Cbc(key, iv, ToBytes("{\"version\":3,\"data\":{}}"), ct);
    iv.insert(iv.end(), ct.begin(), ct.end());
    std::shared_ptr<mireholt::SaveData> document;
    EXPECT_FALSE(SaveCodec::TryDecode(iv, document));
    EXPECT_FALSE(document);
}

} // namespace
