/*
 * Checks two properties of the transform hierarchy: cloning an object keeps the concrete type and
 * data of its transform, children included, and destroying siblings leaves the others in their
 * order.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/ObjectQueries.h"
#include "CoreFixture.h"

namespace engine {
namespace {

// A transform subclass, as the UI's rect transform is.
class WideTransform : public Transform {
public:
    int width = 0;
};

class TransformCloneTest : public CoreFixture {};

TEST_F(TransformCloneTest, AReplacedTransformIsCopiedWithItsOwnType) {
    GameObject* original = GameObject::NewWith<WideTransform>("Panel");
    static_cast<WideTransform*>(original->transform())->width = 7;
    GameObject* child = GameObject::NewWith<WideTransform>("Child");
    child->transform()->SetParent(original->transform(), false);

    GameObject* copy = Instantiate(original);

    // The cast gives null if the clone got a plain Transform, so the ASSERT has to come before the
    // width is read.
    auto* t = dynamic_cast<WideTransform*>(copy->transform());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 7);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_NE(dynamic_cast<WideTransform*>(copy->transform()->GetChild(0)), nullptr);
}

TEST_F(TransformCloneTest, DestroyingManySiblingsNewestFirstKeepsTheRestInOrder) {
    GameObject* parent = GameObject::New("Parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 6; ++i) {
        kids.push_back(GameObject::New("Kid" + std::to_string(i)));
        kids.back()->transform()->SetParent(parent->transform(), false);
    }
    // The last child goes first, then one from the middle, so the second removal works on a list
    // that has already shrunk.
    Object::Destroy(kids[5]);
    Object::Destroy(kids[1]);
    // Destruction is carried out as the frame runs, so the children are read after it.
    Step();
    std::vector<std::string> names;
    for (Transform* t : parent->transform()->children()) names.push_back(t->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Kid0", "Kid2", "Kid3", "Kid4"}));
}

} // namespace
} // namespace engine
