/*
 * Checks that an object carrying a PersistentObject outlives a single scene load while a plain
 * object from the same scene is destroyed, by looking both up by name afterwards.
 */
#include "shell/PersistentObject.h"

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/SceneManager.h"

namespace mireholt {
namespace {

TEST_F(ShellFixture, APersistentObjectSurvivesASingleSceneLoad) {
    engine::SceneManager::RegisterScene(0, "First", [] {
        engine::GameObject::New("Kept")->AddComponent<PersistentObject>();
        engine::GameObject::New("Dropped");
    });
    engine::SceneManager::RegisterScene(1, "Second", [] {});
    runtime().Boot(0);
    Step(1);
    engine::SceneManager::LoadScene(1);
    Step(2);
    // Without a real scene change, finding "Kept" would prove nothing.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Second");
    EXPECT_NE(engine::GameObject::Find("Kept"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Dropped"), nullptr);
}

} // namespace
} // namespace mireholt
