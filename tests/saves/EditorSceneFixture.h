#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../engine/ui/UiFixture.h"
#include "editor/CustomSpriteCache.h"
#include "editor/GridPiece.h"
#include "engine/assets/Resources.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/SceneManager.h"
#include "engine/io/FileWriterThreads.h"
#include "saves/MapImageExporter.h"
#include "saves/WorldSaveController.h"
#include "scenes/Scenes.h"
#include "shell/AssetCache.h"
#include "shell/SceneHandoff.h"

namespace mireholt {

// The editor scene as the program builds it, on a headless 1280 × 720 player with the built
// content, opened for a slot (SlotName unless a test changes it before OpenEditor).
class EditorSceneFixture : public engine::UiFixture {
protected:
    static constexpr const char* SlotName = "my layout";

    void SetUp() override {
        engine::UiFixture::SetUp();
        engine::Resources::LoadIndex(std::string(MIREHOLT_BINARY_DIR) + "/content");
        MakePlayer(screenWidth_, screenHeight_);
        RegisterScenes();
    }
    void TearDown() override {
        engine::FileWriterThreads::Shared().WaitAll();
        engine::UiFixture::TearDown();
    }

    // Hands the slot over and loads the editor; frames run until the controller is ready (or
    // `frames` have passed).
    // OnEditorBuilt runs once the scene is built, before its components start.
    void OpenEditor(const std::string& slot = SlotName, int frames = 30) {
        SceneHandoff::SetPendingSave(slot);
        engine::SceneManager::LoadScene(1);
        const auto id = engine::SceneManager::sceneLoaded().AddListener([this](engine::Scene, engine::LoadSceneMode) {
            if (OnEditorBuilt) OnEditorBuilt();
        });
        Frame();
        engine::SceneManager::sceneLoaded().RemoveListener(id);
        for (int i = 0; i < frames; ++i) {
            if (Controller() && Controller()->isReady()) break;
            Frame();
        }
        Frame();
    }
    std::function<void()> OnEditorBuilt;
    // Tests that step many frames and look at no pixels use a small screen.
    int screenWidth_ = 1280;
    int screenHeight_ = 720;

    static WorldSaveController* Controller() { return WorldSaveController::Instance(); }
    static MapImageExporter* Exporter() { return engine::FindAnyObjectByType<MapImageExporter>(); }
    // Lets queued file writes finish and their completions run.
    void FinishWrites() {
        engine::FileWriterThreads::Shared().WaitAll();
        Frame(2);
    }
};

} // namespace mireholt
