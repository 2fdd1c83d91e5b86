/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into a rect,
 * and the way back when a rect is moved, resized or given another parent. Most tests hang a child
 * on the 400 x 300 rect from Parent and compare local rects, offsets or world corners. Results are
 * read right after the setters with no frame in between, so these values must be current at once,
 * unlike those set by layout groups. The last test turns to screen points and replaces the static
 * projector of RectTransformUtility, which it has to put back.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

// EXPECT_FLOAT_EQ allows only a few units in the last place, which suits the exact halves and
// whole numbers used here.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

class RectTransformTest : public UiFixture {
protected:
    // A 400 x 300 parent with its pivot in the middle, at the world origin.
    RectTransform* Parent() {
        // With no parent above it, its local and world coordinates agree: x runs from -200 to 200
        // and y from -150 to 150. The world corner checks below build on that.
        auto* p = Rect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
        return p;
    }
};

TEST_F(RectTransformTest, AnchorsOffsetsAndPivotPlaceTheRect) {
    // The first five vectors are the input, with pos as the anchored position and size as the size
    // delta, which is added to the distance between the anchors. The rest is what must come out.
    struct Case {
        const char* what;
        Vector2 aMin, aMax, pivot, pos, size;
        float x, y, w, h;          // rect, local to the pivot
        Vector2 localPosition;     // in the parent
        Vector2 offsetMin, offsetMax;
    };
    const Case cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, -50, -25, 100, 50, {10, 20}, {-40, -5}, {60, 45}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {80, 30}, 0, -30, 80, 30, {-195, 145}, {5, -35}, {85, -5}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, -200, -150, 400, 300, {0, 0}, {0, 0}, {0, 0}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-9, 0}, {-54, -4}, -173, -148, 346, 296, {-9, 0}, {18, 2}, {-36, -2}},
        {"full width row at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -38}, {0, 36}, -200, -36, 400, 36, {0, 112}, {0, -74}, {0, -38}},
        {"right edge hint", {1, 0}, {1, 1}, {1, 0.5f}, {-8, 0}, {42, 0}, -42, -150, 42, 300, {192, 0}, {-50, 0}, {-8, 0}},
    };
    auto* parent = Parent();
    // For the insets case the size is 400 - 54 = 346 by 300 - 4 = 296, and the middle pivot puts
    // the rect's corner at -173, -148. The lower offset is the position minus pivot times size
    // delta, -9 + 27 = 18 and 0 + 2 = 2; adding the size delta gives the upper one, -36 and -2. In
    // the top left case the anchor is at -200, 150, so the local position is -195, 145.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rt = Rect("Child", parent, c.aMin, c.aMax, c.pos, c.size, c.pivot);
        ExpectRect(rt->rect(), c.x, c.y, c.w, c.h);
        EXPECT_FLOAT_EQ(rt->localPosition().x, c.localPosition.x);
        EXPECT_FLOAT_EQ(rt->localPosition().y, c.localPosition.y);
        EXPECT_TRUE(rt->offsetMin() == c.offsetMin) << rt->offsetMin();
        EXPECT_TRUE(rt->offsetMax() == c.offsetMax) << rt->offsetMax();
    }
}

TEST_F(RectTransformTest, OffsetSettersKeepTheOtherCorner) {
    auto* parent = Parent();
    auto* rt = Rect("Label", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    rt->SetOffsetMin({36, 2});
    // Must leave the lower-left offset at 36, 2. The size delta becomes the difference of the
    // offsets, -54 - 36 = -90 and -2 - 2 = -4, and the pivot lies halfway between them at -9, 0.
    rt->SetOffsetMax({-54, -2});
    ExpectRect(rt->rect(), -155, -148, 310, 296);
    EXPECT_TRUE(rt->offsetMin() == Vector2(36, 2));
    EXPECT_TRUE(rt->offsetMax() == Vector2(-54, -2));
    EXPECT_TRUE(rt->sizeDelta() == Vector2(-90, -4));
    EXPECT_TRUE(rt->anchoredPosition() == Vector2(-9, 0));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndInsetFromEdges) {
    auto* parent = Parent();
    auto* stretched = Rect("Stretched", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 120);
    EXPECT_FLOAT_EQ(stretched->rect().height, 120);
    // The anchors still span the parent's 300, so a height of 120 needs a delta of 120 - 300.
    EXPECT_FLOAT_EQ(stretched->sizeDelta().y, -180);
    EXPECT_FLOAT_EQ(stretched->rect().width, 400);

    auto* fromTop = Rect("FromTop", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}, {0.5f, 0.5f});
    fromTop->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
    auto corners = fromTop->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[1].y, 140);  // 10 below the parent's top at 150
    EXPECT_FLOAT_EQ(corners[0].y, 100);
    // Works on the horizontal axis alone: the left side is 20 in from -200 and the right side 60
    // further on. Corners count from the lower left through upper left and upper right to lower
    // right.
    fromTop->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 60);
    corners = fromTop->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, -180);
    EXPECT_FLOAT_EQ(corners[2].x, -120);
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSizeKeepingAnchoredPositions) {
    auto* parent = Parent();
    auto* corner = Rect("Corner", parent, {1, 1}, {1, 1}, {-10, -10}, {20, 20}, {1, 1});
    auto* fill = Rect("Fill", parent, {0, 0}, {1, 1}, {0, 0}, {-20, -20});
    auto* grandchild = Rect("Grandchild", fill, {0, 0}, {1, 0}, {0, 5}, {0, 10}, {0.5f, 0});
    // The parent now reaches from -300 to 300 and from -50 to 50. Corner's upper right stays 10
    // inside it at 290, 40, Fill shrinks to 580 x 80, and Grandchild must follow through Fill,
    // with its bottom at -40 + 5 = -35.
    parent->SetSizeDelta({600, 100});
    EXPECT_TRUE(corner->anchoredPosition() == Vector2(-10, -10));
    EXPECT_FLOAT_EQ(corner->GetWorldCorners()[2].x, 290);
    EXPECT_FLOAT_EQ(corner->GetWorldCorners()[2].y, 40);
    ExpectRect(fill->rect(), -290, -40, 580, 80);
    EXPECT_FLOAT_EQ(grandchild->rect().width, 580);
    EXPECT_FLOAT_EQ(grandchild->GetWorldCorners()[0].y, -35);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    auto* parent = Parent();
    auto* rt = Rect("Child", parent, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    rt->SetLocalPosition({0, 0, 0});
    // The anchor is the parent's lower-left corner at -200, -150, so the parent's centre is 200,
    // 150 away from it.
    EXPECT_TRUE(rt->anchoredPosition() == Vector2(200, 150));
    rt->SetPosition({50, 60, 0});
    EXPECT_TRUE(rt->anchoredPosition() == Vector2(250, 210));
    parent->SetLocalPosition({1000, 0, 0});  // moving the parent keeps the child's own values
    EXPECT_TRUE(rt->anchoredPosition() == Vector2(250, 210));
    EXPECT_FLOAT_EQ(rt->position().x, 1050);
}

TEST_F(RectTransformTest, ReparentingKeepsLocalValuesOrTheWorldPosition) {
    auto* a = Rect("A", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* b = Rect("B", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 0}, {300, 300});
    auto* child = Rect("Child", a, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    // Passing false keeps the anchored position, so the child jumps to the same spot inside B,
    // whose left edge is at 500 - 150 = 350.
    child->SetParent(b, false);
    EXPECT_TRUE(child->anchoredPosition() == Vector2(10, 10));
    EXPECT_FLOAT_EQ(child->position().x, 500 - 150 + 10);
    Vector3 before = child->position();
    child->SetParent(a, true);
    EXPECT_TRUE(child->position() == before);
    // Passing true keeps the world position of 360, -140 and recomputes the anchored one from A's
    // lower-left corner at -50, -50, giving 410, -90.
    EXPECT_TRUE(child->anchoredPosition() == Vector2(360 + 50, 10 - 150 + 50));
}

TEST_F(RectTransformTest, ScaledAndMirroredRectsReportTheirWorldCorners) {
    auto* parent = Parent();
    auto* rt = Rect("Extra", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40});
    // The negative x scale swaps left and right: local x = -50 becomes 25. Corners keep their
    // local identity and are not sorted again in world space.
    rt->SetLocalScale({-0.5f, 0.5f, 0});
    auto c = rt->GetWorldCorners();
    EXPECT_FLOAT_EQ(c[0].x, 25);  // the lower-left corner lands on the right
    EXPECT_FLOAT_EQ(c[2].x, -25);
    EXPECT_FLOAT_EQ(c[0].y, -10);
    EXPECT_FLOAT_EQ(c[2].y, 10);
}

TEST_F(RectTransformTest, ScreenPointTestsWithAndWithoutACamera) {
    MakeCanvas();
    auto* canvas = static_cast<RectTransform*>(GameObject::Find("Canvas")->transform());
    Frame();
    auto* panel = Box("Panel", canvas, 100, 50, 200, 100);
    struct Case {
        Vector2 point;
        bool inside;
    };
    // Both extreme corners count as inside, and half a pixel beyond an edge is already out.
    const Case cases[] = {{{100, 50}, true}, {{300, 150}, true}, {{200, 100}, true}, {{99.5f, 60}, false}, {{150, 150.5f}, false}};
    // Any non-null pointer stands for a camera; the projector below never meets it for this rect.
    const Camera* someCamera = reinterpret_cast<const Camera*>(panel);
    // Both lambdas below add to this, so zero proves that neither direction of the projection was
    // used.
    int projected = 0;
    RectTransformUtility::SetProjector({[&](const Camera&, Vector3 w) { ++projected; return Vector2(w.x + 1000, w.y); },
                                        [&](const Camera&, Vector2 s) {
                                            ++projected;
                                            // The inverse of the shift by 1000 above. The ray
                                            // starts in front of the z = 0 plane, where the rects
                                            // lie, and points towards it.
                                            return RectTransformUtility::Ray{Vector3(s.x - 1000, s.y, -10), Vector3(0, 0, 1)};
                                        }});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(panel, c.point, nullptr), c.inside);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(panel, c.point, someCamera), c.inside);
    }
    EXPECT_EQ(projected, 0);  // a screen-space canvas ignores the camera
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {150, 75}, nullptr, local));
    // Local points count from the pivot, which for this box is its lower-left corner at 100, 50.
    EXPECT_TRUE(local == Vector2(50, 25));

    // A rect outside any canvas is seen through the camera.
    auto* world = Rect("World", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // The shift takes screen x = 1002 to world x = 2, inside the rect's -5 to 5. Screen x = 2
    // lands at -998 instead, and with no camera screen and world coordinates are taken as equal.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(world, {1002, 3}, someCamera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(world, {2, 3}, someCamera));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(world, {2, 3}, nullptr));
    EXPECT_TRUE(RectTransformUtility::WorldToScreenPoint(someCamera, {1, 2, 0}) == Vector2(1001, 2));
    EXPECT_TRUE(RectTransformUtility::WorldToScreenPoint(nullptr, {1, 2, 0}) == Vector2(1, 2));
    // The projector is static and its lambdas refer to a local variable, so it must be cleared
    // before that variable goes out of scope and before other tests run.
    RectTransformUtility::SetProjector({});
}

} // namespace
} // namespace engine
