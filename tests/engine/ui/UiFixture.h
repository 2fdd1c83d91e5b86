#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/Player.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRuntime.h"
#include "engine/core/CoreFixture.h"

namespace engine {

// A headless player (UI installed) on a fresh world; input goes in through the input queue and
// frames are stepped by hand. Screen coordinates are pixels from the bottom left.
class UiFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        MakePlayer(640, 480);
    }

    void TearDown() override {
        player_.reset();
        CoreFixture::TearDown();
    }

    void MakePlayer(int width, int height) {
        player_.reset();
        PlayerOptions o;
        o.headless = true;
        o.backend.width = width;
        o.backend.height = height;
        player_ = std::make_unique<Player>(o);
        UIRuntime::Install(player_->runtime(), *player_);
    }

    Player& player() { return *player_; }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) player_->Step();
    }

    // A root overlay canvas with a raycaster, and an event system when there is none yet.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::NewWith<RectTransform>(name);
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        go->AddComponent<GraphicRaycaster>();
        if (!EventSystem::current()) GameObject::New("EventSystem")->AddComponent<EventSystem>();
        return c;
    }

    static RectTransform* Rect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                               Vector2 pos, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = GameObject::NewWith<RectTransform>(name);
        auto* rt = static_cast<RectTransform*>(go->transform());
        if (parent) rt->SetParent(parent, false);
        rt->SetLayout(anchorMin, anchorMax, pivot, pos, size);
        return rt;
    }
    // A rect of that size whose lower-left corner is at (x, y) of its parent's lower-left corner.
    static RectTransform* Box(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        return Rect(name, parent, {0, 0}, {0, 0}, {x, y}, {w, h}, {0, 0});
    }

    static void Queue(const InputEvent& e) { InputSystem::QueueEvent(e); }
    void MoveTo(float x, float y) {
        Queue(InputEvent::MouseMove({x, y}));
        Frame();
    }
    // Press in one frame, release in the next, at (x, y).
    void Click(float x, float y, int button = 0) {
        Queue(InputEvent::MouseMove({x, y}));
        Queue(InputEvent::MouseButtonDown(button));
        Frame();
        Queue(InputEvent::MouseButtonUp(button));
        Frame();
    }
    void Drag(Vector2 from, Vector2 to, int steps = 8) {
        Queue(InputEvent::MouseMove(from));
        Queue(InputEvent::MouseButtonDown(0));
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Queue(InputEvent::MouseMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps))));
            Frame();
        }
        Queue(InputEvent::MouseButtonUp(0));
        Frame();
    }
    void Type(const std::string& text) {
        Queue(InputEvent::TextInput(text));
        Frame();
    }
    void Key(KeyCode k) {
        Queue(InputEvent::KeyDown(k));
        Frame();
        Queue(InputEvent::KeyUp(k));
        Frame();
    }
    // A key pressed while a modifier is held (Ctrl+V).
    void Chord(KeyCode modifier, KeyCode key) {
        Queue(InputEvent::KeyDown(modifier));
        Key(key);
        Queue(InputEvent::KeyUp(modifier));
        Frame();
    }
    void Scroll(float notches) {
        Queue(InputEvent::MouseWheel(notches));
        Frame();
    }

private:
    std::unique_ptr<Player> player_;
};

} // namespace engine
