/*
 * Pins down how a Transform maps points, directions and poses between local and world space, and
 * how a parent keeps its list of children. The fixture builds a fresh parent and child for each
 * test, and the expected numbers are worked out by hand from that chain. A local point is scaled,
 * turned and moved by its own transform, and then by the parent in the same way. The later tests
 * change the hierarchy, and compare the child list with one that the test keeps itself.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Parent: at (1, 2, 3), turned 90° about z, scaled by 2. Child below it: at local (0, 1, 0),
// turned 90° about y, scaled (1, 3, 1).
class TransformTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        parent_ = GameObject::New("Parent")->transform();
        parent_->SetLocalPosition({1, 2, 3});
        parent_->SetLocalRotation(Quaternion::Euler(0, 0, 90));
        parent_->SetLocalScale({2, 2, 2});
        child_ = GameObject::New("Child")->transform();
        child_->SetParent(parent_, false);
        child_->SetLocalPosition({0, 1, 0});
        child_->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        child_->SetLocalScale({1, 3, 1});
    }
    Transform* parent_ = nullptr;
    Transform* child_ = nullptr;
};

struct PointCase {
    const char* name;
    // Picks the space that local is given in: child_ when true, parent_ when false.
    bool onChild;
    Vector3 local;
    Vector3 world;
};

const PointCase kPoints[] = {
    {"origin of the parent", false, {0, 0, 0}, {1, 2, 3}},
    {"x axis of the parent: scaled, turned onto y, moved", false, {1, 0, 0}, {1, 4, 3}},
    {"y axis of the parent turns onto -x", false, {0, 1, 0}, {-1, 2, 3}},
    {"z axis of the parent is only scaled", false, {0, 0, 1}, {1, 2, 5}},
    {"origin of the child", true, {0, 0, 0}, {-1, 2, 3}},
    // Child: (1,0,0) → turned about y onto (0,0,-1) → parent: scaled (0,0,-2), z unturned, moved.
    {"x axis of the child", true, {1, 0, 0}, {-1, 2, 1}},
    // Child: (0,1,0) scaled to (0,3,0), y unturned; parent: (0,1,0)+(0,3,0) → (0,8,0) → (-8,0,0) + (1,2,3).
    {"y axis of the child is scaled by both", true, {0, 1, 0}, {-7, 2, 3}},
};

// SetUp runs again for each case, so a case gets its own untouched chain.
class TransformPointTest : public TransformTest, public testing::WithParamInterface<PointCase> {};

TEST_P(TransformPointTest, TransformPointAndItsInverse) {
    const PointCase& c = GetParam();
    Transform* t = c.onChild ? child_ : parent_;
    EXPECT_EQ(t->TransformPoint(c.local), c.world) << t->TransformPoint(c.local);
    // Going back divides by the scale, which works here because no axis in the chain is scaled by
    // zero.
    EXPECT_EQ(t->InverseTransformPoint(c.world), c.local) << t->InverseTransformPoint(c.world);
}

// Cases are named by index because the texts in the table hold spaces and punctuation, which
// GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Core, TransformPointTest, testing::ValuesIn(kPoints),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(TransformTest, WorldPoseFollowsTheChain) {
    // The child's local (0, 1, 0) is doubled to (0, 2, 0), turned onto (-2, 0, 0) and moved by (1,
    // 2, 3).
    EXPECT_EQ(child_->position(), Vector3(-1, 2, 3));
    EXPECT_EQ(child_->lossyScale(), Vector3(2, 6, 2));
    // The parent's rotation stands on the left, so the child's own turn is applied first. Swapping
    // the factors would give another rotation.
    EXPECT_EQ(child_->rotation(), Quaternion::Euler(0, 0, 90) * Quaternion::Euler(0, 90, 0));
    // A direction is only turned: neither the scales nor the positions count, so the length stays
    // 1.
    EXPECT_EQ(child_->TransformDirection({1, 0, 0}), Vector3(0, 0, -1));
    // A vector is scaled and turned but not moved: (0, 1, 0) becomes (0, 3, 0) in the child, then
    // (0, 6, 0), then (-6, 0, 0).
    EXPECT_EQ(child_->TransformVector({0, 1, 0}), Vector3(-6, 0, 0));
    child_->SetPosition({5, 5, 5});
    EXPECT_EQ(child_->position(), Vector3(5, 5, 5));
    // Worked backwards through the parent: (5, 5, 5) - (1, 2, 3) = (4, 3, 2), turned back by 90°
    // to (3, -4, 2), then halved.
    EXPECT_EQ(child_->localPosition(), Vector3(1.5f, -2, 1));
}

TEST_F(TransformTest, SetParentKeepingTheWorldPose) {
    Transform* t = GameObject::New("Loose")->transform();
    t->SetPosition({5, 5, 0});
    t->SetRotation(Quaternion::Euler(0, 0, 30));
    t->SetParent(parent_, true);
    EXPECT_EQ(t->parent(), parent_);
    EXPECT_EQ(t->position(), Vector3(5, 5, 0));
    EXPECT_EQ(t->rotation(), Quaternion::Euler(0, 0, 30));
    EXPECT_EQ(t->lossyScale(), Vector3(1, 1, 1));
    // The same way back as for a world position: (4, 3, -3) turns to (3, -4, -3) and is halved.
    // The local scale is 1 / 2 and the local angle is 30° - 90° = -60°.
    EXPECT_EQ(t->localPosition(), Vector3(1.5f, -2, -1.5f));
    EXPECT_EQ(t->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(t->localRotation(), Quaternion::Euler(0, 0, -60));

    // Without a parent, local and world values are the same, so the scale must return from 0.5 to
    // 1.
    t->SetParent(nullptr, true);
    EXPECT_EQ(t->position(), Vector3(5, 5, 0));
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
}

TEST_F(TransformTest, SetParentKeepingTheLocalPose) {
    Transform* t = GameObject::New("Loose")->transform();
    t->SetPosition({5, 5, 0});
    t->SetParent(parent_, false);
    EXPECT_EQ(t->localPosition(), Vector3(5, 5, 0));
    // The local values now mean something else in the world: (5, 5, 0) is doubled to (10, 10, 0),
    // turned to (-10, 10, 0) and moved by (1, 2, 3).
    EXPECT_EQ(t->position(), Vector3(-9, 12, 3));
    EXPECT_EQ(t->lossyScale(), Vector3(2, 2, 2));
}

TEST_F(TransformTest, ATransformCannotBecomeItsOwnDescendant) {
    LogCapture capture;
    // The call is refused with one logged error and the hierarchy stays as it was; accepting it
    // would close a loop between the two.
    parent_->SetParent(child_);
    EXPECT_EQ(parent_->parent(), nullptr);
    EXPECT_EQ(capture.Count(LogType::Error), 1);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform* second = GameObject::New("Second")->transform();
    second->SetParent(parent_);
    Transform* third = GameObject::New("Third")->transform();
    third->SetParent(parent_);
    // Index 0 belongs to the child that SetUp attached.
    EXPECT_EQ(second->GetSiblingIndex(), 1);
    third->SetAsFirstSibling();
    EXPECT_EQ(parent_->GetChild(0), third);
    EXPECT_EQ(parent_->GetChild(1), child_);
    EXPECT_EQ(parent_->GetChild(2), second);
    third->SetAsLastSibling();
    EXPECT_EQ(third->GetSiblingIndex(), 2);
    EXPECT_THROW(parent_->GetChild(3), std::out_of_range);
}

// Children leave a parent's list by holes closed later: whatever the order of removals (the
// destroy pass, reparenting, from the front, the back or the middle) and adds between them,
// the list, the count and every sibling index stay those of a plain ordered list.
TEST_F(TransformTest, ChildrenStayInOrderThroughRemovalsInAnyOrder) {
    Transform* other = GameObject::New("Other")->transform();
    std::vector<Transform*> expected{child_};
    auto add = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Transform* t = GameObject::New("Kid")->transform();
            t->SetParent(parent_, false);
            expected.push_back(t);
        }
    };
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(parent_->childCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i]->GetSiblingIndex(), static_cast<int>(i));
        EXPECT_EQ(parent_->children(), expected);
    };
    // Positions refer to the list as it stands before the call, so the objects are destroyed in
    // the given order first and erased from expected afterwards.
    auto destroyAt = [&](std::vector<size_t> at) {
        for (size_t i : at) Object::Destroy(expected[i]->gameObject());
        // Sorts in descending order, so an erase does not shift the positions still to come: {30,
        // 10, 20, 11, 29} is erased as 30, 29, 20, 11, 10.
        std::sort(at.rbegin(), at.rend());
        for (size_t i : at) expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
        World::Get().DestroyPass();
    };
    // With the child from SetUp this makes 61 children; the three rounds of removals leave 51, 45
    // and 40.
    add(60);
    destroyAt({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});  // oldest first
    check("front");
    destroyAt({49, 48, 47, 46, 45, 44});  // newest first
    check("back");
    destroyAt({30, 10, 20, 11, 29});
    check("middle");
    add(3);
    expected[5]->SetParent(other, false);
    expected.erase(expected.begin() + 5);
    expected.back()->SetParent(other, false);
    expected.pop_back();
    check("reparented");
    add(40);  // enough holes and adds for the list to close its holes on the way
    destroyAt({1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39});
    expected[2]->SetAsFirstSibling();
    // Mirrors the move on the plain list: the first three entries a, b, c become c, a, b.
    std::rotate(expected.begin(), expected.begin() + 2, expected.begin() + 3);
    check("moved");
    EXPECT_EQ(other->childCount(), 2);
}

} // namespace
} // namespace engine
