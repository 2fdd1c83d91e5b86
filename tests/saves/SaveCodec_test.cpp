/*
 * Seals save documents with SaveCodec::Encode, opens them with TryDecode and compares what comes
 * back. Two small helpers carry most tests: one decodes sealed bytes, the other first seals raw
 * JSON text, so that documents Encode would not write can reach the decoder. The remaining tests
 * work on the sealed bytes themselves, cutting, flipping or resizing them to pin down the size
 * limit, the accepted envelope forms and the rejection of damaged input.
 */
#include "saves/SaveCodec.h"

#include <gtest/gtest.h>

#include <random>

#include "saves/SaveDocumentJson.h"
#include "saves/SaveFileError.h"
#include "saves/SaveTestSupport.h"

using mireholt::CustomImageEntry;
using mireholt::HotbarEntry;
using mireholt::MakeBytes;
using mireholt::SaveCodec;
using mireholt::SaveData;
using mireholt::SaveFileError;
using mireholt::SaveStorage;
using savetest::Bytes;
using savetest::ToBytes;

namespace {

constexpr int64_t kLimit = mireholt::save_format::kMaxSaveFileBytes;

// Returns null when decoding fails, so that callers can test the result directly. It also checks
// that a failed decode leaves the output pointer null and a successful one fills it.
std::shared_ptr<SaveData> Decode(const Bytes& sealed) {
    std::shared_ptr<SaveData> d;
    if (!SaveCodec::TryDecode(sealed, d)) {
        EXPECT_FALSE(d);
        return nullptr;
    }
    EXPECT_TRUE(d);
    return d;
}

std::shared_ptr<SaveData> DecodeText(std::string_view text) { return Decode(SaveStorage::Encrypt(ToBytes(text))); }

TEST(SaveCodec, EmptyDocumentRoundTripsComplete) {
    SaveData empty;
    // A fresh SaveData has a null Thumbnail; decoding turns it into an empty array, so readers
    // need no null check.
    auto d = Decode(SaveCodec::Encode(empty, kLimit));
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->Thumbnail && d->ReservedData);
    EXPECT_TRUE(d->Thumbnail->empty());
    EXPECT_TRUE(d->ReservedData->empty());
    ASSERT_TRUE(d->CustomImages && d->PlacedObjects && d->HotbarEntries);
    EXPECT_TRUE(d->CustomImages->empty() && d->PlacedObjects->empty() && d->HotbarEntries->empty());
    EXPECT_EQ(d->BackgroundTab, 0);
}

TEST(SaveCodec, FullDocumentRoundTrips) {
    SaveData d = savetest::Layout(200, {1, 2, 3, 250}, 3);
    d.ReservedData = MakeBytes({9});
    auto image = std::make_shared<CustomImageEntry>();
    image->Name = "custom_7";
    image->Category = 4;
    image->Png = MakeBytes({0x89, 'P', 'N', 'G'});
    image->VariantPng = MakeBytes();
    d.CustomImages->push_back(image);
    auto slot = std::make_shared<HotbarEntry>();
    slot->Name = "Brick wall";
    slot->SpriteId = "brick_wall_2";
    slot->Category = 1;
    slot->Layer = 12;
    d.HotbarEntries->push_back(slot);
    // A default entry must keep its place in the list and come back equal to a default one, not be
    // dropped as blank.
    d.HotbarEntries->push_back(std::make_shared<HotbarEntry>());
    (*d.PlacedObjects)[5]->Z = -0.25f;
    (*d.PlacedObjects)[6]->SpriteId = "custom_7";

    auto back = Decode(SaveCodec::Encode(d, kLimit));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back->Thumbnail, *d.Thumbnail);
    EXPECT_EQ(back->BackgroundTab, 3);
    EXPECT_EQ(*back->ReservedData, Bytes{9});
    ASSERT_EQ(back->CustomImages->size(), 1u);
    EXPECT_EQ((*back->CustomImages)[0]->Name, "custom_7");
    EXPECT_EQ((*back->CustomImages)[0]->Category, 4);
    EXPECT_EQ(*(*back->CustomImages)[0]->Png, *image->Png);
    ASSERT_EQ(back->PlacedObjects->size(), 200u);
    // Both sides are dereferenced to compare values; the shared pointers themselves differ after a
    // decode.
    for (size_t i = 0; i < 200; ++i) EXPECT_EQ(*(*back->PlacedObjects)[i], *(*d.PlacedObjects)[i]) << i;
    ASSERT_EQ(back->HotbarEntries->size(), 2u);
    EXPECT_EQ(*(*back->HotbarEntries)[0], *slot);
    EXPECT_EQ(*(*back->HotbarEntries)[1], HotbarEntry{});
}

// Key order is free and a leading UTF-8 byte order mark is accepted, but the version must be the
// number 3, not the string "3", and data must be an object. One invalid UTF-8 byte inside a name
// rejects the whole document, as does a missing closing brace.
TEST(SaveCodec, OnlyVersionThreeWithADocumentDecodes) {
    struct Case {
        const char* text;
        bool decodes;
    };
    const Case cases[] = {
        {R"({"version":3,"data":{}})", true},
        {R"({"data":{},"version":3})", true},
        {"\xEF\xBB\xBF{\"version\":3,\"data\":{}}", true},
        {R"({"version":2,"data":{}})", false},
        {R"({"version":4,"data":{}})", false},
        {R"({"version":-3,"data":{}})", false},
        {R"({"data":{}})", false},
        {R"({"version":3})", false},
        {R"({"version":3,"data":null})", false},
        {R"({"version":3,"data":[]})", false},
        {R"({"version":"3","data":{}})", false},
        {R"([{"version":3,"data":{}}])", false},
        {"{\"version\":3,\"data\":{\"PlacedObjects\":[{\"Name\":\"\xff\"}]}}", false},
        {R"({"version":3,"data":{})", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeText(c.text) != nullptr, c.decodes) << c.text;
}

TEST(SaveCodec, DecodedDocumentsAreNormalised) {
    auto d = DecodeText(R"({"version":3,"data":{"PlacedObjects":[{"Name":"a"}],"CustomImages":[{"Name":"c"},null]}})");
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->Thumbnail && d->ReservedData && d->HotbarEntries);
    EXPECT_TRUE(d->Thumbnail->empty());
    // The null image is replaced by an entry with empty arrays, not removed, so the count stays 2.
    ASSERT_EQ(d->CustomImages->size(), 2u);
    for (auto& image : *d->CustomImages) {
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->Png && image->VariantPng);
        EXPECT_TRUE(image->Png->empty());
    }
    EXPECT_EQ((*d->PlacedObjects)[0]->Name, "a");
}

TEST(SaveCodec, DecodeRunsTheHalfScaleRepair) {
    // Coordinates of twice the board's range trigger a halving of every piece: -78 becomes -39 and
    // 60 becomes 30. The piece at (2, 2) would fit the board as it is, yet it moves to (1, 1) with
    // the rest, because the scale belongs to the whole document.
    auto d = DecodeText(R"({"version":3,"data":{"PlacedObjects":[{"X":-78,"Y":-58},{"X":80,"Y":60},{"X":2,"Y":2}]}})");
    ASSERT_TRUE(d);
    EXPECT_EQ((*d->PlacedObjects)[0]->X, -39.0f);
    EXPECT_EQ((*d->PlacedObjects)[1]->Y, 30.0f);
    EXPECT_EQ((*d->PlacedObjects)[2]->X, 1.0f);
}

TEST(SaveCodec, EncodeDoesNotNormalise) {
    SaveData d;
    // These coordinates would be halved on decoding. Pieces are held by shared pointers, so a
    // repair inside Encode would show in the caller's document; 80 must stay 80 and the null
    // thumbnail null.
    d.PlacedObjects->push_back(savetest::Piece(80, 60));
    d.PlacedObjects->push_back(savetest::Piece(-78, -58));
    SaveCodec::Encode(d, kLimit);
    EXPECT_FALSE(d.Thumbnail);
    EXPECT_EQ((*d.PlacedObjects)[0]->X, 80.0f);
}

TEST(SaveCodec, SizeLimitIsInclusive) {
    SaveData d = savetest::Layout(3);
    Bytes sealed = SaveCodec::Encode(d, kLimit);
    // The limit applies to the sealed bytes, not the JSON text, so it is taken from a first
    // encode: exactly that size passes and one byte less throws TooLarge.
    int64_t size = static_cast<int64_t>(sealed.size());
    EXPECT_EQ(SaveCodec::Encode(d, size).size(), sealed.size());
    try {
        SaveCodec::Encode(d, size - 1);
        ADD_FAILURE() << "a sealed document above the limit was returned";
    } catch (const SaveFileError& e) {
        EXPECT_EQ(e.kind(), SaveFileError::Kind::TooLarge);
    }
}

TEST(SaveCodec, ExactlyThirtyTwoMebibytesEncodesAndDecodes) {
    // The sealed size is 48 + 16 × (plaintext / 16 + 1); a plaintext of 33,554,368 to 33,554,383
    // bytes seals to exactly 33,554,432.
    SaveData d;
    d.PlacedObjects->push_back(savetest::Piece(1, 2, ""));
    // The length of the JSON with an empty name. Each 'n' adds one byte, so the name below brings
    // the plaintext to 33,554,370 bytes: 2,097,149 blocks of 16, plus 48, give 33,554,432.
    size_t base = mireholt::SaveDocumentJson::Write(d, 3).size();
    auto& name = (*d.PlacedObjects)[0]->Name;
    name.assign(33'554'370 - base, 'n');
    Bytes sealed = SaveCodec::Encode(d, kLimit);
    ASSERT_EQ(sealed.size(), 33'554'432u);
    auto back = Decode(sealed);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back->PlacedObjects)[0]->Name.size(), name.size());
    // The name is a reference into the document. Sixteen more bytes add one whole block, which
    // takes the sealed size to 33,554,448, past the limit.
    name.append(16, 'n');
    EXPECT_THROW(SaveCodec::Encode(d, kLimit), SaveFileError);
}

TEST(SaveCodec, OlderEnvelopeFormsOfADocumentDecode) {
    SaveData d = savetest::Layout(7);
    Bytes sealed = SaveCodec::Encode(d, kLimit);
    // The last 32 bytes are the trailer. The other forms replace it with filler or flip one bit in
    // it (5 bytes from the end is still inside), and each form must give back all 7 pieces.
    Bytes bare(sealed.begin(), sealed.end() - 32);
    Bytes junkTrailer = bare;
    junkTrailer.insert(junkTrailer.end(), 32, 0xAB);
    Bytes flippedMac = sealed;
    flippedMac[flippedMac.size() - 5] ^= 1;
    for (const Bytes* form : {&sealed, &bare, &junkTrailer, &flippedMac}) {
        auto back = Decode(*form);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->PlacedObjects->size(), 7u);
    }
}

TEST(SaveCodec, ALuckyUnpadOfTheShortenedBufferDoesNotHideTheDocument) {
    // A valid document whose text has ten newlines ending exactly at a block boundary, one block
    // before its end: the older form without a trailer then also unpads when its last 32 bytes
    // (that block and the padding block) are cut off, as ten bytes of 0x0A are valid padding.
    std::string head = R"({"version":3,"data":{"PlacedObjects":[{"Name":")";
    std::string text;
    // The head is 47 bytes, the closing text 4 and the newlines 10, so a fill of 3 reaches 64. The
    // text is then 80 bytes and the bare form 112.
    for (size_t fill = 0; fill < 64; ++fill) {
        std::string candidate = head + std::string(fill, 'x') + "\"}]}" + std::string(10, '\n');
        if (candidate.size() % 16 == 0) {
            text = candidate + std::string(15, ' ') + "}";
            break;
        }
    }
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.size() % 16, 0u);
    Bytes bare = savetest::SealWithoutMac(ToBytes(text));
    ASSERT_EQ(bare.size(), 16 + text.size() + 16);  // a whole padding block at the end

    Bytes opened;
    // Cutting 32 of the 112 bytes leaves 64 bytes of text, and unpadding removes the ten newlines,
    // leaving 54. That text lacks its last brace and does not parse, so TryDecode must go on to
    // the uncut buffer.
    ASSERT_TRUE(SaveCodec::TryOpen(bare, opened));
    EXPECT_LT(opened.size(), text.size()) << "the shortened buffer unpads first";
    auto back = Decode(bare);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PlacedObjects->size(), 1u);
}

TEST(SaveCodec, DamagedBytesDoNotDecode) {
    Bytes sealed = SaveCodec::Encode(savetest::Layout(50), kLimit);
    Bytes flipped = sealed;
    flipped[200] ^= 0x40;
    EXPECT_FALSE(Decode(flipped));
    // 400 is a multiple of 16, so the cut falls between blocks and the length alone does not give
    // the damage away.
    Bytes cut(sealed.begin(), sealed.begin() + 400);
    EXPECT_FALSE(Decode(cut));
    // A fixed seed repeats the same noise on each run. The lengths cover empty input, whole blocks
    // (16, 48, 64) and partial ones (1, 65, 1000).
    std::mt19937 rng(5);
    for (size_t length : {0u, 1u, 16u, 48u, 64u, 65u, 1000u}) {
        Bytes noise(length);
        for (auto& b : noise) b = static_cast<uint8_t>(rng());
        EXPECT_FALSE(Decode(noise)) << length;
    }
}

} // namespace
