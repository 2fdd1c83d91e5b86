/*
 * Checks that the relay queues events tracked before its initialisation has finished and passes
 * them on in order once it has. Two fakes stand in for the outside world: one plays the platform's
 * initialisation and can hold it back or fail it, the other records the event names it is given.
 * The relay, the platform slot and the service directory are static state, so the fixture clears
 * them around each test. Initialisation completes over frames, so tests call Step before looking
 * at its outcome.
 */
#include "shell/AnalyticsRelay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/Debug.h"
#include "engine/platform/EndUserConsent.h"
#include "support/fakes/FakeGameServices.h"
#include "support/fakes/FakeUsageEventService.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/ServiceDirectory.h"

namespace mireholt {
namespace {

using engine::LogCapture;
using engine::LogType;
using Events = std::vector<std::string>;

class AnalyticsRelayTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetServices();
        // Installed only after ResetServices, which sets the platform to null and would throw the
        // fake away again.
        services_ = std::make_shared<engine::FakeGameServices>();
        engine::GameServicesPlatform::Set(services_);
    }
    void TearDown() override {
        ResetServices();
        ShellFixture::TearDown();
    }
    static void ResetServices() {
        AnalyticsRelay::Reset();
        engine::GameServices::Reset();
        engine::GameServicesPlatform::Set(nullptr);
        engine::ServiceDirectory::Clear();
    }
    // Registers the fake under the type, member and method names the relay itself publishes, so
    // its lookup finds it. A test that doesn't call this runs with no usage service at all.
    std::shared_ptr<engine::FakeUsageEventService> RegisterService() {
        return engine::FakeUsageEventService::Register(std::string(AnalyticsRelay::UsageServiceTypeName),
                                                       std::string(AnalyticsRelay::UsageServiceInstanceMember),
                                                       std::string(AnalyticsRelay::UsageServiceRecordMethod));
    }
    std::shared_ptr<engine::FakeGameServices> services_;
};

// The service is registered here, so an empty queue can't be put down to its absence. Names of
// spaces, tabs or newlines count as blank too.
TEST_F(AnalyticsRelayTest, ABlankNameNeitherQueuesNorStartsAnything) {
    RegisterService();
    for (const char* name : {"", " ", "\t\n"}) AnalyticsRelay::TrackEvent(name);
    EXPECT_EQ(AnalyticsRelay::PendingCount(), 0u);
    EXPECT_FALSE(AnalyticsRelay::Initializing());
    EXPECT_EQ(services_->initializeCalls, 0);
}

TEST_F(AnalyticsRelayTest, EventsBeforeTheInitialisationGoOutInOrderRightAfterIt) {
    auto service = RegisterService();
    // Holding the initialisation keeps it running until ReleaseHeld, so the four events tracked
    // meanwhile have to wait in the queue.
    services_->hold = true;
    AnalyticsRelay::TrackEvent("menu_open");
    AnalyticsRelay::TrackEvent("link_feed");
    AnalyticsRelay::TrackEvent("link_guide");
    EXPECT_TRUE(AnalyticsRelay::Initializing());
    AnalyticsRelay::Initialize();
    AnalyticsRelay::TrackEvent("tab_saves");
    EXPECT_EQ(services_->initializeCalls, 1) << "no second initialisation while one runs";
    EXPECT_TRUE(service->events.empty());
    services_->ReleaseHeld();
    Step(2);
    ASSERT_TRUE(AnalyticsRelay::Initialized());
    // Initialising grants consent for analytics alone; the ads intent stays undetermined.
    EXPECT_EQ(engine::EndUserConsent::GetConsentState().AnalyticsIntent, engine::ConsentStatus::Granted);
    EXPECT_EQ(engine::EndUserConsent::GetConsentState().AdsIntent, engine::ConsentStatus::NotDetermined);
    // Tracked after the queue has drained, this one reaches the service without another Step.
    AnalyticsRelay::TrackEvent("editor_open");
    EXPECT_EQ(service->events, (Events{"menu_open", "link_feed", "link_guide", "tab_saves", "editor_open"}));
    EXPECT_EQ(AnalyticsRelay::PendingCount(), 0u);
}

TEST_F(AnalyticsRelayTest, WithoutTheServiceTenEventsGiveOneWarningAndNoQueue) {
    LogCapture capture;
    for (int i = 0; i < 10; ++i) AnalyticsRelay::TrackEvent("event_" + std::to_string(i));
    AnalyticsRelay::Initialize();
    Step(2);
    // Ten events before the initialisation and ten after it still add up to a single warning.
    for (int i = 0; i < 10; ++i) AnalyticsRelay::TrackEvent("late_" + std::to_string(i));
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    EXPECT_TRUE(capture.Contains(AnalyticsRelay::UnavailableWarning));
    EXPECT_EQ(AnalyticsRelay::PendingCount(), 0u);
}

TEST_F(AnalyticsRelayTest, AFailedInitialisationKeepsTheQueueAndTheNextEventTriesAgain) {
    auto service = RegisterService();
    services_->initializeError = "no connection";
    LogCapture capture;
    // The two events share one attempt: its failure gives one warning, and both names stay queued.
    AnalyticsRelay::TrackEvent("a");
    AnalyticsRelay::TrackEvent("b");
    Step(2);
    EXPECT_FALSE(AnalyticsRelay::Initialized());
    EXPECT_FALSE(AnalyticsRelay::Initializing());
    EXPECT_EQ(AnalyticsRelay::PendingCount(), 2u);
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    EXPECT_TRUE(capture.Contains("no connection"));

    services_->initializeError.clear();
    // This event starts the second attempt, and the older "a" and "b" still go out ahead of it.
    AnalyticsRelay::TrackEvent("c");
    Step(2);
    EXPECT_EQ(services_->initializeCalls, 2);
    EXPECT_TRUE(AnalyticsRelay::Initialized());
    EXPECT_EQ(service->events, (Events{"a", "b", "c"}));
}

TEST_F(AnalyticsRelayTest, AnEventTheServiceRefusesIsDroppedWithAWarningNamingIt) {
    auto service = RegisterService();
    service->failOn = {"bad"};
    AnalyticsRelay::Initialize();
    Step(2);
    // Capturing starts once initialisation is over, so the one warning counted comes from the
    // refused event.
    LogCapture capture;
    AnalyticsRelay::TrackEvent("bad");
    AnalyticsRelay::TrackEvent("good");
    EXPECT_EQ(service->events, Events{"good"});
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    EXPECT_TRUE(capture.Contains("'bad'"));
}

TEST_F(AnalyticsRelayTest, AServiceWithoutTheRecordMethodCountsAsAbsent) {
    // Type and instance member match what the relay looks for; only the method name differs.
    engine::FakeUsageEventService::Register(std::string(AnalyticsRelay::UsageServiceTypeName),
                                            std::string(AnalyticsRelay::UsageServiceInstanceMember), "Other");
    AnalyticsRelay::Initialize();
    Step(2);
    LogCapture capture;
    AnalyticsRelay::TrackEvent("a");
    AnalyticsRelay::TrackEvent("b");
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
}

} // namespace
} // namespace mireholt
