/*
 * Checks AES-256-CBC, HMAC-SHA256, SHA-256, PBKDF2, byte comparison, random bytes and hex
 * conversion, partly against published vectors and partly against each other. Expected bytes are
 * written as hex and go in through Hex and come out through Crypto::ToHex, so a fault in the
 * conversion would fail many tests at once. Refused input is reported by a false result or an
 * empty buffer, and the tests often look at what a failed call left in its output too. The tests
 * share constants but no changing state, so their order does not matter.
 */
#include "engine/io/Crypto.h"

#include <gtest/gtest.h>

using engine::Crypto;
using Bytes = Crypto::Bytes;

namespace {

// Uses EXPECT_TRUE because ASSERT_TRUE returns without a value and so cannot stand in a function
// that returns Bytes. A mistyped constant marks the test as failed and shows the text.
Bytes Hex(std::string_view hex) {
    Bytes out;
    EXPECT_TRUE(Crypto::FromHex(hex, out)) << hex;
    return out;
}

// The view of a literal leaves out its closing zero, so "abc" gives three bytes.
Bytes Text(std::string_view text) {
    auto span = Crypto::AsBytes(text);
    return Bytes(span.begin(), span.end());
}

// NIST SP 800-38A, F.2.5 (encrypt) and F.2.6 (decrypt): CBC-AES256.
const char kNistKey[] = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char kNistIv[] = "000102030405060708090a0b0c0d0e0f";
// Four blocks of 16 bytes, written as 128 hex digits.
const char kNistPlain[] =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char kNistCipher[] =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

TEST(CryptoAes, NistCbcAes256KnownAnswers) {
    Bytes out;
    // Without padding the output is as long as the input, so the whole result can be compared with
    // the published text.
    ASSERT_TRUE(Crypto::EncryptAes256Cbc(Hex(kNistKey), Hex(kNistIv), Hex(kNistPlain), out, Crypto::Padding::None));
    EXPECT_EQ(Crypto::ToHex(out), kNistCipher);
    ASSERT_TRUE(Crypto::DecryptAes256Cbc(Hex(kNistKey), Hex(kNistIv), Hex(kNistCipher), out, Crypto::Padding::None));
    EXPECT_EQ(Crypto::ToHex(out), kNistPlain);

    // With padding the same blocks come first, followed by one whole padding block.
    ASSERT_TRUE(Crypto::EncryptAes256Cbc(Hex(kNistKey), Hex(kNistIv), Hex(kNistPlain), out));
    // Padding is added even to whole blocks: 64 bytes of text give 64 + 16 = 80.
    ASSERT_EQ(out.size(), 80u);
    // CBC chains forwards, so the extra block at the end cannot change the first 64 bytes, which
    // are 128 hex digits.
    EXPECT_EQ(Crypto::ToHex(out).substr(0, 128), kNistCipher);
    Bytes back;
    ASSERT_TRUE(Crypto::DecryptAes256Cbc(Hex(kNistKey), Hex(kNistIv), out, back));
    EXPECT_EQ(Crypto::ToHex(back), kNistPlain);
}

TEST(CryptoAes, PaddedLengthsRoundTrip) {
    Bytes key = Crypto::RandomBytes(32), iv = Crypto::RandomBytes(16);
    for (size_t length : {0, 1, 15, 16, 17, 31, 32, 1000}) {
        SCOPED_TRACE(length);
        Bytes plain = Crypto::RandomBytes(length), sealed, opened;
        ASSERT_TRUE(Crypto::EncryptAes256Cbc(key, iv, plain, sealed));
        // A length that is already a multiple of 16 gains a full block: 15 gives (0 + 1) * 16 =
        // 16, but 16 gives (1 + 1) * 16 = 32.
        EXPECT_EQ(sealed.size(), (length / 16 + 1) * 16);
        ASSERT_TRUE(Crypto::DecryptAes256Cbc(key, iv, sealed, opened));
        EXPECT_EQ(opened, plain);
    }
}

TEST(CryptoAes, BadInputIsAFailureNotACrash) {
    // Fixed key and vector, so that the damaged padding below is damaged on every run.
    Bytes key = Hex(kNistKey), iv = Hex(kNistIv), sealed;
    ASSERT_TRUE(Crypto::EncryptAes256Cbc(key, iv, Text("secret text"), sealed));
    Bytes wrongKey = key;
    wrongKey[0] ^= 1;
    Bytes badLast = sealed;
    // The eleven bytes of text fill one padded block, so changing one byte of ciphertext scrambles
    // the whole decrypted block and its padding with it.
    badLast.back() ^= 0x55;
    struct Case {
        const char* what;
        Bytes key, iv, input;
        Crypto::Padding padding;
    } cases[] = {
        {"short key", Bytes(31), iv, sealed, Crypto::Padding::Pkcs7},
        {"long iv", key, Bytes(17), sealed, Crypto::Padding::Pkcs7},
        {"empty ciphertext", key, iv, {}, Crypto::Padding::Pkcs7},
        {"partial block", key, iv, Bytes(sealed.begin(), sealed.end() - 1), Crypto::Padding::Pkcs7},
        {"damaged padding", key, iv, badLast, Crypto::Padding::Pkcs7},
        {"unpadded partial block", key, iv, Bytes(5), Crypto::Padding::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with three bytes so that an empty buffer afterwards proves that the failing call
        // cleared it.
        Bytes out(3);
        EXPECT_FALSE(Crypto::DecryptAes256Cbc(c.key, c.iv, c.input, out, c.padding));
        EXPECT_TRUE(out.empty());
    }
    Bytes out;
    // Sixteen bytes would be a valid AES-128 key, but this function takes 32. The next call fails
    // because unpadded input must be whole blocks.
    EXPECT_FALSE(Crypto::EncryptAes256Cbc(Bytes(16), iv, Text("x"), out));
    EXPECT_FALSE(Crypto::EncryptAes256Cbc(key, iv, Text("x"), out, Crypto::Padding::None));

    // A wrong key almost always breaks the padding; when it does not, the text is garbage.
    int refused = 0;
    for (int i = 0; i < 64; ++i) {
        Bytes k = Crypto::RandomBytes(32);
        refused += Crypto::DecryptAes256Cbc(k, iv, sealed, out) ? 0 : 1;
        if (!out.empty()) {
            EXPECT_NE(out, Text("secret text"));
        }
    }
    // Random bytes end in valid padding about once in 256 tries, mostly as a single 01, so nearly
    // all 64 keys are refused. The low bound keeps chance from failing the test.
    EXPECT_GT(refused, 48);
}

// HMAC fills a short key up to the 64-byte block of SHA-256 with zeros and hashes a longer one
// first. The keys of 20, 4 and 131 bytes take both ways.
TEST(CryptoHmac, Rfc4231KnownAnswers) {
    struct Case {
        const char* what;
        Bytes key, data;
        const char* mac;
    } cases[] = {
        {"case 1", Bytes(20, 0x0b), Text("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"case 2", Text("Jefe"), Text("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"case 6, key longer than a block", Bytes(131, 0xaa),
         Text("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Crypto::ToHex(Crypto::HmacSha256(c.key, c.data)), c.mac);
    }
}

// The one-pass seal is the two-step one: encrypt, then MAC iv and ciphertext. Lengths around
// the block and the pass's chunk are where its bookkeeping could slip.
TEST(CryptoEncryptThenMac, MatchesEncryptingThenMacing) {
    const Bytes key = Hex(kNistKey), iv = Hex(kNistIv), macKey = Text("a key for the mac");
    for (size_t n : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(16383), size_t(16384), size_t(16385),
                     size_t(3 * 16384 + 7)}) {
        Bytes plain(n);
        // The values run 7, 38, 69 and so on, so neighbouring blocks differ.
        for (size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 31 + 7);
        Bytes cipher;
        ASSERT_TRUE(Crypto::EncryptAes256Cbc(key, iv, plain, cipher));
        Bytes expected = iv;
        expected.insert(expected.end(), cipher.begin(), cipher.end());
        // The MAC is taken before it is appended, so it covers the vector and the ciphertext but
        // not itself.
        const Bytes mac = Crypto::HmacSha256(macKey, expected);
        expected.insert(expected.end(), mac.begin(), mac.end());

        // The caller must size the buffer beforehand. For n = 16 that is 16 for the vector, 32 for
        // the padded ciphertext and 32 for the MAC, 80 in all.
        Bytes out(Crypto::EncryptThenMacSize(n));
        ASSERT_TRUE(Crypto::EncryptThenMac(key, iv, macKey, plain, out)) << n;
        EXPECT_EQ(out, expected) << n;
    }
}

TEST(CryptoEncryptThenMac, WrongSizesFailAndLeaveNothing) {
    const Bytes key = Hex(kNistKey), iv = Hex(kNistIv), plain = Text("sixteen bytes!!!");
    // Filled with 0xAA so that the zeros expected after the refusal can only come from the call.
    Bytes out(Crypto::EncryptThenMacSize(plain.size()), 0xAA);
    EXPECT_FALSE(Crypto::EncryptThenMac(Bytes(31), iv, key, plain, out));
    EXPECT_EQ(out, Bytes(out.size(), 0));
    EXPECT_FALSE(Crypto::EncryptThenMac(key, Bytes(15), key, plain, out));
    // One byte too few is refused, while the last call shows that the same arguments work with a
    // buffer of the right size.
    Bytes small(out.size() - 1);
    EXPECT_FALSE(Crypto::EncryptThenMac(key, iv, key, plain, small));
    EXPECT_TRUE(Crypto::EncryptThenMac(key, iv, key, plain, out));
}

TEST(CryptoSha256, Fips180KnownAnswers) {
    EXPECT_EQ(Crypto::ToHex(Crypto::Sha256(Text("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Crypto::ToHex(Crypto::Sha256({})),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // These 56 bytes need a marker byte and an 8-byte length after them, 65 in all, so the padding
    // spills into a second 64-byte block.
    EXPECT_EQ(Crypto::ToHex(Crypto::Sha256(Text("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(CryptoPbkdf2, KnownAnswersAndRefusals) {
    Bytes salt = Text("salt");
    // Thirty-two bytes are exactly one SHA-256 output, so a single derived block is enough. The
    // count of 4096 below tests the chaining of rounds.
    EXPECT_EQ(Crypto::ToHex(Crypto::Pbkdf2Sha256("password", salt, 1, 32)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(Crypto::ToHex(Crypto::Pbkdf2Sha256("password", salt, 4096, 32)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    EXPECT_TRUE(Crypto::Pbkdf2Sha256("password", salt, 0, 32).empty());
    EXPECT_TRUE(Crypto::Pbkdf2Sha256("password", salt, 1, 0).empty());
}

TEST(CryptoCompare, FixedTimeEquals) {
    Bytes a = Hex("00112233"), b = a;
    EXPECT_TRUE(Crypto::FixedTimeEquals(a, b));
    EXPECT_TRUE(Crypto::FixedTimeEquals({}, {}));
    // Changes one bit at each position in turn, so a comparison that skips the first or last byte
    // is noticed.
    for (size_t i = 0; i < a.size(); ++i) {
        Bytes c = a;
        c[i] ^= 0x80;
        EXPECT_FALSE(Crypto::FixedTimeEquals(a, c)) << i;
    }
    // The shorter buffer is a prefix of the other, so the length has to be compared too.
    EXPECT_FALSE(Crypto::FixedTimeEquals(a, Hex("001122")));
}

TEST(CryptoRandom, FreshBytesEachCall) {
    Bytes a = Crypto::RandomBytes(32), b = Crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes are too unlikely to make this test fail by chance.
    EXPECT_NE(a, b);
    EXPECT_NE(a, Bytes(32));
    EXPECT_TRUE(Crypto::RandomBytes(0).empty());
}

TEST(CryptoHex, ParsesOnlyWholeHex) {
    Bytes out;
    EXPECT_TRUE(Crypto::FromHex("00aBfF", out));
    EXPECT_EQ(out, (Bytes{0x00, 0xab, 0xff}));
    EXPECT_EQ(Crypto::ToHex(out), "00abff");
    // "0x00" has an even length, so it is the x that must be refused, not the number of digits.
    for (const char* bad : {"0", "0g", "0x00", " 00", "00 "}) {
        out = {1};
        EXPECT_FALSE(Crypto::FromHex(bad, out)) << bad;
        EXPECT_TRUE(out.empty());
    }
}

} // namespace
