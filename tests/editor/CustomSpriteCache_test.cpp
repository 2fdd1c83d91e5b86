/*
 * Checks how pictures given as bytes become shared sprites and when a lookup builds a new one. The
 * hash and key tests call static functions and need no engine, while the rest run on the editor
 * fixture. A lookup goes from name, suffix and content to a key, then to a live cached sprite or a
 * fresh decode. The cache is static and outlives a single test, so the counts below rely on each
 * test starting with it empty.
 */
#include "editor/CustomSpriteCache.h"

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "engine/core/Debug.h"

namespace mireholt {
namespace {

using engine::Color32;
using Bytes = std::vector<uint8_t>;

// Each call makes a separate shared array, so equal contents can be passed under different
// pointers.
ItemDefinition::Picture Share(Bytes b) { return std::make_shared<const Bytes>(std::move(b)); }
Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(CustomSpriteCacheHash, IsThePublished32BitFnv1a) {
    // With no bytes to mix in, the hash is its starting value.
    EXPECT_EQ(CustomSpriteCache::Fnv1a({}), 0x811C9DC5u);
    EXPECT_EQ(CustomSpriteCache::Fnv1a(Text("a")), 0xE40C292Cu);
    EXPECT_EQ(CustomSpriteCache::Fnv1a(Text("foobar")), 0xBF9CF968u);
}

TEST(CustomSpriteCacheHash, KeysJoinNameSuffixHashAndLength) {
    // The hash is written in decimal: 3826002220 is 0xE40C292C, the value for "a" above.
    EXPECT_EQ(CustomSpriteCache::MakeKey("CustomImage_3", "_Main", Text("a")), "CustomImage_3|_Main|3826002220|1");
    // Name, suffix and length are equal here, so only the hash can tell the two orders apart.
    EXPECT_NE(CustomSpriteCache::MakeKey("A", "_Main", Text("ab")), CustomSpriteCache::MakeKey("A", "_Main", Text("ba")));
}

class CustomSpriteCacheTest : public EditorFixture {};

TEST_F(CustomSpriteCacheTest, TheSameNameAndBytesGiveTheSameSpriteUntilCleared) {
    auto png = Png(32, 32, Color32(1, 2, 3, 255));
    auto a = CustomSpriteCache::GetSprite("CustomImage_1", png);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "CustomImage_1");
    EXPECT_EQ(CustomSpriteCache::GetSprite("CustomImage_1", Share(*png)), a) << "equal bytes, another array";
    EXPECT_NE(CustomSpriteCache::GetSprite("CustomImage_2", png), a) << "another name is cached again";
    // 32 pixels at 32 per unit make the sprite one unit wide.
    EXPECT_FLOAT_EQ(a->pixelsPerUnit(), 32.0f);
    EXPECT_EQ(a->normalizedPivot(), engine::Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(a->bounds().size().x, 1.0f) << "one cell";
    EXPECT_EQ(a->texture()->filterMode(), engine::FilterMode::Point);

    // Same name and bytes as before; the suffix alone keeps the two sprites apart.
    auto variant = CustomSpriteCache::GetVariantSprite("CustomImage_1", png);
    ASSERT_TRUE(variant);
    EXPECT_NE(variant, a);
    EXPECT_EQ(variant->name(), "CustomImage_1_Variant");

    CustomSpriteCache::Clear();
    EXPECT_EQ(CustomSpriteCache::Count(), 0u);
    auto again = CustomSpriteCache::GetSprite("CustomImage_1", png);
    EXPECT_NE(again, a);
    EXPECT_TRUE(ItemDefinition::IsLive(a)) << "a cleared sprite stays valid";
}

TEST_F(CustomSpriteCacheTest, ADestroyedCachedSpriteIsBuiltAgain) {
    auto png = Png(32, 32, Color32(9, 9, 9, 255));
    auto a = CustomSpriteCache::GetSprite("CustomImage_1", png);
    // The cache still holds a pointer that is not null, so a lookup has to ask whether the object
    // is live and not just whether an entry exists.
    engine::Object::DestroyImmediate(a.get());
    auto b = CustomSpriteCache::GetSprite("CustomImage_1", png);
    ASSERT_TRUE(ItemDefinition::IsLive(b));
    EXPECT_NE(b, a);
}

TEST_F(CustomSpriteCacheTest, MissingUndecodableAndOversizedPicturesGiveNoneAndAreNotCached) {
    engine::LogCapture log;
    EXPECT_FALSE(CustomSpriteCache::GetSprite("X", nullptr));
    EXPECT_FALSE(CustomSpriteCache::GetSprite("X", Share({})));
    EXPECT_EQ(log.entries().size(), 0u) << "an absent picture is normal";

    auto junk = Share(Text("not a picture"));
    EXPECT_FALSE(CustomSpriteCache::GetSprite("X", junk));
    EXPECT_FALSE(CustomSpriteCache::GetSprite("X", junk));
    EXPECT_EQ(log.Count(engine::LogType::Warning, "'X'"), 1) << "reported once, tried each time";

    // One pixel over the largest side allowed; 256 × 256 further down is still accepted.
    EXPECT_FALSE(CustomSpriteCache::GetSprite("Wide", Png(257, 1, Color32(0, 0, 0, 255))));
    EXPECT_EQ(log.Count(engine::LogType::Warning, "257 x 1"), 1) << "refused by its header";
    EXPECT_TRUE(CustomSpriteCache::GetSprite("Largest", Png(256, 256, Color32(0, 0, 0, 255))));

    Bytes big = *Png(32, 32, Color32(0, 0, 0, 255));
    // The zeros follow a complete 32 × 32 picture, so its dimensions are fine and only the length,
    // one byte over the limit, can refuse it.
    big.resize(CustomSpriteCache::MaxPictureBytes + 1, 0);
    EXPECT_FALSE(CustomSpriteCache::GetSprite("Big", Share(std::move(big))));
    EXPECT_EQ(log.Count(engine::LogType::Warning, "1048577 bytes"), 1);
    EXPECT_EQ(CustomSpriteCache::Count(), 1u) << "only the good picture is cached";
}

} // namespace
} // namespace mireholt
