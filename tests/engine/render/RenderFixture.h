#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/StaticReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A clean engine per test, and a small scene kit: the standard target is 64 × 48 and the
// standard camera (at z = −10, size 6) sees 16 × 12 world units, 4 pixels to a unit.
class RenderFixture : public testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    static constexpr Color32 kRed{255, 0, 0, 255};
    static constexpr Color32 kGreen{0, 255, 0, 255};
    static constexpr Color32 kBlue{0, 0, 255, 255};
    static constexpr Color32 kWhite{255, 255, 255, 255};
    static constexpr Color32 kBlack{0, 0, 0, 255};
    static constexpr Color32 kClear{0, 0, 0, 0};

    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        StaticReset::ResetAll();
        Graphics::SetScreen(nullptr, nullptr);
        Screen::SetSize(kWidth, kHeight);
    }

    // One colour, point filtered.
    static std::shared_ptr<Texture2D> Solid(Color32 c, int side = 8) {
        auto t = Texture2D::Create(side, side);
        t->SetFilterMode(FilterMode::Point);
        t->SetPixels32(std::vector<Color32>(static_cast<size_t>(side * side), c));
        t->Apply();
        return t;
    }

    // 8 × 8 texels in four colours: bottom-left red, bottom-right green, top-left blue, top-right white.
    static std::shared_ptr<Texture2D> Quadrants() {
        auto t = Texture2D::Create(8, 8);
        t->SetFilterMode(FilterMode::Point);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) t->SetPixel32(x, y, y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite));
        t->Apply();
        return t;
    }

    // The whole texture, centred, 4 texels to a unit (8 texels: 2 units, 8 pixels on screen).
    static std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture2D> t, float ppu = 4.0f) {
        const Rect r(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height()));
        return Sprite::Create(std::move(t), r, {0.5f, 0.5f}, ppu);
    }

    static SpriteRenderer* AddSprite(const std::string& name, Vector3 position, std::shared_ptr<Sprite> sprite,
                                     int order = 0) {
        auto* go = GameObject::New(name);
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(std::move(sprite));
        r->SetSortingOrder(order);
        return r;
    }

    static Camera* AddCamera(const std::string& name = "Camera", Vector3 position = {0, 0, -10}, float size = 6.0f) {
        auto* go = GameObject::New(name);
        go->transform()->SetPosition(position);
        auto* c = go->AddComponent<Camera>();
        c->SetOrthographicSize(size);
        c->SetBackgroundColor(Color::black());
        return c;
    }

    // Renders the camera into a new render texture of the standard size; pixels bottom row first.
    static std::vector<Color32> Draw(Camera* camera, int width = kWidth, int height = kHeight) {
        auto rt = RenderTexture::Create(width, height, 24);
        camera->SetTargetTexture(rt);
        camera->Render();
        camera->SetTargetTexture(nullptr);
        auto px = rt->pixels();
        return {px.begin(), px.end()};
    }

    // (x, y) from the bottom left.
    static Color32 At(const std::vector<Color32>& px, int x, int y, int width = kWidth) {
        return px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

} // namespace engine
