/*
 * Checks the envelope that carries an encrypted text: four magic bytes, a version byte, a 16-byte
 * vector, AES-256-CBC ciphertext and a 32-byte HMAC-SHA256 over all of that. Most tests build an
 * envelope with Seal or a bare header with WithHeader, damage it and look at which error Decrypt
 * gives. The errors show the order of the checks, with decryption coming after the MAC has
 * matched. The last test builds the same envelope with the openssl command.
 */
#include "engine/io/EncryptedTextCodec.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Crypto.h"
#include "engine/io/CryptographicException.h"
#include "engine/io/InvalidDataException.h"

namespace mireholt {
namespace {

using Bytes = std::vector<uint8_t>;
using Codec = engine::EncryptedTextCodec;

// A fixed vector makes the same text give the same envelope on every run, which the byte-for-byte
// comparison with openssl needs.
const Bytes kIv = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

Bytes Seal(std::string_view text) { return Codec::Encrypt(text, kIv, Codec::DeploymentKeys()); }

// The message of the engine::InvalidDataException that Decrypt throws, or "ok" / "crypto".
std::string Outcome(const Bytes& data) {
    // Any other exception passes through and fails the test, so Decrypt may refuse data with these
    // two types alone.
    try {
        Codec::Decrypt(data);
        return "ok";
    } catch (const engine::InvalidDataException& e) {
        return e.what();
    } catch (const engine::CryptographicException&) {
        return "crypto";
    }
}

// A buffer of `length` bytes with a correct magic and version.
Bytes WithHeader(size_t length) {
    // The filler is no real ciphertext or MAC, so a buffer that gets past the length checks must
    // stop at the MAC.
    Bytes b(length, 0x5a);
    Bytes magic = Codec::DeploymentKeys().magic;
    // A length of 4 gives the magic without a version byte, which IsEncrypted must refuse.
    for (size_t i = 0; i < magic.size() && i < length; ++i) b[i] = magic[i];
    if (length > 4) b[4] = 1;
    return b;
}

const std::string kHeader(Codec::EnvelopeHeaderError);
const std::string kLength(Codec::EnvelopeLengthError);
const std::string kMac(Codec::EnvelopeMacError);

// The shortest envelope has 4 + 1 + 16 + 16 + 32 = 69 bytes, and a shorter one counts as a header
// error. Beyond that the ciphertext must be whole blocks: 70 and 84 bytes leave 17 and 31 for it,
// while 85 leaves 32.
TEST(EncryptedTextCodecTest, ChecksLengthHeaderBlocksAndMacInThatOrder) {
    Bytes wrongVersion = Seal("hello");
    // Changed after sealing, so the MAC no longer matches either. Getting the header error shows
    // that the header is checked first.
    wrongVersion[4] = 2;
    Bytes wrongMagic = Seal("hello");
    wrongMagic[0] ^= 0xff;
    struct Case {
        const char* name;
        Bytes data;
        std::string outcome;
    };
    const Case cases[] = {
        {"empty", {}, kHeader},
        {"three bytes", {1, 2, 3}, kHeader},
        {"plain text", Bytes(100, 'a'), kHeader},
        {"68 bytes with a good header", WithHeader(68), kHeader},
        {"69 bytes reach the MAC check", WithHeader(69), kMac},
        {"70 bytes are not whole blocks", WithHeader(70), kLength},
        {"84 bytes are not whole blocks", WithHeader(84), kLength},
        {"85 bytes reach the MAC check", WithHeader(85), kMac},
        {"version 2", wrongVersion, kHeader},
        {"foreign magic", wrongMagic, kHeader},
        {"a good envelope", Seal("hello"), "ok"},
    };
    for (const Case& c : cases) EXPECT_EQ(Outcome(c.data), c.outcome) << c.name;
}

TEST(EncryptedTextCodecTest, EveryFlippedByteIsCaught) {
    const Bytes good = Seal("Row\tOne\nRow\tTwo\n");
    for (size_t i = 0; i < good.size(); ++i) {
        Bytes bad = good;
        bad[i] ^= 0x01;
        // Bytes 0 to 4 are the magic and version. From byte 5 on the MAC catches the change, and
        // that includes the vector, where a flipped bit would otherwise alter the first block of
        // text unnoticed.
        EXPECT_EQ(Outcome(bad), i <= 4 ? kHeader : kMac) << "byte " << i;
    }
}

TEST(EncryptedTextCodecTest, AnEmptyTextIsOnePaddingBlock) {
    Bytes sealed = Seal("");
    EXPECT_EQ(sealed.size(), 69u);
    EXPECT_EQ(Codec::Decrypt(sealed), "");
}

TEST(EncryptedTextCodecTest, TextComesBackAsUtf8WithoutByteOrderMarkAndWithReplacements) {
    EXPECT_EQ(Codec::Decrypt(Seal("Grüße\tü")), "Grüße\tü");
    // The mark is dropped so that it does not become part of the first column name.
    EXPECT_EQ(Codec::Decrypt(Seal("\xEF\xBB\xBFid\tname")), "id\tname");
    // FF cannot occur in UTF-8 and becomes the replacement character U+FFFD, which is EF BF BD.
    // The literal is split because b would otherwise be read as another hex digit of the escape.
    EXPECT_EQ(Codec::Decrypt(Seal("a\xFF" "b")), "a\xEF\xBF\xBD" "b");
}

TEST(EncryptedTextCodecTest, TheRightMacOverAForeignCipherKeyIsACryptographicError) {
    Codec::Keys keys = Codec::DeploymentKeys();
    Codec::Keys foreign = keys;
    // Only the cipher key differs. The MAC key stays the same, so the MAC matches and the failure
    // comes from the padding.
    foreign.aesKey[0] ^= 0x80;
    // Padding of a wrong-key decryption is valid by chance for a few texts; this one is not.
    Bytes sealed = Codec::Encrypt("a table row", kIv, foreign);
    EXPECT_THROW(Codec::Decrypt(sealed, keys), engine::CryptographicException);
}

TEST(EncryptedTextCodecTest, IsEncryptedLooksAtTheHeaderOnly) {
    EXPECT_FALSE(Codec::IsEncrypted(Bytes{1, 2, 3}));
    EXPECT_FALSE(Codec::IsEncrypted(Bytes{}));
    // Five bytes are enough here although Decrypt would refuse them, so a true result does not
    // promise that the data can be opened.
    EXPECT_TRUE(Codec::IsEncrypted(WithHeader(5)));
    EXPECT_FALSE(Codec::IsEncrypted(WithHeader(4)));
    Bytes v2 = WithHeader(70);
    v2[4] = 2;
    EXPECT_FALSE(Codec::IsEncrypted(v2));
}

TEST(EncryptedTextCodecTest, FixedTimeEqualsComparesThirtyTwoBytesAtTheOffset) {
    Bytes data(40, 7);
    Bytes expected(32, 7);
    // Offset 8 plus 32 ends exactly at byte 40. Offset 9 would need 41 bytes and must give false
    // instead of reading on.
    EXPECT_TRUE(Codec::FixedTimeEquals(data, 8, expected));
    EXPECT_FALSE(Codec::FixedTimeEquals(data, 9, expected)) << "runs past the end";
    data[39] = 8;
    EXPECT_FALSE(Codec::FixedTimeEquals(data, 8, expected));
    // The expected value must have 32 bytes, so 31 matching ones are not enough.
    EXPECT_FALSE(Codec::FixedTimeEquals(data, 0, Bytes(31, 7)));
}

// An envelope built by the openssl command line opens: the format is the documented one, not
// just whatever Encrypt writes.
TEST(EncryptedTextCodecTest, AnEnvelopeMadeWithTheOpensslCommandLineDecodes) {
    if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "the openssl command is missing";
    namespace fs = std::filesystem;
    std::string dirPattern = (fs::temp_directory_path() / "mireholt-openssl-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in the string, so the path may be taken
    // from it only afterwards.
    ASSERT_NE(::mkdtemp(dirPattern.data()), nullptr);
    const fs::path dir = dirPattern;
    const std::string text = "id\tname\n1\tFront_Stone\n2\tGrüne Wand\n";
    { std::ofstream(dir / "plain.txt", std::ios::binary) << text; }

    Codec::Keys keys = Codec::DeploymentKeys();
    Bytes header = keys.magic;
    header.push_back(1);
    header.insert(header.end(), kIv.begin(), kIv.end());
    {
        // The block closes the stream, so the header is on disk before the script reads it.
        std::ofstream out(dir / "header.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    }
    const std::string d = dir.string();
    // Each step needs the file of the one before, and && stops at the first failure. The MAC is
    // made over header and ciphertext together and then appended. Giving key and vector as hex
    // keeps openssl from deriving them and from writing a salt in front.
    const std::string script =
        "cd '" + d + "' && openssl enc -aes-256-cbc -K " + engine::Crypto::ToHex(keys.aesKey) + " -iv " +
        engine::Crypto::ToHex(kIv) + " -in plain.txt -out cipher.bin && cat header.bin cipher.bin > body.bin" +
        " && openssl dgst -sha256 -mac HMAC -macopt hexkey:" + engine::Crypto::ToHex(keys.macKey) +
        " -binary -out mac.bin body.bin && cat body.bin mac.bin > envelope.bin";
    ASSERT_EQ(std::system(script.c_str()), 0);
    std::ifstream in(dir / "envelope.bin", std::ios::binary);
    Bytes envelope((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Codec::Decrypt(envelope), text);
    // With equal keys, vector and text both ways must give identical bytes, so this checks Encrypt
    // as well.
    EXPECT_EQ(envelope, Seal(text));
    std::error_code ec;
    // The form with an error code does not throw, so a failed cleanup does not fail the test.
    fs::remove_all(dir, ec);
}

} // namespace
} // namespace mireholt
