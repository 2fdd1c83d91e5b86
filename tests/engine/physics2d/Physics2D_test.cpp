/*
 * Exercises the public 2D queries, point tests and raycasts, against small scenes whose answers
 * can be worked out by hand. Two large tables cover geometry, masks and odd input, and shorter
 * tests follow a collider through enabling, destruction, copying, reshaping and moving. Hits are
 * compared by object name, with "none" for no hit, so scene names and table rows must match.
 * Collider setters take effect on the next query, but transform changes need a sync, a new frame
 * or auto-sync before the collider is found at its new place. When several colliders qualify
 * equally, the one enabled last comes first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Object.h"
#include "engine/physics2d/ColliderRegistry.h"
#include "engine/physics2d/LayerMask.h"
#include "tests/engine/physics2d/Physics2DFixture.h"

namespace engine {
namespace {

// Used both as a ray length, where it means no limit, and as a coordinate or direction, where the
// query must find nothing.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---------------------------------------------------------------- point queries

// One scene with a collider for each way of placing a box, and one for each way of not counting.
class PointQueryTest : public Physics2DFixture {
protected:
    // Boxes stand far enough apart that a table point touches at most one, which lets the table
    // test demand a list of exactly one or zero. Keep that gap when adding a box.
    void SetUp() override {
        // The base call resets the world, so it has to come before any box is made.
        Physics2DFixture::SetUp();
        Box("A", {0, 0}, 8);
        Box("Wide", {3, 0}, 9, {2, 1});
        // The offset moves the box to 10.5 to 11.5, leaving the transform's own position at x = 10
        // empty.
        Box("Offset", {10, 0}, 8)->SetOffset({1, 0});
        Box("Scaled", {20, 0}, 8)->transform()->SetLocalScale({3, 2, 1});
        Box("Mirrored", {25, 0}, 8)->transform()->SetLocalScale({-2, 1, 1});
        Box("Turned", {30, 0}, 8)->transform()->SetLocalEulerAngles({0, 0, 45});
        GameObject* parent = GameObject::New("Parent");
        parent->transform()->SetPosition({40, 5, 0});
        parent->transform()->SetLocalScale({2, 2, 1});
        BoxCollider2D* child = Box("Child", {0, 0}, 8);
        // With false the child keeps its local values instead of its world place. Its local x of 1
        // is doubled by the parent's scale, which puts the centre at (42, 5) and the box at 41 to
        // 43 by 4 to 6.
        child->transform()->SetParent(parent->transform(), false);
        child->transform()->SetLocalPosition({1, 0, 0});
        Box("Ignored", {50, 0}, 2);
        Box("Disabled", {60, 0}, 8)->SetEnabled(false);
        // The collider itself stays enabled here; it is the object's inactive state that keeps it
        // out.
        Box("Inactive", {70, 0}, 8)->gameObject()->SetActive(false);
        GameObject* off = GameObject::New("OffParent");
        off->SetActive(false);
        Box("UnderInactive", {75, 0}, 8)->transform()->SetParent(off->transform());
        Box("Trigger", {80, 0}, 8)->SetIsTrigger(true);
        // A template carries a working collider but belongs to no scene, so even a mask of every
        // layer must not find it.
        GameObject* tpl = GameObject::NewTemplate("Template");
        tpl->transform()->SetPosition({90, 0, 0});
        tpl->AddComponent<BoxCollider2D>();
        // Covers 180 to 220 by -20 to 20, large enough to be kept outside the cell lookup.
        Box("Big", {200, 0}, 8, {40, 40});
    }
};

// One point query with its mask and the name of the collider it should find.
struct PointCase {
    const char* label;
    Vector2 point;
    int mask;
    const char* expected;
};

// Differs from the default mask in that it also includes the ignore-raycast layer. Rows expecting
// "none" often use it to show that something other than the layer is the cause.
const int kAll = Physics2D::AllLayers;
const int kDefault = Physics2D::DefaultRaycastLayers;

// Edges are inclusive, and nextafter steps past them by the smallest possible float, so a
// tolerance in the test would show up. Rotated boxes are tested by their bounds: the unit square
// turned 45 degrees reaches 0.707 each way, so 30.7 hits and 30.72 misses. The point 0.5, 0.5 from
// its centre hits as well, though it lies outside the turned square itself.
const PointCase kPointCases[] = {
    {"centre", {0, 0}, kDefault, "A"},
    {"min corner is inside", {-0.5f, -0.5f}, kDefault, "A"},
    {"max corner is inside", {0.5f, 0.5f}, kDefault, "A"},
    {"just past the max edge", {std::nextafter(0.5f, 1.0f), 0}, kDefault, "none"},
    {"just past the min edge", {0, std::nextafter(-0.5f, -1.0f)}, kDefault, "none"},
    {"mask without its layer", {0, 0}, 1 << 9, "none"},
    {"mask of its layer only", {0, 0}, 1 << 8, "A"},
    {"wide box, left edge", {2, 0}, kDefault, "Wide"},
    {"wide box, far corner", {4, 0.5f}, kDefault, "Wide"},
    {"wide box, outside", {4.01f, 0}, kDefault, "none"},
    {"offset: the transform's own place is empty", {10, 0}, kDefault, "none"},
    {"offset: the shifted box", {11, 0}, kDefault, "Offset"},
    {"offset: the shifted box's corner", {11.5f, 0.5f}, kDefault, "Offset"},
    {"scaled: min corner", {18.5f, -1}, kDefault, "Scaled"},
    {"scaled: max corner", {21.5f, 1}, kDefault, "Scaled"},
    {"scaled: beyond x", {21.6f, 0}, kDefault, "none"},
    {"scaled: beyond y", {20, 1.01f}, kDefault, "none"},
    {"mirrored: left edge", {24, 0}, kDefault, "Mirrored"},
    {"mirrored: right edge", {26, 0}, kDefault, "Mirrored"},
    {"turned: the box around the diamond reaches 0.707", {30.7f, 0}, kDefault, "Turned"},
    {"turned: a corner of the box around it counts", {30.5f, 0.5f}, kDefault, "Turned"},
    {"turned: outside the box around it", {30.72f, 0}, kDefault, "none"},
    {"child of a moved and scaled parent", {41, 4}, kDefault, "Child"},
    {"child: beyond its scaled size", {43.01f, 5}, kDefault, "none"},
    {"ignore-raycast layer: left out by the default mask", {50, 0}, kDefault, "none"},
    {"ignore-raycast layer: in with every layer", {50, 0}, kAll, "Ignored"},
    {"disabled collider", {60, 0}, kAll, "none"},
    {"inactive object", {70, 0}, kAll, "none"},
    {"under an inactive parent", {75, 0}, kAll, "none"},
    {"trigger", {80, 0}, kDefault, "Trigger"},
    {"template (in no scene)", {90, 0}, kAll, "none"},
    {"oversize box inside", {181, 19}, kDefault, "Big"},
    {"oversize box corner", {220, 20}, kDefault, "Big"},
    {"oversize box outside", {220.1f, 0}, kDefault, "none"},
    {"far away", {1e9f, -1e9f}, kAll, "none"},
    {"infinite", {kInf, 0}, kAll, "none"},
    {"not a number", {kNaN, 0}, kAll, "none"},
};

// Every form of point test agrees: OverlapPoint, OverlapPointAll, the zero-length rays and the
// collider's own test.
TEST_F(PointQueryTest, Table) {
    for (const PointCase& c : kPointCases) {
        SCOPED_TRACE(c.label);
        Collider2D* found = Physics2D::OverlapPoint(c.point, c.mask);
        EXPECT_EQ(NameOf(found), c.expected);
        std::vector<Collider2D*> all = Physics2D::OverlapPointAll(c.point, c.mask);
        // The list must agree with the single result, which also catches a box reported twice from
        // two cells.
        EXPECT_EQ(all.size(), found ? 1u : 0u);
        // A zero direction turns the ray into a point test, even with an unlimited distance.
        RaycastHit2D still = Physics2D::Raycast(c.point, Vector2::zero(), kInf, c.mask);
        EXPECT_EQ(NameOf(still.collider), c.expected);
        EXPECT_EQ(static_cast<bool>(still), found != nullptr);
        // Zero length with a real direction finds the same collider, but this form has a direction
        // from which to give a normal.
        RaycastHit2D shortRay = Physics2D::Raycast(c.point, Vector2::right(), 0.0f, c.mask);
        EXPECT_EQ(NameOf(shortRay.collider), c.expected);
        if (found) {
            EXPECT_TRUE(found->OverlapPoint(c.point));
            EXPECT_EQ(still.distance, 0.0f);
            EXPECT_TRUE(still.point.Equals(c.point));
            EXPECT_EQ(still.transform, found->transform());
            // A ray starting inside crosses no face, so its normal is the reversed direction: (-1,
            // 0) for a ray to the right.
            EXPECT_TRUE(shortRay.normal.Equals(Vector2(-1, 0)));
        }
    }
}

TEST_F(PointQueryTest, DefaultMaskIsEveryLayerButIgnoreRaycast) {
    // The default is the complement of a single layer's bit, so layers without a name are
    // included.
    EXPECT_EQ(Physics2D::DefaultRaycastLayers, ~LayerMask::GetMask("Ignore Raycast"));
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({50, 0})), "none");
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({50, 0}, LayerMask::GetMask("Ignore Raycast"))), "Ignored");
    EXPECT_TRUE(Physics2D::OverlapPointAll({50, 0}).empty());
}

TEST_F(PointQueryTest, TriggersCanBeLeftOut) {
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({80, 0})), "none");
    // The trigger's left edge is at 79.5, well within reach of a ray of length 5 from 78, so the
    // setting alone explains the miss.
    EXPECT_FALSE(Physics2D::Raycast({78, 0}, Vector2::right(), 5.0f));
    Collider2D* a = Physics2D::OverlapPoint({0, 0});
    ASSERT_EQ(NameOf(a), "A");
    a->SetIsTrigger(true);  // after it was listed
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // Length 4 ends at x = 1. That passes through A at -0.5 but stops short of "Wide" at x = 2,
    // which would otherwise be hit.
    EXPECT_FALSE(Physics2D::Raycast({-3, 0}, Vector2::right(), 4.0f));
    Physics2D::SetQueriesHitTriggers(true);
    // The setting is applied at query time: the same collider returns without being listed again.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), a);
}

// ---------------------------------------------------------------- several at one place

using OverlapOrderTest = Physics2DFixture;

// Turns a result list into names in the same order, so a failed comparison prints something
// readable.
std::vector<std::string> Names(const std::vector<Collider2D*>& list) {
    std::vector<std::string> out;
    for (Collider2D* c : list) out.push_back(c ? c->name() : "null");
    return out;
}

TEST_F(OverlapOrderTest, MostRecentlyEnabledComesFirst) {
    BoxCollider2D* first = Box("First", {0, 0}, 8);
    Box("Second", {0, 0}, 9);
    // Shifted by a quarter, it spans -0.25 to 0.75 and still covers the query point at 0.
    BoxCollider2D* third = Box("Third", {0.25f, 0}, 8);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "Third");
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"Third", "Second", "First"}));
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, Vector2::zero()).collider), "Third");

    third->SetEnabled(false);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "Second");
    // Enabling again counts as new, so "Third" regains first place. Reactivating the first object
    // afterwards does the same for its collider and puts it ahead of "Third".
    third->SetEnabled(true);
    first->gameObject()->SetActive(false);
    first->gameObject()->SetActive(true);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"First", "Third", "Second"}));
    // The mask removes "Second" on layer 9 and leaves the order of the others alone.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, 1 << 8)), (std::vector<std::string>{"First", "Third"}));
}

// A point on a cell border is looked up on both sides; a box listed on both counts once.
TEST_F(OverlapOrderTest, BoxesMeetingAtABorderAreEachFoundOnce) {
    // "Left" ends and "Right" begins at x = 0.5, so points there belong to both. "Above" starts at
    // y = 0.5, which is why it joins just the second query.
    Box("Left", {0, 0});
    Box("Right", {1, 0});
    Box("Above", {0.5f, 1}, 0, {2, 1});
    Box("Spanning", {0.5f, 0.5f}, 0, {3, 3});
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.5f, 0})), (std::vector<std::string>{"Spanning", "Right", "Left"}));
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.5f, 0.5f})),
              (std::vector<std::string>{"Spanning", "Above", "Right", "Left"}));
}

// ---------------------------------------------------------------- life of a collider

using ColliderLifeTest = Physics2DFixture;

TEST_F(ColliderLifeTest, DestroyedObjectIsFoundUntilTheDestroyPass) {
    BoxCollider2D* box = Box("Doomed", {2, 3}, 8);
    // Destroy merely marks the object. Until the pass runs, queries still return it, and the
    // pointer stays valid to use.
    Object::Destroy(box->gameObject());
    Collider2D* found = Physics2D::OverlapPoint({2, 3});
    ASSERT_EQ(found, box);
    EXPECT_TRUE(Object::IsDestroyPending(found->gameObject()));
    EXPECT_TRUE(Physics2D::Raycast({2, 3}, Vector2::zero()));
    World::Get().DestroyPass();
    EXPECT_EQ(Physics2D::OverlapPoint({2, 3}), nullptr);
    EXPECT_TRUE(Physics2D::OverlapPointAll({2, 3}).empty());
    // The box's left edge was at x = 1.5 on this line, so a leftover entry would be hit.
    EXPECT_FALSE(Physics2D::Raycast({0, 3}, Vector2::right()));
}

TEST_F(ColliderLifeTest, DestroyedColliderComponentIsGoneAfterThePass) {
    BoxCollider2D* box = Box("Piece", {0, 0});
    // Destroys the component alone, not its object, and the same delay applies.
    Object::Destroy(box);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    World::Get().DestroyPass();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);

    BoxCollider2D* now = Box("Now", {5, 0});
    // The immediate form needs no pass; the very next query must miss.
    Object::DestroyImmediate(now->gameObject());
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
}

TEST_F(ColliderLifeTest, ActivationAndEnablingComeAndGo) {
    GameObject* parent = GameObject::New("Parent");
    BoxCollider2D* box = Box("Piece", {0, 0});
    box->transform()->SetParent(parent->transform());
    // The box's own object and collider are untouched; an inactive ancestor is enough to take it
    // out of the queries.
    parent->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    box->SetEnabled(false);
    // The collider's own test obeys the enabled flag too, so it cannot disagree with the global
    // query.
    EXPECT_FALSE(box->OverlapPoint({0, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    box->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
}

TEST_F(ColliderLifeTest, ColliderAddedToAnInactiveObjectCountsOnceActivated) {
    GameObject* go = GameObject::New("Later");
    go->SetActive(false);
    go->transform()->SetPosition({4, 4, 0});
    // Adding the component does not list it while the object is inactive. Activation does, and at
    // the position set before it.
    BoxCollider2D* box = go->AddComponent<BoxCollider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint({4, 4}), nullptr);
    go->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({4, 4}), box);
}

TEST_F(ColliderLifeTest, CopiesOfATemplateAreFoundWhereTheyArePlaced) {
    GameObject* tpl = GameObject::NewTemplate("Tile");
    tpl->SetLayer(10);
    BoxCollider2D* shape = tpl->AddComponent<BoxCollider2D>();
    shape->SetSize({2, 2});
    shape->SetOffset({0.5f, 0});
    shape->SetIsTrigger(true);
    GameObject* copy = Instantiate(tpl, Vector3(7, 7, 0), Quaternion::identity());
    // The copy's box is centred at (7.5, 7) with half size 1, so this is its far corner. Finding
    // it there shows that size, offset and layer were all copied.
    Collider2D* found = Physics2D::OverlapPoint({8.5f, 8}, 1 << 10);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject(), copy);
    EXPECT_TRUE(found->isTrigger());
    EXPECT_EQ(Physics2D::OverlapPointAll({7.5f, 7}, 1 << 10).size(), 1u);  // the template is not listed

    GameObject* second = Instantiate(copy);  // a copy of a live copy, at the same place
    // The newer copy is enabled last and so wins at the shared place, while the list holds both.
    EXPECT_EQ(Physics2D::OverlapPoint({7.5f, 7}, 1 << 10)->gameObject(), second);
    EXPECT_EQ(Physics2D::OverlapPointAll({7.5f, 7}, 1 << 10).size(), 2u);
}

TEST_F(ColliderLifeTest, LayerIsReadWhenQueried) {
    BoxCollider2D* box = Box("Piece", {0, 0}, 8);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 9), nullptr);
    // The layer changes with no sync or re-enabling, and the next query already follows it.
    box->gameObject()->SetLayer(9);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 9), box);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 8), nullptr);
}

TEST_F(ColliderLifeTest, ResetWorldLeavesNothingBehind) {
    for (int i = 0; i < 10; ++i) Box("Piece", {float(i), 0});
    World::Get().Reset();
    // Checks the registry's own count as well, since queries could miss entries that are still
    // stored.
    EXPECT_EQ(ColliderRegistry::Get().count(), 0u);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, Vector2::right()));
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({3, 0}, kAll)), "none");
    // The registry must be usable again straight after a reset.
    Box("Fresh", {3, 0});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({3, 0})), "Fresh");
}

// ---------------------------------------------------------------- shape changes and moves

using ColliderMoveTest = Physics2DFixture;

TEST_F(ColliderMoveTest, ShapeChangesAreSeenAtOnce) {
    BoxCollider2D* box = Box("Piece", {0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    // The box now spans 4.5 to 5.5. Changes through the collider's setters need no sync, unlike
    // changes to its transform.
    box->SetOffset({5, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), box);
    // Centred at 5 and 30 wide, it spans -10 to 20. It has to leave the cells for the oversize
    // group, and the later return to size 1 takes it back.
    box->SetSize({30, 1});  // now too wide for the hash
    EXPECT_EQ(Physics2D::OverlapPoint({-9, 0}), box);
    EXPECT_EQ(Physics2D::Raycast({-20, 0}, Vector2::right()).collider, box);
    box->SetSize({1, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({-9, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 0.5f}), box);
}

TEST_F(ColliderMoveTest, MovedColliderIsNeverReportedWhereItWas) {
    BoxCollider2D* box = Box("Piece", {0, 0});
    // Queries once before the move, so the box is already known at its old place.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    box->transform()->SetPosition({6, 0, 0});
    // No sync has run, yet the old place must be empty. A collider is reported just where its
    // current bounds hold the point; being found at the new place is left to the next test.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, Vector2::zero()));
    // Bounds are read from the live transform and need no sync.
    EXPECT_TRUE(box->bounds().Contains({6, 0, 0}));
}

TEST_F(ColliderMoveTest, MovesAreTakenInBySyncTheNextFrameOrAutoSync) {
    BoxCollider2D* box = Box("Piece", {0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);

    box->transform()->SetPosition({6, 0, 0});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}), box);

    box->transform()->SetPosition({-6, 2, 0});
    // Starting a new frame has the same effect on pending moves as an explicit sync.
    Time::AdvanceFrame(1.0 / 60.0);
    EXPECT_EQ(Physics2D::OverlapPoint({-6, 2}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}), nullptr);

    // From here on, queries take in pending moves themselves. The fixture's reset restores the
    // default for the next test.
    Physics2D::SetAutoSyncTransforms(true);
    box->transform()->SetPosition({12, 12, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({12, 12}), box);
    EXPECT_EQ(Physics2D::Raycast({12, 0}, Vector2::up()).collider, box);
}

TEST_F(ColliderMoveTest, ParentMovesAndScalesCarryTheCollider) {
    GameObject* parent = GameObject::New("Parent");
    BoxCollider2D* box = Box("Piece", {1, 0});
    box->transform()->SetParent(parent->transform());
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), box);
    // The child's local x stays 1, so its centre goes to 10 + 4 * 1 = 14. Scale 4 makes it span 12
    // to 16, which is why 12 hits and 11.9 misses.
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({4, 4, 1});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({14, 0}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({12, 2}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({11.9f, 0}), nullptr);
}

TEST_F(ColliderMoveTest, FarMovesLeaveTheHashAndComeBack) {
    BoxCollider2D* box = Box("Piece", {0, 0});
    Box("Neighbour", {2, 0});
    // Floats near 1e12 are 65536 apart, so the half width of 0.5 is rounded away. The bounds
    // shrink to a point, which inclusive edges still find.
    box->transform()->SetPosition({1e12f, 0, 0});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({1e12f, 0}), box);
    // With the first box gone, the neighbour is the nearest on this line. Its left edge at 1.5
    // lies behind the first box's at -0.5 once that one returns.
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, Vector2::right()).collider->name(), "Neighbour");
    box->transform()->SetPosition({0, 0, 0});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, Vector2::right()).collider, box);
}

// ---------------------------------------------------------------- rays

class RaycastTest : public Physics2DFixture {
protected:
    // Along y = 0 the boxes span 2.5 to 3.5 ("Near"), 4.25 to 4.75 ("Thin") and 5.5 to 6.5
    // ("Far"), and many expected distances come from these edges. The corner pair sits well below
    // that line, out of the way of the other rays.
    void SetUp() override {
        Physics2DFixture::SetUp();
        Box("Far", {6, 0}, 8);  // created before the nearer box on purpose
        Box("Near", {3, 0}, 8);
        // Being alone on layer 9, it lets a mask skip the box in front of it.
        Box("Thin", {4.5f, 0}, 9, {0.5f, 0.5f});
        Box("Up", {0, 4}, 8);
        Box("Hidden", {0, 8}, 2);
        Box("CornerBelow", {11, -10}, 8);
        Box("CornerAbove", {21, -9}, 8);
        Box("Big", {200, 0}, 8, {40, 40});
    }
};

// One ray and its expected hit. Rows expecting "none" leave the last three fields at zero, and the
// test does not read them.
struct RayCase {
    const char* label;
    Vector2 origin;
    Vector2 direction;
    float distance;
    int mask;
    const char* expected;
    float hitDistance;
    Vector2 normal;
    Vector2 point;
};

// Distance from the centre of a unit square to its corner, about 0.707: the length of a diagonal
// ray that moves 0.5 along each axis.
const float kHalfDiagonal = std::sqrt(0.5f);

// Distances are in world units whatever the direction's length, so (7, 0) still gives 2.5. The
// normal belongs to the axis entered last: the ray touching "CornerBelow" is already within its
// height and enters through the left side, while the one touching "CornerAbove" enters through the
// bottom. In the diagonal row, y rises 2.5 from -3 to -0.5, so the direction (-1, 2) is applied
// 1.25 times, giving x = 2.75 and length 1.25 * sqrt(5).
const RayCase kRayCases[] = {
    {"along x: the nearest box first", {0, 0}, {1, 0}, kInf, kAll, "Near", 2.5f, {-1, 0}, {2.5f, 0}},
    {"an unnormalised direction", {0, 0}, {7, 0}, kInf, kAll, "Near", 2.5f, {-1, 0}, {2.5f, 0}},
    {"distance short of the box", {0, 0}, {1, 0}, 2.49f, kAll, "none", 0, {}, {}},
    {"distance reaching the edge exactly", {0, 0}, {1, 0}, 2.5f, kAll, "Near", 2.5f, {-1, 0}, {2.5f, 0}},
    {"mask skips to the thin box", {0, 0}, {1, 0}, kInf, 1 << 9, "Thin", 4.25f, {-1, 0}, {4.25f, 0}},
    {"mask without any of them", {0, 0}, {1, 0}, kInf, 1 << 10, "none", 0, {}, {}},
    {"from the other side", {10, 0}, {-1, 0}, kInf, kAll, "Far", 3.5f, {1, 0}, {6.5f, 0}},
    {"along y", {0, 0}, {0, 1}, kInf, kAll, "Up", 3.5f, {0, -1}, {0, 3.5f}},
    {"default mask passes the ignore-raycast box", {0, 6}, {0, 1}, kInf, kDefault, "none", 0, {}, {}},
    {"every layer meets it", {0, 6}, {0, 1}, kInf, kAll, "Hidden", 1.5f, {0, -1}, {0, 7.5f}},
    {"nothing that way", {0, 0}, {0, -1}, kInf, kAll, "none", 0, {}, {}},
    {"starting inside", {3, 0}, {1, 0}, kInf, kAll, "Near", 0, {-1, 0}, {3, 0}},
    {"starting on an edge", {2.5f, 0.5f}, {0, 1}, kInf, kAll, "Near", 0, {0, -1}, {2.5f, 0.5f}},
    {"zero direction inside", {3, 0.25f}, {0, 0}, kInf, kAll, "Near", 0, {0, 0}, {3, 0.25f}},
    {"zero direction outside", {1, 0}, {0, 0}, kInf, kAll, "none", 0, {}, {}},
    {"zero distance outside", {1, 0}, {1, 0}, 0.0f, kAll, "none", 0, {}, {}},
    {"negative distance is zero", {1, 0}, {1, 0}, -5.0f, kAll, "none", 0, {}, {}},
    // Short rays walk the cells; long ones over few boxes test every box instead.
    {"grazing the top edges", {1, 0.5f}, {1, 0}, 5.0f, kAll, "Near", 1.5f, {-1, 0}, {2.5f, 0.5f}},
    {"grazing the bottom edges", {1, -0.5f}, {1, 0}, 5.0f, kAll, "Near", 1.5f, {-1, 0}, {2.5f, -0.5f}},
    {"grazing, a long ray", {-5, 0.5f}, {1, 0}, kInf, kAll, "Near", 7.5f, {-1, 0}, {2.5f, 0.5f}},
    {"touching a corner from above", {10, -10}, {1, 1}, 2.0f, kAll, "CornerBelow", kHalfDiagonal, {-1, 0},
     {10.5f, -9.5f}},
    {"touching a corner from below", {21, -10}, {1, 1}, 2.0f, kAll, "CornerAbove", kHalfDiagonal, {0, -1},
     {21.5f, -9.5f}},
    {"touching a corner, a long ray", {10, -10}, {1, 1}, kInf, kAll, "CornerBelow", kHalfDiagonal, {-1, 0},
     {10.5f, -9.5f}},
    {"from far outside the used cells", {-1000, 0}, {1, 0}, kInf, kAll, "Near", 1002.5f, {-1, 0}, {2.5f, 0}},
    {"an oversize box", {100, 0}, {1, 0}, kInf, kAll, "Big", 80, {-1, 0}, {180, 0}},
    {"an oversize box from inside", {200, 0}, {0, -1}, kInf, kAll, "Big", 0, {0, 1}, {200, 0}},
    {"diagonal into a face", {4, -3}, {-1, 2}, kInf, kAll, "Near", std::sqrt(5.0f) * 1.25f, {0, -1}, {2.75f, -0.5f}},
    {"non-finite origin", {kNaN, 0}, {1, 0}, kInf, kAll, "none", 0, {}, {}},
    {"non-finite direction", {0, 0}, {kInf, 0}, kInf, kAll, "none", 0, {}, {}},
};

TEST_F(RaycastTest, Table) {
    for (const RayCase& c : kRayCases) {
        SCOPED_TRACE(c.label);
        RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
        EXPECT_EQ(NameOf(hit.collider), c.expected);
        EXPECT_EQ(static_cast<bool>(hit), std::string(c.expected) != "none");
        // A miss has no collider, and the last check below would dereference it.
        if (!hit) continue;
        EXPECT_NEAR(hit.distance, c.hitDistance, 1e-5f);
        EXPECT_TRUE(hit.normal == c.normal) << hit.normal;
        EXPECT_TRUE(hit.point == c.point) << hit.point;
        EXPECT_EQ(hit.transform, hit.collider->transform());
    }
}

TEST_F(RaycastTest, StartingInsideCanBeTurnedOff) {
    Physics2D::SetQueriesStartInColliders(false);
    // "Near" holds the origin and is skipped altogether, so the next box counts, at 4.25 - 3 =
    // 1.25.
    RaycastHit2D hit = Physics2D::Raycast({3, 0}, Vector2::right());
    EXPECT_EQ(NameOf(hit.collider), "Thin");
    EXPECT_FLOAT_EQ(hit.distance, 1.25f);
    // A zero-length ray can hit just what it starts in, so with the setting off nothing is left to
    // find.
    EXPECT_FALSE(Physics2D::Raycast({3, 0}, Vector2::zero()));
    // Starting on the edge of a box counts as starting in it.
    EXPECT_EQ(NameOf(Physics2D::Raycast({3.5f, 0}, Vector2::right()).collider), "Thin");
}

TEST_F(RaycastTest, EqualDistancesGoToTheMostRecentlyEnabled) {
    // Shares its place with "Near", so both are entered at 2.5 and the later one has to win.
    Box("Twin", {3, 0}, 8);
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, Vector2::right()).collider), "Twin");
}

} // namespace
} // namespace engine
