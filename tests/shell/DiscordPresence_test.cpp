/*
 * Drives the presence component through set-up, publishing, failure and release, and checks what
 * reaches a fake client. A test loads an application id, installs the fake and then calls
 * EnsureInstance, in that order, because the client is created during set-up. SetPresence calls
 * then show up as activities in the shared log, while answers from the service need a further Step
 * before they are seen. The component's static state, the client factory and the deployment
 * settings outlive a single test, so the fixture puts them back around each one.
 */
#include "shell/DiscordPresence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CoreFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/DeploymentSettings.h"
#include "support/fakes/FakePresenceClient.h"

namespace mireholt {
namespace {

using engine::GameObject;
using Calls = std::vector<std::string>;

// The value does not fit in 32 bits, so an id cut short on its way to the client would fail the
// comparisons.
constexpr int64_t kApplicationId = 987654321012;

class DiscordPresenceTest : public engine::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        DiscordPresence::Reset();
        // With no factory set, a test that installs no fake runs as if there were no presence
        // service.
        engine::PresenceClient::SetFactory(nullptr);
    }
    void TearDown() override {
        // The world is reset first, so that components go away while the static presence state and
        // the fake's factory are still in place. The base class is torn down last, after
        // everything built on top of it.
        engine::World::Get().Reset();
        DiscordPresence::Reset();
        engine::PresenceClient::SetFactory(nullptr);
        // Replaces the settings that Configure loaded, so the test's application id does not leak
        // into later tests.
        engine::DeploymentSettings::LoadFromEnvironment();
        CoreFixture::TearDown();
    }
    // The deployment's presence application id.
    void Configure(int64_t id) {
        const std::string path = DataFile("settings.json");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(path) << "{\"presenceApplicationId\": " << id << "}";
        ASSERT_TRUE(engine::DeploymentSettings::Load(path));
    }
    // Configured with a fake client; the start's calls are forgotten.
    void StartWithFake() {
        // The id and the fake must both be in place before EnsureInstance. A failed ASSERT here
        // leaves only this helper, not the test that called it.
        Configure(kApplicationId);
        log_ = engine::FakePresenceClient::Install();
        DiscordPresence::EnsureInstance();
        ASSERT_TRUE(DiscordPresence::IsReady());
        log_->calls.clear();
    }
    // Counts the updates the fake accepted; an update that throws is not among them. It reads
    // log_, so a fake has to be installed first.
    size_t Published() const { return log_->activities.size(); }

    // Shared with the fake, so calls and counts can still be read after the client has been
    // disposed of.
    std::shared_ptr<engine::FakePresenceClient::Log> log_;
};

TEST_F(DiscordPresenceTest, WithoutAnApplicationIdNothingRunsAndOneWarningSaysSo) {
    // An id of 0 means not configured. The start, the set, the clear and the component placed by
    // hand all run into this, yet they share one warning.
    Configure(0);
    log_ = engine::FakePresenceClient::Install();
    engine::LogCapture capture;
    DiscordPresence::EnsureInstance();
    DiscordPresence::SetPresence("In the menu", "Saves");
    DiscordPresence::ClearPresence();
    EXPECT_FALSE(DiscordPresence::IsConfigured());
    EXPECT_EQ(GameObject::Find(DiscordPresence::DiscordPresenceObjectName), nullptr);
    // A component added directly bypasses EnsureInstance, so it has to find out by itself that
    // nothing is configured and mark its own object for destruction.
    GameObject* placed = GameObject::New("Placed");
    placed->AddComponent<DiscordPresence>();
    EXPECT_TRUE(engine::Object::IsDestroyPending(placed)) << "a presence placed in a scene removes itself";
    Step(2);
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(capture.Contains(DiscordPresence::NotConfiguredWarning));
    EXPECT_EQ(log_->clientsCreated, 0);
    EXPECT_FALSE(DiscordPresence::Instance());
}

TEST_F(DiscordPresenceTest, WithoutAPresenceServiceTheSetUpFailsOnceAndIsNotRetried) {
    Configure(kApplicationId);
    engine::LogCapture capture;
    // Initialized means that set-up was attempted, and IsReady that a client can be used. After
    // the failure the first is true and the second false, which stops the next two calls from
    // trying again and warning again. The object itself stays.
    DiscordPresence::EnsureInstance();
    DiscordPresence::Initialize();
    DiscordPresence::SetPresence("In the menu", "Saves");
    Step(2);
    EXPECT_NE(GameObject::Find(DiscordPresence::DiscordPresenceObjectName), nullptr);
    EXPECT_TRUE(DiscordPresence::Initialized());
    EXPECT_FALSE(DiscordPresence::IsReady());
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 1);
    EXPECT_EQ(capture.Count(engine::LogType::Warning, DiscordPresence::SetupWarningPrefix), 1);
    EXPECT_FALSE(DiscordPresence::LastDetails());
}

TEST_F(DiscordPresenceTest, SetUpNamesTheApplicationAndTakesTheStartTime) {
    Configure(kApplicationId);
    log_ = engine::FakePresenceClient::Install();
    // Taken in whole seconds before the start, so the session start cannot be smaller. The upper
    // bound of five seconds leaves room for a slow machine.
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    DiscordPresence::EnsureInstance();
    // The second call must find the existing instance; another client would raise clientsCreated
    // to 2.
    DiscordPresence::EnsureInstance();
    EXPECT_EQ(log_->clientsCreated, 1);
    EXPECT_EQ(log_->calls, Calls{"SetApplicationId"});
    EXPECT_EQ(log_->applicationId, static_cast<uint64_t>(kApplicationId));
    EXPECT_GE(DiscordPresence::SessionStartSeconds(), before);
    EXPECT_LE(DiscordPresence::SessionStartSeconds(), before + 5);
}

TEST_F(DiscordPresenceTest, ATrimmedPairIsPublishedOnceUntilItChanges) {
    StartWithFake();
    // The rows run in order against one instance, each compared with the pair published before it.
    // Row 1 is trimmed to "Editing" and "Slot 1", so row 2 is a repeat. Blank details publish
    // nothing, whatever the state. A blank state counts as no state: row 6 drops "Slot 2" and
    // publishes, after which an empty and a missing state are both repeats.
    const struct {
        const char* details;
        std::optional<const char*> state;
        bool published;
        const char* shownDetails;
        std::optional<std::string> shownState;
    } steps[] = {
        {"  Editing ", " Slot 1\t", true, "Editing", "Slot 1"},
        {"Editing", "Slot 1", false, "", {}},
        {"Editing", "Slot 2", true, "Editing", "Slot 2"},
        {"   ", "Slot 3", false, "", {}},
        {"", std::nullopt, false, "", {}},
        {"Editing", "   ", true, "Editing", std::nullopt},
        {"Editing", "", false, "", {}},
        {"Editing", std::nullopt, false, "", {}},
        {"In the menu", std::nullopt, true, "In the menu", std::nullopt},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string("'") + s.details + "' / '" + s.state.value_or("(none)") + "'");
        const size_t before = Published();
        DiscordPresence::SetPresence(s.details, s.state ? std::optional<std::string_view>(*s.state) : std::nullopt);
        // An ASSERT, because back() below needs at least one activity in the log.
        ASSERT_EQ(Published(), before + (s.published ? 1 : 0));
        // The shown values of an unpublished row are placeholders that are not compared.
        if (!s.published) continue;
        const engine::PresenceActivity& a = log_->activities.back();
        EXPECT_EQ(a.details(), s.shownDetails);
        EXPECT_EQ(a.state(), s.shownState);
        EXPECT_EQ(a.applicationId(), static_cast<uint64_t>(kApplicationId));
        EXPECT_EQ(a.type(), 0);
        EXPECT_EQ(a.statusDisplayType(), 2);
        EXPECT_EQ(a.supportedPlatforms(), 1);
        ASSERT_TRUE(a.timestamps());
        EXPECT_EQ(a.timestamps()->start(), DiscordPresence::SessionStartSeconds()) << "counts from the program's start";
    }
}

TEST_F(DiscordPresenceTest, AFailedUpdateIsLoggedWithItsCodesAndCountsAsPublished) {
    StartWithFake();
    // The fake will answer updates with this failure. The answer is delivered by the next Step, so
    // the warning cannot appear during SetPresence itself.
    log_->updateResult = engine::PresenceClientResult(3, 4004, "rate limited");
    engine::LogCapture capture;
    DiscordPresence::SetPresence("Editing", "Slot 1");
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 0) << "the answer comes in a later frame";
    Step(1);
    ASSERT_EQ(capture.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(capture.Contains("3"));
    EXPECT_TRUE(capture.Contains("4004"));
    EXPECT_TRUE(capture.Contains("rate limited"));
    // The failed pair is remembered as published, so repeating it sends nothing and the count
    // stays at 1.
    DiscordPresence::SetPresence("Editing", "Slot 1");
    EXPECT_EQ(Published(), 1u);

    // A default result stands for success; the changed state makes sure that an update is really
    // sent.
    log_->updateResult = engine::PresenceClientResult();
    DiscordPresence::SetPresence("Editing", "Slot 2");
    Step(1);
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 1) << "success logs nothing";
}

TEST_F(DiscordPresenceTest, AnUpdateThatThrowsIsTriedAgainByTheSameCall) {
    StartWithFake();
    log_->throwOnUpdate = true;
    engine::LogCapture capture;
    DiscordPresence::SetPresence("Editing", "Slot 1");
    EXPECT_EQ(capture.Count(engine::LogType::Warning, DiscordPresence::PresenceWarningPrefix), 1);
    // Unlike a failure reported later, an exception leaves the pair unrecorded. That is why the
    // identical call below gets through and becomes the first published activity.
    EXPECT_FALSE(DiscordPresence::LastDetails());
    log_->throwOnUpdate = false;
    DiscordPresence::SetPresence("Editing", "Slot 1");
    EXPECT_EQ(Published(), 1u);
    EXPECT_EQ(DiscordPresence::LastDetails(), "Editing");
}

TEST_F(DiscordPresenceTest, ASecondPresenceInASceneRemovesItsOwnObject) {
    StartWithFake();
    GameObject* second = GameObject::New("SecondPresence");
    second->AddComponent<DiscordPresence>();
    // The newcomer gives way as soon as it is added; the Step then carries out the destruction,
    // which must not release the first one's client.
    EXPECT_TRUE(engine::Object::IsDestroyPending(second));
    Step(1);
    EXPECT_TRUE(DiscordPresence::IsReady()) << "the first one is untouched";
    EXPECT_EQ(log_->clientsCreated, 1);
}

TEST_F(DiscordPresenceTest, QuittingClearsAndReleasesTheClient) {
    StartWithFake();
    DiscordPresence::SetPresence("Editing", "Slot 1");
    // Drops the update from the log, so the comparison below covers just what quitting does: clear
    // the presence first, then dispose of the client.
    log_->calls.clear();
    engine::Application::Quit();
    Step(1);
    EXPECT_EQ(log_->calls, (Calls{"ClearRichPresence", "Dispose"}));
    EXPECT_EQ(log_->clientsAlive, 0);
    EXPECT_FALSE(DiscordPresence::Initialized());
    EXPECT_FALSE(DiscordPresence::IsReady());
    EXPECT_FALSE(DiscordPresence::LastDetails());
}

TEST_F(DiscordPresenceTest, AClearThatThrowsIsLoggedAndThePairForgotten) {
    StartWithFake();
    DiscordPresence::SetPresence("Editing", "Slot 1");
    // Even though the clear throws, the stored pair is dropped. The same pair therefore counts as
    // new and takes the number of published activities from 1 to 2.
    log_->throwOnClear = true;
    engine::LogCapture capture;
    DiscordPresence::ClearPresence();
    EXPECT_EQ(capture.Count(engine::LogType::Warning, DiscordPresence::ClearWarningPrefix), 1);
    DiscordPresence::SetPresence("Editing", "Slot 1");
    EXPECT_EQ(Published(), 2u) << "after a clear the same pair publishes again";
}

} // namespace
} // namespace mireholt
