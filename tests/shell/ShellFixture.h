#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/CoreFixture.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/input/InputSystem.h"
#include "shell/SceneHandoff.h"

namespace mireholt {

// A fresh engine (world, clock, preferences in a temporary folder) and fresh input for every test.
class ShellFixture : public engine::CoreFixture {
protected:
    void SetUp() override {
        engine::CoreFixture::SetUp();
        engine::InputSystem::Reset();
        SceneHandoff::ClearPendingSave();
        SceneHandoff::ClearPendingStartOption();
    }
    void TearDown() override {
        engine::InputSystem::Reset();
        engine::CoreFixture::TearDown();
    }

    // Queues the events, then runs one frame (whose input update applies them).
    void Frame(std::initializer_list<engine::InputEvent> events = {}) {
        for (const engine::InputEvent& e : events) engine::InputSystem::QueueEvent(e);
        Step(1);
    }
    // Queues the events and applies them without running a frame.
    static void Input(std::initializer_list<engine::InputEvent> events = {}) {
        for (const engine::InputEvent& e : events) engine::InputSystem::QueueEvent(e);
        engine::InputSystem::Update();
    }
};

// A component that only runs coroutines.
class CoroutineHost : public engine::MonoBehaviour {};

} // namespace mireholt
