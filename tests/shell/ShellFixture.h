#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/assets/Addressables.h"
#include "engine/assets/Resources.h"
#include "engine/core/CoreFixture.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/input/InputSystem.h"
#include "shell/AssetCache.h"
#include "shell/AsyncAssetLoader.h"
#include "shell/SceneHandoff.h"
#include "shell/TextTableCache.h"

namespace mireholt {

// A fresh engine (world, clock, preferences in a temporary folder), fresh input, empty caches,
// the absent addressable store and the resource store over the content the build made.
class ShellFixture : public engine::CoreFixture {
protected:
    void SetUp() override {
        engine::CoreFixture::SetUp();
        engine::Resources::LoadIndex(BuiltContent());
    }
    // Empties the asset stores and their caches in the middle of a test (a test that swaps the
    // content folder).
    static void ResetAssets() {
        engine::Resources::Reset();
        engine::Addressables::SetStore(nullptr);
        AssetCache::Reset();
        AsyncAssetLoader::Reset();
        TextTableCache::Reset();
    }
    static std::string BuiltContent() { return std::string(MIREHOLT_BINARY_DIR) + "/content"; }
    static std::string ContentSource(const std::string& relative) {
        return std::string(MIREHOLT_TEST_DATA) + "/../content/" + relative;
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
