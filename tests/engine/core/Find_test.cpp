/*
 * Checks the ways to look objects up against one fixed tree: by name or path, by component type,
 * through Transform::Find and by walking children or parents. SetUp builds the tree anew for each
 * test, with inactive, template and destroy-pending objects in it. Most lookups are rows of a
 * table: a row's lambda runs a query and turns the result into a list of names, with "-" for
 * nothing found, and one parameterised test compares that with the expected list. The two tests at
 * the end change the tree first and then look again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectQueries.h"

namespace engine {
namespace {

// Every fixture object carries one, labelled with the object's name.
class Tag : public MonoBehaviour {};
// Only on an object that is inactive in the hierarchy.
class Hidden : public MonoBehaviour {};

using Names = std::vector<std::string>;

// The fixture tree, children listed in sibling order (created in another order, see below):
//   Root
//     C          destroy pending
//     A
//       A1       inactive
//         A1a    active itself, inactive in the hierarchy
//       A2
//     B          inactive
//       B1       (Hidden)
//   Other        inactive root
//   A2           a second object of that name, created last
//   Prefab       template, with a child PrefabChild
class FindTest : public CoreFixture {
protected:
    // Creation order is Root, A, A1, A1a, A2, B, B1, C, Other, Prefab, PrefabChild, A2, and the
    // expected lists of the world-wide queries follow it. Moving or adding a Make call changes
    // those lists.
    void SetUp() override {
        CoreFixture::SetUp();
        GameObject* root = Make("Root", nullptr);
        GameObject* a = Make("A", root);
        GameObject* a1 = Make("A1", a);
        Make("A1a", a1);
        Make("A2", a);
        GameObject* b = Make("B", root);
        GameObject* b1 = Make("B1", b);
        b1->AddComponent<Hidden>();
        GameObject* c = Make("C", root);
        // C is created after A and B but listed before them, so a walk in sibling order and a
        // query in creation order give different results: Root, C, A, A2 against Root, A, A2, C,
        // A2.
        c->transform()->SetAsFirstSibling();
        Make("Other", nullptr)->SetActive(false);
        // A1a and B1 keep their own active flag; they are inactive only through A1 and B.
        a1->SetActive(false);
        b->SetActive(false);
        // This just marks C. SetUp steps no frame after it, so the table's queries see C as
        // pending.
        Object::Destroy(c);
        GameObject* prefab = GameObject::NewTemplate("Prefab");
        prefab->AddComponent<Tag>();
        GameObject* prefabChild = GameObject::NewTemplate("PrefabChild");
        prefabChild->AddComponent<Tag>();
        prefabChild->transform()->SetParent(prefab->transform());
        Make("A2", nullptr);
        root_ = root;
    }

    static GameObject* Make(const char* name, GameObject* parent) {
        GameObject* g = GameObject::New(name);
        if (parent) g->transform()->SetParent(parent->transform());
        g->AddComponent<Tag>();
        return g;
    }

public:
    // The naming helpers are public because the lambdas of the query table call them from outside
    // the class.
    template <class T>
    static Names NamesOf(const std::vector<T*>& items) {
        Names out;
        for (T* t : items) out.push_back(t ? t->gameObject()->name() : "-");
        return out;
    }
    static Names NameOf(const Component* c) { return {c ? c->gameObject()->name() : "-"}; }
    // The object's parent name too, to tell the two A2 apart.
    static Names PathOf(const GameObject* g) {
        if (!g) return {"-"};
        Transform* p = g->transform()->parent();
        // One level up is enough: the two A2 become "A/A2" and "/A2", and A1a becomes "A1/A1a"
        // rather than its full path.
        return {(p ? p->gameObject()->name() + "/" : std::string("/")) + g->name()};
    }

protected:
    GameObject* root_ = nullptr;
};

struct QueryCase {
    const char* name;
    // Runs after SetUp. The table itself is built at program start, before a fixture exists, so a
    // row must not touch the engine outside its lambda.
    std::function<Names(GameObject* root)> query;
    Names expected;
};

// Rows that search the whole world ignore the root argument; rows on Transform::Find and most
// walks start from it.
const QueryCase kQueries[] = {
    // GameObject::Find: active objects only, the first in creation order; pending destroys included.
    {"Find by name takes the first created", [](GameObject*) { return FindTest::PathOf(GameObject::Find("A2")); },
     {"A/A2"}},
    {"Find skips an inactive object", [](GameObject*) { return FindTest::PathOf(GameObject::Find("B")); }, {"-"}},
    {"Find skips an object inactive through its parent",
     [](GameObject*) { return FindTest::PathOf(GameObject::Find("A1a")); }, {"-"}},
    {"Find skips an inactive root", [](GameObject*) { return FindTest::PathOf(GameObject::Find("Other")); }, {"-"}},
    {"Find skips templates", [](GameObject*) { return FindTest::PathOf(GameObject::Find("Prefab")); }, {"-"}},
    {"Find sees an object pending destruction", [](GameObject*) { return FindTest::PathOf(GameObject::Find("C")); },
     {"Root/C"}},
    {"Find by path", [](GameObject*) { return FindTest::PathOf(GameObject::Find("Root/A/A2")); }, {"A/A2"}},
    {"Find by rooted path", [](GameObject*) { return FindTest::PathOf(GameObject::Find("/Root/A")); }, {"Root/A"}},
    {"Find by rooted path to a root", [](GameObject*) { return FindTest::PathOf(GameObject::Find("/A2")); },
     {"/A2"}},
    {"Find by path ending on an inactive object",
     [](GameObject*) { return FindTest::PathOf(GameObject::Find("Root/B/B1")); }, {"-"}},

    // Queries by type.
    {"FindAnyObjectByType", [](GameObject*) { return FindTest::NameOf(FindAnyObjectByType<Tag>()); }, {"Root"}},
    {"FindAnyObjectByType sees no inactive object",
     [](GameObject*) { return FindTest::NameOf(FindAnyObjectByType<Hidden>()); }, {"-"}},
    {"FindAnyObjectByType with inactive ones",
     [](GameObject*) { return FindTest::NameOf(FindAnyObjectByType<Hidden>(FindObjectsInactive::Include)); },
     {"B1"}},
    {"FindObjectsByType: active ones, pending destruction included",
     [](GameObject*) { return FindTest::NamesOf(FindObjectsByType<Tag>()); }, {"Root", "A", "A2", "C", "A2"}},
    {"FindObjectsByType with inactive ones, templates left out",
     [](GameObject*) { return FindTest::NamesOf(FindObjectsByType<Tag>(FindObjectsInactive::Include)); },
     {"Root", "A", "A1", "A1a", "A2", "B", "B1", "C", "Other", "A2"}},
    {"FindObjectsOfTypeAll includes templates",
     [](GameObject*) { return FindTest::NamesOf(FindObjectsOfTypeAll<Tag>()); },
     {"Root", "A", "A1", "A1a", "A2", "B", "B1", "C", "Other", "Prefab", "PrefabChild", "A2"}},
    {"FindObjectsOfTypeAll filtered by scene validity",
     [](GameObject*) {
         // Templates belong to no valid scene, so the filter drops Prefab and PrefabChild and
         // leaves 10 of the 12 tags, the same list as FindObjectsByType with inactive ones.
         std::vector<Tag*> inScenes;
         for (Tag* t : FindObjectsOfTypeAll<Tag>())
             if (t->gameObject()->scene().IsValid()) inScenes.push_back(t);
         return FindTest::NamesOf(inScenes);
     },
     {"Root", "A", "A1", "A1a", "A2", "B", "B1", "C", "Other", "A2"}},

    // Transform::Find: direct children or a path, inactive ones included.
    {"Transform::Find a direct child", [](GameObject* r) { return FindTest::PathOf(r->transform()->Find("A")->gameObject()); },
     {"Root/A"}},
    {"Transform::Find an inactive child",
     [](GameObject* r) { return FindTest::PathOf(r->transform()->Find("B")->gameObject()); }, {"Root/B"}},
    {"Transform::Find a path through inactive objects",
     [](GameObject* r) { return FindTest::PathOf(r->transform()->Find("A/A1/A1a")->gameObject()); }, {"A1/A1a"}},
    {"Transform::Find looks no deeper than the children",
     [](GameObject* r) { return Names{r->transform()->Find("A2") ? "found" : "-"}; }, {"-"}},
    {"Transform::Find a missing path",
     [](GameObject* r) { return Names{r->transform()->Find("A/Nope/A1a") ? "found" : "-"}; }, {"-"}},

    // Walks: depth-first pre-order, self first, siblings in order.
    {"GetComponentsInChildren", [](GameObject* r) { return FindTest::NamesOf(r->GetComponentsInChildren<Tag>()); },
     {"Root", "C", "A", "A2"}},
    {"GetComponentsInChildren with inactive ones",
     [](GameObject* r) { return FindTest::NamesOf(r->GetComponentsInChildren<Tag>(true)); },
     {"Root", "C", "A", "A1", "A1a", "A2", "B", "B1"}},
    {"GetComponentsInChildren from a component",
     [](GameObject* r) {
         // Called on A's transform instead of an object: the walk starts at A and leaves out its
         // siblings C and B.
         return FindTest::NamesOf(r->transform()->Find("A")->GetComponentsInChildren<Tag>(true));
     },
     {"A", "A1", "A1a", "A2"}},
    {"GetComponentInChildren skips inactive ones",
     [](GameObject* r) { return FindTest::NameOf(r->GetComponentInChildren<Hidden>()); }, {"-"}},
    {"GetComponentInChildren with inactive ones",
     [](GameObject* r) { return FindTest::NameOf(r->GetComponentInChildren<Hidden>(true)); }, {"B1"}},
    {"GetComponentInParent from an inactive object with inactive ones",
     [](GameObject* r) {
         // B1 has a tag itself and is returned, so the search starts at the object and not at its
         // parent.
         return FindTest::NameOf(r->transform()->Find("B/B1")->GetComponentInParent<Tag>(true));
     },
     {"B1"}},
    {"GetComponentsInChildren of a template",
     [](GameObject*) {
         // GameObject::Find skips templates, so the prefab is picked by name from the query that
         // returns them. The walk below leaves inactive ones out and is still expected to give
         // both tags.
         GameObject* prefab = nullptr;
         for (Tag* t : FindObjectsOfTypeAll<Tag>())
             if (t->gameObject()->name() == "Prefab") prefab = t->gameObject();
         return FindTest::NamesOf(prefab->GetComponentsInChildren<Tag>());
     },
     {"Prefab", "PrefabChild"}},
};

class QueryTest : public FindTest, public testing::WithParamInterface<QueryCase> {};

TEST_P(QueryTest, FindsWhatItShould) { EXPECT_EQ(GetParam().query(root_), GetParam().expected); }

// Cases are named by their index, Case0 for the first row, so inserting a row renames those after
// it.
INSTANTIATE_TEST_SUITE_P(Core, QueryTest, testing::ValuesIn(kQueries),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(FindTest, AfterTheDestroyPassThePendingObjectIsGone) {
    Step(1);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    EXPECT_EQ(NamesOf(root_->GetComponentsInChildren<Tag>(true)), (Names{"Root", "A", "A1", "A1a", "A2", "B", "B1"}));
}

TEST_F(FindTest, ActivatingABranchMakesItFindable) {
    // Transform::Find is needed to reach B, since GameObject::Find skips it while it is inactive.
    // Activating B is enough for B1, whose own flag was never cleared.
    root_->transform()->Find("B")->gameObject()->SetActive(true);
    EXPECT_EQ(PathOf(GameObject::Find("B1")), (Names{"B/B1"}));
    EXPECT_EQ(NameOf(FindAnyObjectByType<Hidden>()), (Names{"B1"}));
}

} // namespace
} // namespace engine
