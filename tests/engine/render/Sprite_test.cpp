/*
 * Checks what Sprite::Create derives from a texture, a pixel rect, a normalized pivot and a
 * pixels-per-unit value. The cases build a texture, cut a sprite from it and read back its pivot
 * in pixels and its bounds in units. Two more tests cover ownership, where the sprite must hold
 * its texture, and refusal, where a bad argument gives a null result and one logged error.
 */
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"

namespace engine {
namespace {

void ExpectVector(Vector3 actual, Vector3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST(SpriteTest, ACentredCellSpriteCoversOneUnit) {
    auto tex = Texture2D::Create(32, 32);
    auto sprite = Sprite::Create(tex, Rect(0, 0, 32, 32), Vector2(0.5f, 0.5f), 32.0f);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), tex);
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 32, 32));
    EXPECT_EQ(sprite->textureRect(), Rect(0, 0, 32, 32));
    EXPECT_TRUE(sprite->pivot().Equals(Vector2(16, 16)));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 32.0f);
    ExpectVector(sprite->bounds().center, Vector3(0, 0, 0));
    // 32 pixels at 32 per unit make 1 unit; the depth of 0.2 does not come from the rect.
    ExpectVector(sprite->bounds().size(), Vector3(1, 1, 0.2f));
}

TEST(SpriteTest, BoundsAreOffsetByThePivot) {
    struct Case {
        Vector2 pivot;
        Vector2 pivotPixels;
        Vector3 center;
    };
    // A 64 × 32 part of a bigger texture at the default 100 pixels per unit.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0.32f, 0.16f, 0}},
        {{1, 1}, {64, 32}, {-0.32f, -0.16f, 0}},
        {{0.25f, 0.75f}, {16, 24}, {0.16f, -0.08f, 0}},
    };
    auto tex = Texture2D::Create(128, 64);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pivot);
        auto sprite = Sprite::Create(tex, Rect(32, 16, 64, 32), c.pivot);
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->pivot().Equals(c.pivotPixels));
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
        // The centre is (0.5 - pivot) times the size in units. For pivot (0.25, 0.75) and 0.64 x
        // 0.32 units that is (0.16, -0.08). The rect's offset (32, 16) in the texture plays no
        // part.
        ExpectVector(sprite->bounds().center, c.center);
        ExpectVector(sprite->bounds().extents, Vector3(0.32f, 0.16f, 0.1f));
    }
}

TEST(SpriteTest, KeepsItsTextureAlive) {
    std::weak_ptr<Texture2D> watch;
    std::shared_ptr<Sprite> sprite;
    {
        // This shared pointer dies with the block, so afterwards only the sprite can keep the
        // texture from expiring.
        auto tex = Texture2D::Create(4, 4);
        watch = tex;
        sprite = Sprite::Create(tex, Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f));
    }
    EXPECT_FALSE(watch.expired());
    sprite.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(SpriteTest, RefusesBadArgumentsWithAnError) {
    auto tex = Texture2D::Create(32, 16);
    struct Case {
        std::shared_ptr<Texture2D> texture;
        Rect rect;
        float pixelsPerUnit;
    };
    // The edges are tested one past the end: 1 + 32 is 33 on a width of 32, and 8 + 9 is 17 on a
    // height of 16.
    const Case cases[] = {
        {nullptr, Rect(0, 0, 1, 1), 100},
        {tex, Rect(0, 0, 33, 16), 100},
        {tex, Rect(1, 0, 32, 16), 100},
        {tex, Rect(0, 8, 32, 9), 100},
        {tex, Rect(-1, 0, 8, 8), 100},
        {tex, Rect(0, 0, 0, 8), 100},
        {tex, Rect(0, 0, 8, 8), 0},
        {tex, Rect(0, 0, 8, 8), -32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect << " ppu " << c.pixelsPerUnit);
        // A new capture for each case keeps the count at one rather than adding up over the loop.
        LogCapture log;
        EXPECT_FALSE(Sprite::Create(c.texture, c.rect, Vector2(0.5f, 0.5f), c.pixelsPerUnit));
        EXPECT_EQ(log.Count(LogType::Error), 1);
    }
}

} // namespace
} // namespace engine
