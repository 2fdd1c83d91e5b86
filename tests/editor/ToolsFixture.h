/*
 * Lets editor tests drive the tools with scripted mouse and keyboard events on a screen of known
 * size. SetUp builds on the shell fixture and hooks the input system into the input phase of the
 * runtime's frames. The static helpers only build events; nothing happens until a test hands them
 * to a frame.
 */
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector2.h"
#include "shell/ShellFixture.h"

namespace mireholt {

// The shell fixture with input applied at the start of every frame (as the player does) and a
// 1280 × 720 screen.
class ToolsFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        runtime().AddHook(engine::FramePhase::Input, [] { engine::InputSystem::Update(); });
    }
    void TearDown() override {
        // Screen size and safe area are static state that outlives a test, so they are reset here
        // for the next one.
        engine::Screen::SetSize(1280, 720);
        engine::Screen::SetSafeArea(engine::Rect());
        ShellFixture::TearDown();
    }

    static engine::InputEvent MoveTo(float x, float y) { return engine::InputEvent::MouseMove({x, y}); }
    static engine::InputEvent Press(int button) { return engine::InputEvent::MouseButtonDown(button); }
    static engine::InputEvent Release(int button) { return engine::InputEvent::MouseButtonUp(button); }
    static engine::InputEvent KeyDown(engine::KeyCode k) { return engine::InputEvent::KeyDown(k); }
    static engine::InputEvent KeyUp(engine::KeyCode k) { return engine::InputEvent::KeyUp(k); }
};

} // namespace mireholt
