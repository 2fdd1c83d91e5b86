/*
 * Checks a box collider's world bounds, its own point test and the settings it hands to a copy.
 * Table rows give a transform and a shape, and the expected bounds are compared with those the
 * collider reports. The same box is then asked for through the global query, so the collider and
 * the spatial lookup must agree. The tests build their boxes through the shared fixture, which
 * resets global state around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Instantiate.h"
#include "tests/engine/physics2d/Physics2DFixture.h"

namespace engine {
namespace {

using BoxCollider2DTest = Physics2DFixture;

// One row of input and expected world bounds. Offset is scaled and rotated along with the box:
// scale -2 and offset 1 put the centre at -2, and a half width of 1 gives -3 to -1.
struct BoundsCase {
    const char* label;
    Vector3 position;
    Vector3 eulerZ;  // rotation, degrees
    Vector3 scale;
    Vector2 size;
    Vector2 offset;
    Vector2 min, max;
};

// Half width of the bounds around a unit square turned 45 degrees: 0.5 * (cos 45 + sin 45), about
// 0.707.
const float kTurned = std::sqrt(2.0f) * 0.5f;

const BoundsCase kBoundsCases[] = {
    {"default unit box", {2, 3, 0}, {}, {1, 1, 1}, {1, 1}, {}, {1.5f, 2.5f}, {2.5f, 3.5f}},
    {"sized", {0, 0, 0}, {}, {1, 1, 1}, {4, 2}, {}, {-2, -1}, {2, 1}},
    {"offset", {1, 1, 0}, {}, {1, 1, 1}, {1, 1}, {2, -1}, {2.5f, -0.5f}, {3.5f, 0.5f}},
    {"offset scales with the transform", {0, 0, 0}, {}, {2, 3, 1}, {1, 1}, {1, 1}, {1, 1.5f}, {3, 4.5f}},
    {"negative scale mirrors", {0, 0, 0}, {}, {-2, 1, 1}, {1, 1}, {1, 0}, {-3, -0.5f}, {-1, 0.5f}},
    {"negative size counts by magnitude", {0, 0, 0}, {}, {1, 1, 1}, {-2, 1}, {}, {-1, -0.5f}, {1, 0.5f}},
    {"quarter turn swaps the sides", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {4, 2}, {}, {-1, -2}, {1, 2}},
    {"eighth turn: the box around the diamond", {0, 0, 0}, {0, 0, 45}, {1, 1, 1}, {1, 1}, {}, {-kTurned, -kTurned},
     {kTurned, kTurned}},
    {"turned offset turns with it", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 1}, {2, 0}, {-0.5f, 1.5f}, {0.5f, 2.5f}},
    {"zero size", {5, 5, 0}, {}, {1, 1, 1}, {0, 0}, {}, {5, 5}, {5, 5}},
};

TEST_F(BoxCollider2DTest, WorldBoundsTable) {
    for (const BoundsCase& c : kBoundsCases) {
        SCOPED_TRACE(c.label);
        BoxCollider2D* box = Box(c.label, {c.position.x, c.position.y});
        box->transform()->SetLocalEulerAngles(c.eulerZ);
        box->transform()->SetLocalScale(c.scale);
        box->SetSize(c.size);
        box->SetOffset(c.offset);
        Bounds b = box->bounds();
        EXPECT_NEAR(b.min().x, c.min.x, 1e-5f);
        EXPECT_NEAR(b.min().y, c.min.y, 1e-5f);
        EXPECT_NEAR(b.max().x, c.max.x, 1e-5f);
        EXPECT_NEAR(b.max().y, c.max.y, 1e-5f);
        EXPECT_EQ(b.size().z, 0.0f);
        // The zero-size row passes here too, because edges count as inside and the centre lies on
        // all of them.
        EXPECT_TRUE(box->OverlapPoint(Vector2(b.center)));
        EXPECT_FALSE(box->OverlapPoint(c.max + Vector2(1e-3f, 0)));
        // The hash agrees with the collider's own answer.
        EXPECT_EQ(Physics2D::OverlapPoint(Vector2(b.center)), box);
        // Several rows share the same place, so each box goes at once and the next global query
        // has one candidate.
        Object::DestroyImmediate(box->gameObject());
    }
}

TEST_F(BoxCollider2DTest, BoundsKeepTheTransformsDepth) {
    BoxCollider2D* box = Box("Deep", {0, 0});
    box->transform()->SetPosition({1, 2, -7});
    EXPECT_EQ(box->bounds().center.z, -7.0f);
    EXPECT_TRUE(box->OverlapPoint({1, 2}));  // depth does not matter to the 2D tests
}

TEST_F(BoxCollider2DTest, CopiesTakeTheShapeSettings) {
    BoxCollider2D* box = Box("Original", {0, 0});
    box->SetSize({3, 2});
    box->SetOffset({1, 1});
    box->SetIsTrigger(true);
    box->SetEnabled(false);
    GameObject* copy = Instantiate(box->gameObject());
    auto* copied = copy->GetComponent<BoxCollider2D>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->size().Equals({3, 2}));
    EXPECT_TRUE(copied->offset().Equals({1, 1}));
    EXPECT_TRUE(copied->isTrigger());
    EXPECT_FALSE(copied->enabled());
    // Original and copy are both disabled at this point, so neither can answer. Enabling just the
    // copy then proves which of the two is found.
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), nullptr);
    copied->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), copied);
}

TEST_F(BoxCollider2DTest, DumpsNameTheType) {
    EXPECT_EQ(Box("Named", {0, 0})->TypeName(), "BoxCollider2D");
}

} // namespace
} // namespace engine
