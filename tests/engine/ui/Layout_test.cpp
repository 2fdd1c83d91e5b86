/*
 * Checks how the horizontal, vertical and grid layout groups, the content size fitter and the
 * layout size queries place and size rects on a canvas. A test builds a small tree under canvas_,
 * runs a layout pass either by forcing a rebuild or by letting a frame go by, and then compares
 * each child of interest through ExpectPlaced. PlaceOf turns world corners into offsets from the
 * parent's top-left corner, so expected numbers read in the direction in which rows and columns
 * fill. The pass has to come between a change and its check, because setters only mark a group and
 * leave the rects as they were.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// A child's rect in its parent's space, from the parent's top-left corner (y down), as layouts
// think of them.
struct Placed {
    float x, y, w, h;
};

// Takes the child's upper-left (1) and lower-right (3) world corners into the parent's local
// space, then measures x from the parent's left edge and y downwards from its top. In a parent 300
// high whose local y runs from 0 to 300, a child with its top at 10 gets y = 290. The cast is
// unchecked, so the child's parent must be a RectTransform.
Placed PlaceOf(RectTransform* child) {
    auto* parent = static_cast<RectTransform*>(child->parent());
    Rect pr = parent->rect();
    auto c = child->GetWorldCorners();
    Vector3 ul = parent->InverseTransformPoint(c[1]);
    Vector3 lr = parent->InverseTransformPoint(c[3]);
    return {ul.x - pr.xMin(), pr.yMax() - ul.y, lr.x - ul.x, ul.y - lr.y};
}

// The tolerance absorbs rounding from the trip through world space. EXPECT rather than ASSERT lets
// one failure report every side that is off, tagged with the child's name.
void ExpectPlaced(RectTransform* child, Placed p) {
    Placed a = PlaceOf(child);
    EXPECT_NEAR(a.x, p.x, 1e-3) << child->name();
    EXPECT_NEAR(a.y, p.y, 1e-3) << child->name();
    EXPECT_NEAR(a.w, p.w, 1e-3) << child->name();
    EXPECT_NEAR(a.h, p.h, 1e-3) << child->name();
}

class LayoutTest : public UiFixture {
protected:
    // The canvas must exist before the frame runs, so that groups are later added to a canvas that
    // has already been through a layout pass.
    void SetUp() override {
        UiFixture::SetUp();
        canvas_ = static_cast<RectTransform*>(MakeCanvas()->transform());
        Frame();
    }
    // Box places from the parent's lower-left corner, which is why an untouched box at 0, 0 shows
    // up at the bottom in PlaceOf's y-down numbers.
    RectTransform* Group(float w, float h) { return Box("Group", canvas_, 0, 0, w, h); }
    // A child with layout sizes of its own (min, preferred, flexible; -1 leaves one out).
    RectTransform* Child(RectTransform* parent, const std::string& name, Vector2 size, float minW = -1, float prefW = -1,
                         float flexW = -1, float minH = -1, float prefH = -1, float flexH = -1) {
        // The size given here survives only where the group does not control that axis; otherwise
        // the LayoutElement values below decide it.
        auto* rt = Box(name, parent, 0, 0, size.x, size.y);
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->SetMinWidth(minW);
        e->SetPreferredWidth(prefW);
        e->SetFlexibleWidth(flexW);
        e->SetMinHeight(minH);
        e->SetPreferredHeight(prefH);
        e->SetFlexibleHeight(flexH);
        return rt;
    }
    RectTransform* canvas_ = nullptr;
};

TEST_F(LayoutTest, HorizontalGroupSharesTheRow) {
    struct Case {
        const char* what;
        bool controlW, expandW, controlH, expandH;
        RectOffset padding;
        float spacing;
        TextAnchor align;
        Placed a, b;
    };
    // Children: A min 20 preferred 50, B min 30 preferred 80 flexible 1; both 10 x 10 as set.
    const Case cases[] = {
        {"controlled, expanded", true, true, true, true, {}, 0, TextAnchor::UpperLeft, {0, 0, 85, 40}, {85, 0, 115, 40}},
        {"controlled, not expanded", true, false, true, false, {}, 0, TextAnchor::UpperLeft, {0, 0, 50, 0}, {50, 0, 150, 0}},
        {"padding and spacing", true, false, true, true, {10, 5, 4, 6}, 5, TextAnchor::UpperLeft, {10, 4, 50, 30}, {65, 4, 130, 30}},
        {"sizes left alone, centred", false, false, false, false, {}, 10, TextAnchor::MiddleCenter, {85, 15, 10, 10}, {105, 15, 10, 10}},
        {"sizes left alone, lower right", false, false, false, false, {}, 0, TextAnchor::LowerRight, {180, 30, 10, 10}, {190, 30, 10, 10}},
    };
    // With 200 to share and 130 preferred, 70 is left over. Expansion gives both children a share,
    // 35 each, hence 85 and 115; without it only B is flexible and takes it all, hence 50 and 150.
    // Padding 10 + 5 and spacing 5 leave 180, so B gets 130 and starts at 10 + 50 + 5 = 65.
    // Uncontrolled children keep 10 x 10, and the centred block of 30 starts at (200 - 30) / 2 =
    // 85.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* g = Group(200, 40);
        auto* h = g->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->SetChildControlWidth(c.controlW);
        h->SetChildForceExpandWidth(c.expandW);
        h->SetChildControlHeight(c.controlH);
        h->SetChildForceExpandHeight(c.expandH);
        h->SetPadding(c.padding);
        h->SetSpacing(c.spacing);
        h->SetChildAlignment(c.align);
        auto* a = Child(g, "A", {10, 10}, 20, 50);
        auto* b = Child(g, "B", {10, 10}, 30, 80, 1);
        // Without this the children would keep their own 10 x 10 rects, as no frame runs inside
        // the loop.
        LayoutRebuilder::ForceRebuildLayoutImmediate(g);
        ExpectPlaced(a, c.a);
        ExpectPlaced(b, c.b);
        // Removes the group at once, so the next case starts with an empty canvas.
        Object::DestroyImmediate(g->gameObject());
    }
}

TEST_F(LayoutTest, HorizontalGroupShrinksTowardsMinimumSizes) {
    auto* g = Group(60, 20);
    auto* h = g->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetChildForceExpandWidth(false);
    auto* a = Child(g, "A", {0, 0}, 20, 50);
    auto* b = Child(g, "B", {0, 0}, 30, 80);
    LayoutRebuilder::ForceRebuildLayoutImmediate(g);
    // 60 lies an eighth of the way from the minimum total 50 to the preferred total 130.
    ExpectPlaced(a, {0, 0, 23.75f, 20});
    // A gets 20 + 30 / 8 = 23.75 and B gets 30 + 50 / 8 = 36.25, which together fill the 60. The
    // height of 20 comes from the group's default settings, since the children were made with zero
    // size.
    ExpectPlaced(b, {23.75f, 0, 36.25f, 20});
    EXPECT_FLOAT_EQ(h->minWidth(), 50);
    EXPECT_FLOAT_EQ(h->preferredWidth(), 130);
}

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopAndSkipsInactiveAndIgnoredChildren) {
    auto* g = Group(100, 300);
    auto* v = g->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetChildForceExpandHeight(false);
    v->SetSpacing(4);
    // The order is left, right, top, bottom: children start at x = 2 and y = 3 and are 100 - 4 =
    // 96 wide.
    v->SetPadding({2, 2, 3, 0});
    auto* a = Child(g, "A", {0, 0}, -1, -1, -1, -1, 30);
    auto* hidden = Child(g, "Hidden", {0, 0}, -1, -1, -1, -1, 30);
    hidden->gameObject()->SetActive(false);
    auto* ignored = Child(g, "Ignored", {10, 10});
    ignored->gameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    // B comes after the two skipped children, so its y of 3 + 30 + 4 = 37 shows that neither of
    // them took up space or an extra gap.
    auto* b = Child(g, "B", {0, 0}, -1, -1, -1, -1, 20);
    LayoutRebuilder::ForceRebuildLayoutImmediate(g);
    ExpectPlaced(a, {2, 3, 96, 30});
    ExpectPlaced(b, {2, 37, 96, 20});
    // Ignored keeps its own rect: 10 high at the bottom of a 300 high group, so its top is 290
    // down.
    ExpectPlaced(ignored, {0, 290, 10, 10});
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(g), 3 + 30 + 4 + 20);
}

TEST_F(LayoutTest, GridFillsCellsFromTheStartCorner) {
    using C = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    using K = GridLayoutGroup::Constraint;
    // The first and fifth cells are enough to tell the start corner, the fill direction and the
    // wrapping point apart. The count has no effect under Flexible, where the group's size decides
    // how many cells fit.
    struct Case {
        const char* what;
        C corner;
        A axis;
        K constraint;
        int count;
        TextAnchor align;
        Placed first, fifth;
    };
    // Five 40 x 20 cells with 10 x 5 spacing in a 150 x 100 grid.
    const Case cases[] = {
        {"rows first, flexible", C::UpperLeft, A::Horizontal, K::Flexible, 2, TextAnchor::UpperLeft, {0, 0, 40, 20}, {50, 25, 40, 20}},
        {"two columns", C::UpperLeft, A::Horizontal, K::FixedColumnCount, 2, TextAnchor::UpperLeft, {0, 0, 40, 20}, {0, 50, 40, 20}},
        {"one row, middle left", C::UpperLeft, A::Horizontal, K::FixedRowCount, 1, TextAnchor::MiddleLeft, {0, 40, 40, 20}, {200, 40, 40, 20}},
        {"columns first", C::UpperLeft, A::Vertical, K::Flexible, 2, TextAnchor::UpperLeft, {0, 0, 40, 20}, {50, 0, 40, 20}},
        {"from the lower right", C::LowerRight, A::Horizontal, K::Flexible, 2, TextAnchor::UpperLeft, {100, 25, 40, 20}, {50, 0, 40, 20}},
        {"centred block", C::UpperLeft, A::Horizontal, K::FixedColumnCount, 3, TextAnchor::MiddleCenter, {5, 27.5f, 40, 20}, {55, 52.5f, 40, 20}},
    };
    // Cells repeat every 50 across and 25 down. Flexible rows hold three, as 3 * 40 + 2 * 10 = 140
    // fits in 150, so the fifth cell is second in the second row, at 50, 25. Flexible columns hold
    // four, putting the fifth at the top of the second column. A single fixed row may overflow:
    // its fifth cell starts at 200. The centred 140 x 45 block starts at 5, 27.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* g = Group(150, 100);
        auto* grid = g->gameObject()->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({40, 20});
        grid->SetSpacing({10, 5});
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetConstraint(c.constraint);
        grid->SetConstraintCount(c.count);
        grid->SetChildAlignment(c.align);
        std::vector<RectTransform*> kids;
        // The 7 x 7 size matches no cell, so a cell the grid failed to resize would show up.
        for (int i = 0; i < 5; ++i) kids.push_back(Box("Cell" + std::to_string(i + 1), g, 0, 0, 7, 7));
        LayoutRebuilder::ForceRebuildLayoutImmediate(g);
        ExpectPlaced(kids[0], c.first);
        ExpectPlaced(kids[4], c.fifth);
        Object::DestroyImmediate(g->gameObject());
    }
}

TEST_F(LayoutTest, GridReportsItsPreferredSize) {
    auto* g = Group(100, 100);
    auto* grid = g->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({30, 20});
    grid->SetSpacing({2, 4});
    grid->SetPadding({1, 1, 3, 3});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    for (int i = 0; i < 7; ++i) Box("Cell" + std::to_string(i + 1), g, 0, 0, 1, 1);
    LayoutRebuilder::ForceRebuildLayoutImmediate(g);
    // Seven cells in three columns need three rows, the last one partly filled. That gives 96
    // across and 74 down, with padding counted once and gaps only between cells.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(g), 2 + 3 * 30 + 2 * 2);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(g), 6 + 3 * 20 + 2 * 4);
}

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSizeOfItsGroup) {
    // Anchored across the canvas's top edge, so the width follows the canvas while the height of
    // 10 is a placeholder for the fitter to replace.
    auto* content = Rect("Content", canvas_, {0, 1}, {1, 1}, {0, 0}, {0, 10}, {0.5f, 1});
    auto* v = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetChildForceExpandHeight(false);
    v->SetSpacing(2);
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i) Child(content, "Row" + std::to_string(i + 1), {0, 0}, -1, -1, -1, 25, 40);
    Frame();
    EXPECT_FLOAT_EQ(content->rect().height, 4 * 40 + 3 * 2);
    EXPECT_FLOAT_EQ(content->rect().width, 640);  // anchors kept: still the canvas's width
    // The fourth row lies below three rows of 40 and three gaps of 2, so its top is at 126.
    ExpectPlaced(static_cast<RectTransform*>(content->GetChild(3)), {0, 126, 640, 40});
    // Changing the mode is enough to get a new height in the next frame: the minimum heights of 25
    // now count instead of 40, giving 106.
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::MinSize);
    Frame();
    EXPECT_FLOAT_EQ(content->rect().height, 4 * 25 + 3 * 2);
}

TEST_F(LayoutTest, RectsStayStaleUntilThePreDrawPassOrAForcedRebuild) {
    auto* g = Group(200, 50);
    auto* h = g->gameObject()->AddComponent<HorizontalLayoutGroup>();
    auto* a = Child(g, "A", {0, 0});
    Frame();
    ExpectPlaced(a, {0, 0, 200, 50});

    // A new sibling marks the group; nothing moves until the frame's layout pass.
    auto* b = Child(g, "B", {0, 0});
    ExpectPlaced(a, {0, 0, 200, 50});
    Frame();
    ExpectPlaced(a, {0, 0, 100, 50});
    ExpectPlaced(b, {100, 0, 100, 50});

    // A settings change, forced at once.
    h->SetPadding({10, 10, 0, 0});
    ExpectPlaced(a, {0, 0, 100, 50});
    LayoutRebuilder::ForceRebuildLayoutImmediate(g);
    // Padding leaves 180 of the 200, so each child gets 90 and B moves to x = 100.
    ExpectPlaced(a, {10, 0, 90, 50});

    // A size change, forced through the canvases.
    g->SetSizeDelta({400, 50});
    ExpectPlaced(b, {100, 0, 90, 50});
    Canvas::ForceUpdateCanvases();
    // The wider group leaves 400 - 20 = 380, or 190 each, and B starts at 10 + 190.
    ExpectPlaced(b, {200, 0, 190, 50});
    // The forced pass must also empty the queue, or the same work would be waiting for the next
    // frame.
    EXPECT_FALSE(CanvasUpdateRegistry::HasPending());
}

TEST_F(LayoutTest, NestedGroupsAreLaidOutFromTheirOuterRoot) {
    auto* outer = Group(300, 100);
    outer->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Row starts with no size, so its cell can only come out right if the outer group sizes the
    // row before the row places its children.
    auto* row = Box("Row", outer, 0, 0, 0, 0);
    row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    auto* cell = Child(row, "Cell", {0, 0});
    Frame();
    ExpectPlaced(row, {0, 0, 300, 100});
    ExpectPlaced(cell, {0, 0, 300, 100});
    // This change touches only the inner group, yet the row must keep its 300 while the two cells
    // split it.
    Child(row, "Cell2", {0, 0});
    Frame();
    ExpectPlaced(cell, {0, 0, 150, 100});
}

TEST_F(LayoutTest, ImagesPreferTheirSpritesSize) {
    auto tex = Texture2D::Create(64, 32);
    // The type is written engine::Rect because the fixture has a method called Rect that hides it
    // here. The sprite covers only part of the 64 x 32 texture, so 48 x 24 can only come from the
    // sprite.
    auto sprite = Sprite::Create(tex, engine::Rect(0, 0, 48, 24), {0.5f, 0.5f});
    auto* rt = Box("Icon", canvas_, 0, 0, 10, 10);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(sprite);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 48);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(rt), 24);
    auto* el = rt->gameObject()->AddComponent<LayoutElement>();
    el->SetPreferredHeight(10);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(rt), 10);  // the element's priority wins
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 48);   // where it has no opinion
    // Uses the sprite's size and not the layout sizes: the height becomes 24 although the element
    // prefers 10.
    img->SetNativeSize();
    EXPECT_FLOAT_EQ(rt->rect().width, 48);
    EXPECT_FLOAT_EQ(rt->rect().height, 24);
}

} // namespace
} // namespace engine
