/*
 * Checks the named values of a material and the way renderers share or copy one. Setting a
 * material on a renderer shares it, while reading it through material() gives that renderer its
 * own copy and keeps using it. The tests compare pointers to tell sharing from copying, so the
 * order of reads and sets matters.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class MaterialTest : public RenderFixture {};

TEST_F(MaterialTest, NamedValuesDefaultToWhiteZeroAndNone) {
    auto m = Material::Create("Skin");
    EXPECT_EQ(m->name(), "Skin");
    EXPECT_EQ(m->color(), Color::white());
    EXPECT_TRUE(m->HasProperty("_Color"));
    EXPECT_FALSE(m->HasProperty("_Glow"));
    // A name that was never set falls back by the type asked for: white as a colour, zero as a
    // number.
    EXPECT_EQ(m->GetColor("_Glow"), Color::white());
    EXPECT_EQ(m->GetFloat("_Glow"), 0.0f);
    EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
    m->SetColor("_Color", Color::red());
    EXPECT_EQ(m->color(), Color::red()) << "_Color is the colour";
    m->SetInt("_Mode", 3);
    EXPECT_EQ(m->GetInt("_Mode"), 3);
    auto tex = Texture2D::Create(1, 1);
    m->SetMainTexture(tex);
    EXPECT_EQ(m->GetTexture("_MainTex"), tex);
}

TEST_F(MaterialTest, SharedMaterialIsSharedUntilARendererAsksForItsOwn) {
    auto skin = Material::Create("Skin");
    SpriteRenderer* a = AddSprite("A", {0, 0}, nullptr);
    SpriteRenderer* b = AddSprite("B", {0, 0}, nullptr);
    EXPECT_EQ(a->sharedMaterial(), Material::defaultSpriteMaterial());
    a->SetSharedMaterial(skin);
    // Unlike the getter of the same name, this setter makes no copy.
    b->SetMaterial(skin);
    EXPECT_EQ(a->sharedMaterial(), skin);
    EXPECT_EQ(b->sharedMaterial(), skin);

    // This read changes the renderer: from here on it no longer uses the shared material, so edits
    // through it leave the other renderer alone.
    const auto own = a->material();
    EXPECT_NE(own, skin);
    EXPECT_EQ(own->name(), "Skin (Instance)");
    EXPECT_EQ(a->material(), own) << "later reads return the same copy";
    EXPECT_EQ(a->sharedMaterial(), own) << "the copy is now what the renderer uses";
    own->SetColor(Color::blue());
    EXPECT_EQ(skin->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::white());

    // Setting a material again shares it; the next read copies it once more.
    a->SetSharedMaterial(skin);
    EXPECT_EQ(a->sharedMaterial(), skin);
    EXPECT_NE(a->material(), skin);
}

TEST_F(MaterialTest, ACopiedRendererSharesTheMaterialItWasUsing) {
    SpriteRenderer* a = AddSprite("A", {0, 0}, nullptr);
    // Read before copying, so that the original is already on its private material when it is
    // duplicated.
    const auto own = a->material();
    SpriteRenderer* copy = Instantiate(a);
    EXPECT_EQ(copy->sharedMaterial(), own);
    EXPECT_NE(copy->material(), own) << "the copy makes its own on its first read";
}

TEST_F(MaterialTest, NoMaterialStaysNone) {
    SpriteRenderer* a = AddSprite("A", {0, 0}, SpriteOf(Solid(kRed)));
    // With no material there is nothing to copy, so the read below must return null and not create
    // one.
    a->SetSharedMaterial(nullptr);
    EXPECT_EQ(a->material(), nullptr);
    Camera* cam = AddCamera();
    EXPECT_EQ(At(Draw(cam), 30, 22), kRed) << "drawn with its own colour alone";
}

} // namespace
} // namespace engine
