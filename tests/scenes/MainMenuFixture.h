#pragma once
// The main menu as the program builds it, in a headless window of any size, with helpers to
// find its objects on screen and to click them where a user would.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "../engine/ui/UiFixture.h"
#include "engine/assets/Resources.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/ScreenRects.h"
#include "engine/core/Time.h"
#include "engine/ui/TMP_Text.h"
#include "scenes/Scenes.h"
#include "shell/AssetCache.h"

namespace mireholt {

// Screen pixels, origin at the bottom left.
using ScreenBox = engine::Rect;
inline constexpr float kPixel = 0.01f;

// Shrunk by a hair, so that boxes that only touch do not count as overlapping.
inline bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return ScreenBox::MinMaxRect(a.xMin() + kPixel, a.yMin() + kPixel, a.xMax() - kPixel, a.yMax() - kPixel)
        .Overlaps(b);
}

// `inner` lies in `outer`, give or take a hair.
inline bool Within(const ScreenBox& inner, const ScreenBox& outer) {
    return inner.xMin() >= outer.xMin() - kPixel && inner.yMin() >= outer.yMin() - kPixel &&
           inner.xMax() <= outer.xMax() + kPixel && inner.yMax() <= outer.yMax() + kPixel;
}

class MainMenuFixture : public engine::UiFixture {
protected:
    void SetUp() override {
        engine::UiFixture::SetUp();
        engine::Resources::LoadIndex(std::string(MIREHOLT_BINARY_DIR) + "/content");
    }
    void TearDown() override {
        engine::Application::SetUrlOpener(nullptr);
        engine::UiFixture::TearDown();
    }

    // The menu in a fresh window of w × h pixels, nothing of an earlier window left.
    void Open(int w, int h) {
        engine::World::Get().Reset();
        engine::CanvasUpdateRegistry::Clear();
        MakePlayer(w, h);
        RegisterScenes();
        engine::SceneManager::LoadScene(0);
        Frame(3);
        width_ = w;
        height_ = h;
    }
    void Resize(int w, int h) {
        static_cast<engine::HeadlessBackend&>(player().backend()).Resize(w, h);
        Frame();
        width_ = w;
        height_ = h;
    }
    void Wait(double seconds) {
        const double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < end) Frame();
    }

    static engine::GameObject* Object(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << "no active object " << name;
        return go;
    }
    static bool Active(const std::string& name) { return engine::GameObject::Find(name) != nullptr; }
    static ScreenBox ScreenRect(const std::string& name) {
        engine::GameObject* go = Object(name);
        auto r = go ? engine::ScreenRects::Of(*go) : std::nullopt;
        EXPECT_TRUE(r.has_value()) << name << " has no screen rect";
        return r.value_or(ScreenBox());
    }
    // A click at the centre of the object's screen rect, as the script command does it.
    void ClickObject(const std::string& name) {
        const engine::Vector2 c = ScreenRect(name).center();
        Click(std::floor(c.x), std::floor(c.y));
    }
    // What the user sees of an object: a text's words when `text`, else its rect.
    static ScreenBox Seen(const std::string& name, bool text) {
        if (!text) return ScreenRect(name);
        engine::GameObject* go = Object(name);
        auto* label = go ? go->GetComponent<engine::TMP_Text>() : nullptr;
        EXPECT_NE(label, nullptr) << name << " has no text";
        if (!label) return {};
        const engine::Bounds b = label->textBounds();
        const engine::Vector3 lo = label->transform()->TransformPoint(b.min());
        const engine::Vector3 hi = label->transform()->TransformPoint(b.max());
        return ScreenBox::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }
    // Turns the wheel over `view` until the object lies wholly in it; false when it never does.
    bool ScrollIntoView(const std::string& view, const std::string& name, bool text = false) {
        const ScreenBox box = ScreenRect(view);
        MoveTo(box.center().x, box.center().y);
        for (int notch = 0; notch < 60; ++notch) {
            const ScreenBox seen = Seen(name, text);
            if (Within(seen, box)) return true;
            // Screen y grows upwards: an object below the view needs the page moved up.
            Scroll(seen.yMin() < box.yMin() ? -1.0f : 1.0f);
        }
        return Within(Seen(name, text), box);
    }
    void ScrollToTop(const std::string& view) {
        const ScreenBox box = ScreenRect(view);
        MoveTo(box.center().x, box.center().y);
        for (int notch = 0; notch < 60; ++notch) Scroll(1);
    }
    ScreenBox Screen() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }
    bool OnScreen(const ScreenBox& r) const { return Within(r, Screen()); }

    int width_ = 0, height_ = 0;
};

} // namespace mireholt
