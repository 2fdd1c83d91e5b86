#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/StaticReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

// Every test starts from an empty world with the default query settings, and leaves one behind.
class Physics2DFixture : public testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean() { StaticReset::ResetAll(); }

    // A new object at `position` on `layer` with a box of `size`.
    static BoxCollider2D* Box(const std::string& name, Vector2 position, int layer = 0,
                              Vector2 size = Vector2(1, 1)) {
        GameObject* go = GameObject::New(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(Vector3(position.x, position.y, 0));
        BoxCollider2D* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }

    static std::string NameOf(const Collider2D* c) { return c ? c->name() : "none"; }
    static int Bit(int layer) { return 1 << layer; }
};

} // namespace engine
