/*
 * Checks the platform services twice: first as the program finds them by default, where they are
 * absent or refuse, then with fakes installed through each service's own Set, SetFactory or
 * Register call. Asynchronous calls return a task at once, and their results arrive only when Step
 * moves to a later frame, so most tests start a call, step, and then look. Game services must be
 * initialised before sign-in or a remote fetch can succeed. The shared fixture puts the defaults
 * back around each test, so a fake does not reach the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/platform/AuthenticationService.h"
#include "engine/platform/EndUserConsent.h"
#include "support/fakes/FakeGameServices.h"
#include "support/fakes/FakePresenceClient.h"
#include "support/fakes/FakeStoreService.h"
#include "support/fakes/FakeUsageEventService.h"
#include "support/fakes/FakeWindowQueries.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlatformUnavailableError.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/platform/RemoteConfigUtilities.h"

namespace engine {
namespace {

// The usage service is found purely by these texts: the type, the member that gives the instance,
// and the method that takes the event.
const char* kUsageType = "Usage.EventService";
const char* kUsageInstance = "get_Instance";
const char* kUsageRecord = "RecordEvent";

// ---------------------------------------------------------------- what the program finds here

using AbsentServices = PlatformFixture;

TEST_F(AbsentServices, PresenceClientCannotBeCreated) {
    EXPECT_THROW(PresenceClient::Create(), PlatformUnavailableError);
}

TEST_F(AbsentServices, StoreIsPresentButNeverStarts) {
    StoreService& store = StoreService::Get();
    std::string error;
    // Init reports failure by a non-zero code and a text, not by throwing. The calls after it show
    // that a store that never started can still be used: each one answers false or simply returns.
    EXPECT_NE(store.Init(error), 0);
    EXPECT_FALSE(error.empty());
    store.RunCallbacks();
    EXPECT_FALSE(store.SetRichPresence("status", "In the menu"));
    EXPECT_FALSE(store.IsCloudEnabledForApp());
    EXPECT_FALSE(store.IsCloudEnabledForAccount());
    EXPECT_FALSE(store.BeginFileWriteBatch());
    EXPECT_FALSE(store.EndFileWriteBatch());
    store.Shutdown();
}

// The usage-event relay's road: initialise, grant consent, look the service up by name.
TEST_F(AbsentServices, GameServicesInitialiseButTheUsageServiceIsNotFound) {
    // The state changes to Initializing inside the call, but the task and the Initialized state
    // wait for the next Step. Code that checks the task right after the call must expect it to be
    // unfinished.
    auto init = GameServices::InitializeAsync();
    EXPECT_FALSE(init->isDone()) << "results arrive in a later frame";
    EXPECT_EQ(GameServices::state(), ServicesInitializationState::Initializing);
    Step();
    ASSERT_TRUE(init->isDone());
    EXPECT_TRUE(init->isCompletedSuccessfully());
    EXPECT_EQ(GameServices::state(), ServicesInitializationState::Initialized);

    // The ads intent comes first and the analytics intent second. Different values are used so
    // that swapping the two would be noticed.
    EndUserConsent::SetConsentState({ConsentStatus::NotDetermined, ConsentStatus::Granted});
    EXPECT_EQ(EndUserConsent::GetConsentState().AnalyticsIntent, ConsentStatus::Granted);
    EXPECT_EQ(EndUserConsent::GetConsentState().AdsIntent, ConsentStatus::NotDetermined);

    EXPECT_FALSE(ServiceDirectory::HasType(kUsageType));
    // An unknown type gives null instead of an exception, so callers have to check before using
    // the instance.
    EXPECT_EQ(ServiceDirectory::GetInstance(kUsageType, kUsageInstance), nullptr);
}

// The update notice's road stops at the connectivity probe; the later steps, asked anyway, give
// no remote version.
TEST_F(AbsentServices, NoConnectionSoNoRemoteVersion) {
    EXPECT_FALSE(RemoteConfigUtilities::CheckForInternetConnection());

    GameServices::InitializeAsync();
    // This step completes the initialisation. Without it the sign-in would fail for being too
    // early and not for the missing connection.
    Step();
    auto signIn = AuthenticationService::Instance().SignInAnonymouslyAsync();
    std::vector<ConfigOrigin> origins;
    RemoteConfigService::Instance().FetchCompleted.AddListener(
        [&](const ConfigResponse& r) { origins.push_back(r.requestOrigin); });
    struct UserAttributes {};
    struct AppAttributes {};
    auto fetch = RemoteConfigService::Instance().FetchConfigsAsync(UserAttributes{}, AppAttributes{});
    // One step delivers both the sign-in and the fetch, which were started in the same frame.
    Step();
    EXPECT_TRUE(signIn->isFaulted());
    EXPECT_FALSE(signIn->error().empty());
    EXPECT_FALSE(AuthenticationService::Instance().isSignedIn());
    // The fetch succeeds although nothing was fetched. Only the origin, Default instead of Remote,
    // tells a listener that no remote values came in.
    EXPECT_TRUE(fetch->isCompletedSuccessfully());
    EXPECT_EQ(origins, std::vector<ConfigOrigin>{ConfigOrigin::Default});
    // The second argument is the fallback, returned because the configuration has no such key.
    EXPECT_EQ(RemoteConfigService::Instance().appConfig().GetString("latestVersion", "1.0.0"), "1.0.0");
}

TEST_F(AbsentServices, NoWindowIsKnownSoNothingIsMaximised) {
    WindowQueries& window = WindowQueries::Get();
    WindowQueries::Handle active = window.GetActiveWindow();
    // Having no window is an ordinary answer, and the handle for it may be passed on: the other
    // queries then return false.
    EXPECT_EQ(active, WindowQueries::kNoWindow);
    EXPECT_FALSE(window.IsZoomed(active));
    EXPECT_FALSE(window.ShowWindow(active, WindowQueries::SW_MAXIMIZE));
}

TEST_F(AbsentServices, JavaBridgeRefusesEveryCall) {
    EXPECT_FALSE(JavaBridge::isAvailable());
    // Every call throws whatever handle or arguments it gets, so callers have to ask isAvailable
    // first or catch the error.
    EXPECT_THROW(JavaBridge::BindClass("com.example.Player"), PlatformUnavailableError);
    EXPECT_THROW(JavaBridge::GetStaticObject(1, "currentActivity"), PlatformUnavailableError);
    EXPECT_THROW(JavaBridge::CallString(1, "getPath"), PlatformUnavailableError);
    std::vector<JavaBridge::Argument> args{JavaBridge::Ref{1}, std::vector<std::string>{"/tmp/x.png"}};
    EXPECT_THROW(JavaBridge::CallVoid(1, "scanFile", args), PlatformUnavailableError);
}

// ---------------------------------------------------------------- the fakes

using ServiceFakes = PlatformFixture;

TEST_F(ServiceFakes, PresenceCallbacksArriveInALaterFrame) {
    // The log is separate from the client and outlives it, so calls can still be checked after the
    // client is gone.
    auto log = FakePresenceClient::Install();
    log->updateResult = PresenceClientResult(3, 17, "not connected");
    {
        // The client lives only in this block. Its destruction is what adds "Dispose" to the log
        // and brings the count of living clients back to 0.
        auto client = PresenceClient::Create();
        client->SetApplicationId(42);
        EXPECT_TRUE(client->RegisterLaunchSteamApplication(42, 7));
        PresenceActivity activity;
        activity.SetDetails("Editing");
        std::vector<PresenceClientResult> results;
        client->UpdateRichPresence(activity, [&](const PresenceClientResult& r) { results.push_back(r); });
        // The callback must not run inside the call itself; the fake's prepared result is
        // delivered by the next step.
        EXPECT_TRUE(results.empty());
        Step();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].Successful());
        EXPECT_EQ(results[0].ErrorCode(), 17);
        EXPECT_EQ(results[0].Error(), "not connected");
        ASSERT_EQ(log->activities.size(), 1u);
        EXPECT_EQ(log->activities[0].details(), "Editing");
        // A field that was never set stays absent, which is different from being sent as an empty
        // text.
        EXPECT_FALSE(log->activities[0].state().has_value());
        client->ClearRichPresence();
    }
    EXPECT_EQ(log->calls, (std::vector<std::string>{"SetApplicationId", "RegisterLaunchSteamApplication",
                                                    "UpdateRichPresence", "ClearRichPresence", "Dispose"}));
    EXPECT_EQ(log->clientsAlive, 0);
    EXPECT_EQ(log->launchSteamApplicationId, 7u);

    // Creation fails in the same way with a factory that refuses and with no factory at all, so
    // callers need to handle only one kind of error.
    log->failCreate = true;
    EXPECT_THROW(PresenceClient::Create(), PlatformUnavailableError);
    PresenceClient::SetFactory({});
    EXPECT_THROW(PresenceClient::Create(), PlatformUnavailableError);
}

TEST_F(ServiceFakes, StoreRecordsCallsInOrderAndOnlyActsWhileRunning) {
    auto store = std::make_shared<FakeStoreService>();
    StoreService::Set(store);
    // Refused before Init, but still recorded: the list below starts with this call, while the
    // stored presence only ever gets the later "Menu".
    EXPECT_FALSE(StoreService::Get().SetRichPresence("status", "early"));
    std::string error;
    EXPECT_EQ(StoreService::Get().Init(error), 0);
    EXPECT_TRUE(StoreService::Get().SetRichPresence("status", "Menu"));
    EXPECT_TRUE(StoreService::Get().BeginFileWriteBatch());
    EXPECT_TRUE(StoreService::Get().EndFileWriteBatch());
    // The batch was already closed by the line above, so a second end without a new begin is
    // refused.
    EXPECT_FALSE(StoreService::Get().EndFileWriteBatch());
    StoreService::Get().Shutdown();
    EXPECT_EQ(store->calls,
              (std::vector<std::string>{"SetRichPresence status=early", "Init", "SetRichPresence status=Menu",
                                        "BeginFileWriteBatch", "EndFileWriteBatch", "EndFileWriteBatch", "Shutdown"}));
    EXPECT_EQ(store->richPresence.at("status"), "Menu");
    EXPECT_FALSE(store->running());

    store->initResult = 2;
    store->initError = "no client";
    EXPECT_EQ(StoreService::Get().Init(error), 2);
    EXPECT_EQ(error, "no client");
    // Null brings back the default store, which fails to start as before. The fake stays alive
    // through the test's own pointer and can still be examined.
    StoreService::Set(nullptr);
    EXPECT_NE(StoreService::Get().Init(error), 0);
    EXPECT_EQ(store->calls.back(), "Init") << "the default is back";
}

TEST_F(ServiceFakes, FailedInitialisationCanBeRetried) {
    auto fake = std::make_shared<FakeGameServices>();
    fake->initializeError = "service layer down";
    GameServicesPlatform::Set(fake);

    auto first = GameServices::InitializeAsync();
    std::string seen;
    // The continuation is added before the step that completes the task, and it runs even though
    // the task failed.
    first->ContinueWith([&](const ServiceTask& t) { seen = t.error(); });
    Step();
    EXPECT_TRUE(first->isFaulted());
    EXPECT_EQ(seen, "service layer down");
    // A failure returns the state to Uninitialized, not to a state of its own. That is what lets
    // the next call try again.
    EXPECT_EQ(GameServices::state(), ServicesInitializationState::Uninitialized);

    fake->initializeError.clear();
    auto second = GameServices::InitializeAsync();
    Step();
    EXPECT_TRUE(second->isCompletedSuccessfully());
    EXPECT_EQ(fake->initializeCalls, 2);
    // This call still gives a task that completes after a step, but the platform is not asked
    // again, so the count stays at 2.
    auto third = GameServices::InitializeAsync();
    Step();
    EXPECT_TRUE(third->isCompletedSuccessfully());
    EXPECT_EQ(fake->initializeCalls, 2) << "an initialised service is not started again";
}

TEST_F(ServiceFakes, HeldCallsFinishOnlyWhenReleasedAndNeverInTheSameFrame) {
    auto fake = std::make_shared<FakeGameServices>();
    // While hold is set the fake keeps the completion to itself, so the three frames below pass
    // without a result.
    fake->hold = true;
    GameServicesPlatform::Set(fake);
    auto init = GameServices::InitializeAsync();
    Step(3);
    EXPECT_FALSE(init->isDone());
    EXPECT_EQ(fake->heldCount(), 1u);
    // Releasing only sends the completion on its way. As with any other result it takes one more
    // step to arrive, so callers never see a task finish in the middle of their own frame.
    fake->ReleaseHeld();
    EXPECT_FALSE(init->isDone());
    Step();
    EXPECT_TRUE(init->isCompletedSuccessfully());
}

TEST_F(ServiceFakes, RemoteFetchFillsTheConfigurationBeforeTheEventFires) {
    auto fake = std::make_shared<FakeGameServices>();
    fake->fetchResponse = {ConfigOrigin::Remote, {{"latestVersion", "2.0.0"}}};
    GameServicesPlatform::Set(fake);
    EXPECT_TRUE(RemoteConfigUtilities::CheckForInternetConnection());
    GameServices::InitializeAsync();
    // Initialising, signing in and fetching each get their own step, because each one needs the
    // one before it to be finished.
    Step();
    auto signIn = AuthenticationService::Instance().SignInAnonymouslyAsync();
    Step();
    EXPECT_TRUE(AuthenticationService::Instance().isSignedIn());

    std::string seenInHandler;
    ConfigOrigin origin = ConfigOrigin::Default;
    // The handler reads the configuration itself instead of the response. It would see "none" if
    // the event fired before the new values were stored.
    auto id = RemoteConfigService::Instance().FetchCompleted.AddListener([&](const ConfigResponse& r) {
        origin = r.requestOrigin;
        seenInHandler = RemoteConfigService::Instance().appConfig().GetString("latestVersion", "none");
    });
    auto fetch = RemoteConfigService::Instance().FetchConfigs();
    Step();
    EXPECT_TRUE(fetch->isCompletedSuccessfully());
    EXPECT_EQ(origin, ConfigOrigin::Remote);
    EXPECT_EQ(seenInHandler, "2.0.0");

    // The handler captures local variables by reference. Once removed it no longer runs, so the
    // cleared text must stay empty through the next fetch.
    RemoteConfigService::Instance().FetchCompleted.RemoveListener(id);
    seenInHandler.clear();
    // The error takes precedence over the response that is still set in the fake, and it reaches
    // the caller as a faulted task.
    fake->fetchError = "fetch failed";
    auto failed = RemoteConfigService::Instance().FetchConfigs();
    Step();
    EXPECT_TRUE(failed->isFaulted());
    EXPECT_EQ(seenInHandler, "");
}

TEST_F(ServiceFakes, ServicesNeedInitialisingFirst) {
    // The fake is able to answer both calls, so the missing initialisation is the only reason for
    // them to fail. The failure arrives through the tasks; the calls themselves do not throw.
    GameServicesPlatform::Set(std::make_shared<FakeGameServices>());
    auto signIn = AuthenticationService::Instance().SignInAnonymouslyAsync();
    auto fetch = RemoteConfigService::Instance().FetchConfigs();
    Step();
    EXPECT_TRUE(signIn->isFaulted());
    EXPECT_TRUE(fetch->isFaulted());
}

TEST_F(ServiceFakes, ResetDropsCompletionsStillOnTheirWay) {
    auto fake = std::make_shared<FakeGameServices>();
    GameServicesPlatform::Set(fake);
    GameServices::InitializeAsync();
    // Reset comes between the start and the step that would deliver the result. If the old
    // completion still arrived, it would set the state to Initialized after the reset.
    GameServices::Reset();
    Step();
    EXPECT_EQ(GameServices::state(), ServicesInitializationState::Uninitialized);
}

TEST_F(ServiceFakes, UsageServiceFoundByNameRecordsOrThrows) {
    auto service = FakeUsageEventService::Register(kUsageType, kUsageInstance, kUsageRecord);
    // Events listed here make the method throw, and they are not added to the recorded ones.
    service->failOn = {"Broken"};
    EXPECT_EQ(ServiceDirectory::GetInstance(kUsageType, "Instance"), nullptr) << "another member name";
    auto instance = ServiceDirectory::GetInstance(kUsageType, kUsageInstance);
    ASSERT_NE(instance, nullptr);
    // An unknown method gives an empty callable. It has to be tested before use, since calling an
    // empty std::function throws.
    EXPECT_FALSE(instance->FindTextMethod("Record"));
    auto record = instance->FindTextMethod(kUsageRecord);
    ASSERT_TRUE(record);
    record("MenuOpened");
    EXPECT_THROW(record("Broken"), std::runtime_error);
    EXPECT_EQ(service->events, std::vector<std::string>{"MenuOpened"});
    // After this the type is as unknown as at the start, and a lookup gives null again.
    ServiceDirectory::Unregister(kUsageType);
    EXPECT_EQ(ServiceDirectory::GetInstance(kUsageType, kUsageInstance), nullptr);
}

TEST_F(ServiceFakes, WindowMaximisesThroughShowWindow) {
    auto window = std::make_shared<FakeWindowQueries>();
    WindowQueries::Set(window);
    WindowQueries::Handle h = WindowQueries::Get().GetActiveWindow();
    EXPECT_NE(h, WindowQueries::kNoWindow);
    EXPECT_FALSE(WindowQueries::Get().IsZoomed(h));
    EXPECT_TRUE(WindowQueries::Get().ShowWindow(h, WindowQueries::SW_MAXIMIZE));
    EXPECT_TRUE(WindowQueries::Get().IsZoomed(h));
    // Switching this off makes the fake answer like the default, with no active window.
    window->active = false;
    EXPECT_EQ(WindowQueries::Get().GetActiveWindow(), WindowQueries::kNoWindow);
}

} // namespace
} // namespace engine
