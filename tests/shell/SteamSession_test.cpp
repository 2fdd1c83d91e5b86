/*
 * Runs the session against a fake store service that records its calls as strings, so the tests
 * compare whole sequences in order. The session and the installed service are static state, so the
 * fixture resets both before and after a test and keeps the integration switched off until a test
 * turns it on. From there a test drives the static methods, steps frames and reads the fake's
 * record.
 */
#include "shell/SteamSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/Debug.h"
#include "support/fakes/FakeStoreService.h"
#include "shell/AppSettings.h"

namespace mireholt {
namespace {

using engine::GameObject;
using Calls = std::vector<std::string>;

class SteamSessionTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        SteamSession::Reset();
        SteamSession::SetEnabledForTests(false);
        store_ = std::make_shared<engine::FakeStoreService>();
        engine::StoreService::Set(store_);
    }
    void TearDown() override {
        // The world goes first, while the fake is still installed, so a session object destroyed
        // here still finds a service.
        engine::World::Get().Reset();
        SteamSession::SetEnabledForTests(false);
        SteamSession::Reset();
        engine::StoreService::Set(nullptr);
        ShellFixture::TearDown();
    }
    // Starts the integration as if the build had it, and forgets the calls of the start.
    void StartEnabled() {
        SteamSession::SetEnabledForTests(true);
        SteamSession::EnsureInstance();
        // A failed ASSERT leaves just this helper; the calling test would run on.
        ASSERT_TRUE(SteamSession::IsInitialized());
        store_->calls.clear();
    }
    std::shared_ptr<engine::FakeStoreService> store_;
};

TEST_F(SteamSessionTest, InThisBuildNothingOfItRuns) {
    ASSERT_FALSE(AppSettings::SteamBuild);
    SteamSession::EnsureInstance();
    EXPECT_EQ(GameObject::Find(SteamSession::SteamSessionObjectName), nullptr);
    EXPECT_FALSE(SteamSession::IsInitialized());
    SteamSession::SetRichPresence("In the editor", "Slot 1");
    GameObject* placed = GameObject::New("Placed");
    // With the integration off, a session placed by hand marks its own object for destruction.
    // That is checked before the step, since the pointer may not outlive it.
    placed->AddComponent<SteamSession>();
    EXPECT_TRUE(engine::Object::IsDestroyPending(placed));
    Step(1);
    EXPECT_TRUE(store_->calls.empty());
}

TEST_F(SteamSessionTest, StartingClearsThePresenceOnce) {
    SteamSession::SetEnabledForTests(true);
    SteamSession::EnsureInstance();
    SteamSession::EnsureInstance();
    // The second EnsureInstance adds nothing: one Init, then the three keys set to empty values.
    EXPECT_EQ(store_->calls, (Calls{"Init", "SetRichPresence status=", "SetRichPresence details=",
                                    "SetRichPresence steam_display="}));
    EXPECT_NE(GameObject::Find(SteamSession::SteamSessionObjectName), nullptr);
    Step(3);
    EXPECT_EQ(store_->runCallbacksCount, 3);
}

TEST_F(SteamSessionTest, TheStatusGoesAsGivenAndDetailsTrimmed) {
    StartEnabled();
    SteamSession::SetRichPresence("Editing  ", "  Slot 1 ");
    EXPECT_EQ(store_->calls, (Calls{"SetRichPresence status=Editing  ", "SetRichPresence details=Slot 1",
                                    "SetRichPresence steam_display=#StatusWithDetails"}));
    store_->calls.clear();
    // Details are compared after trimming, so the tab makes no new pair.
    SteamSession::SetRichPresence("Editing  ", "Slot 1\t");
    EXPECT_TRUE(store_->calls.empty()) << "the same pair publishes nothing";
    // Three blanks trim to nothing, which switches the display key to the one without details.
    SteamSession::SetRichPresence("Editing", "   ");
    EXPECT_EQ(store_->calls, (Calls{"SetRichPresence status=Editing", "SetRichPresence details=",
                                    "SetRichPresence steam_display=#StatusOnly"}));
    store_->calls.clear();
    // The ignored call must not leave "Slot 2" behind: the next one still matches the last
    // published pair, "Editing" without details.
    SteamSession::SetRichPresence("  ", "Slot 2");
    SteamSession::SetRichPresence("Editing", std::nullopt);
    EXPECT_TRUE(store_->calls.empty()) << "a blank status is ignored; no details equals blank details";
}

TEST_F(SteamSessionTest, QuittingClearsTheKeysBeforeTheApiStops) {
    StartEnabled();
    SteamSession::SetRichPresence("Menu", "");
    store_->calls.clear();
    engine::Application::Quit();
    Step(1);
    // The frame that quits still runs the callbacks once before the keys are emptied.
    EXPECT_EQ(store_->calls, (Calls{"RunCallbacks", "SetRichPresence status=", "SetRichPresence details=",
                                    "SetRichPresence steam_display=", "Shutdown"}));
    EXPECT_FALSE(SteamSession::IsInitialized());
}

TEST_F(SteamSessionTest, AFailedStartIsLoggedOnceAndNotRetried) {
    store_->initResult = 5;
    store_->initError = "no client running";
    engine::LogCapture capture;
    SteamSession::SetEnabledForTests(true);
    SteamSession::EnsureInstance();
    // A second, direct attempt must not reach the store either; the record at the end holds a
    // single Init.
    SteamSession::Initialize();
    EXPECT_FALSE(SteamSession::IsInitialized());
    EXPECT_EQ(capture.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(capture.Contains("5"));
    EXPECT_TRUE(capture.Contains("no client running"));
    SteamSession::SetRichPresence("Menu", "x");
    Step(2);
    EXPECT_EQ(store_->calls, Calls{"Init"});
}

} // namespace
} // namespace mireholt
