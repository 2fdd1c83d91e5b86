#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/StaticReset.h"
#include "engine/input/InputSystem.h"

namespace engine {

// Every test starts from the start-up input state and leaves it behind.
class InputFixture : public testing::Test {
protected:
    void SetUp() override { StaticReset::ResetAll(); }
    void TearDown() override { StaticReset::ResetAll(); }

    // Queues the events and runs one input update: one frame.
    static void Frame(std::initializer_list<InputEvent> events = {}) {
        for (const InputEvent& e : events) InputSystem::QueueEvent(e);
        InputSystem::Update();
    }
};

} // namespace engine
