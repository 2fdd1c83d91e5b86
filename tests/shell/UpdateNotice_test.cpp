// The update notice on a fake game-services platform.
#include "shell/UpdateNotice.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/CoreFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "support/fakes/FakeGameServices.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/ui/RectTransform.h"

namespace mireholt {
namespace {

using engine::ConfigOrigin;
using engine::RuntimePlatform;
using Configs = std::map<std::string, std::string>;

// Taken from the running program, so the cases hold whatever version is built.
const std::string kRunning = engine::Application::version();
const std::string kGeneral(UpdateNotice::LatestVersionKey);
const std::string kDesktop(UpdateNotice::LatestDesktopVersionKey);

// NoticeVersion answers with the version to announce; getting the running version back means there
// is nothing to announce.
TEST(UpdateNoticeDecision, NamesTheVersionOfAResultFromTheServer) {
    // The platform picks a single key and there is no falling back to the other: on Windows a
    // general key of "3.0" alone still gives the running version. A result that is not from the
    // server gives the running version whatever it holds. Values are taken as they are, so one
    // extra blank or letter already makes another version.
    const struct {
        const char* name;
        ConfigOrigin origin;
        RuntimePlatform platform;
        Configs configs;
        std::string expected;
    } cases[] = {
        {"desktop: the desktop key wins", ConfigOrigin::Remote, RuntimePlatform::LinuxPlayer,
         {{kGeneral, "3.0"}, {kDesktop, "2.0"}}, "2.0"},
        {"desktop without its key: the running version", ConfigOrigin::Remote, RuntimePlatform::WindowsPlayer,
         {{kGeneral, "3.0"}}, kRunning},
        {"Android reads only the general key", ConfigOrigin::Remote, RuntimePlatform::Android,
         {{kGeneral, "3.0"}, {kDesktop, "2.0"}}, "3.0"},
        {"iPhone without the general key", ConfigOrigin::Remote, RuntimePlatform::IPhonePlayer, {{kDesktop, "2.0"}},
         kRunning},
        {"from the cache: never", ConfigOrigin::Cached, RuntimePlatform::LinuxPlayer, {{kDesktop, "2.0"}}, kRunning},
        {"the defaults: never", ConfigOrigin::Default, RuntimePlatform::Android, {{kGeneral, "2.0"}}, kRunning},
        {"blanks count", ConfigOrigin::Remote, RuntimePlatform::LinuxPlayer, {{kDesktop, kRunning + " "}},
         kRunning + " "},
        {"letter case counts", ConfigOrigin::Remote, RuntimePlatform::LinuxPlayer, {{kDesktop, "V" + kRunning}},
         "V" + kRunning},
        {"an empty value is a version", ConfigOrigin::Remote, RuntimePlatform::LinuxPlayer, {{kDesktop, ""}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateNotice::NoticeVersion(c.origin, engine::RuntimeConfig(c.configs), c.platform, kRunning),
                  c.expected);
    }
}

TEST(UpdateNoticeDecision, EscapingLeavesNoMarkupOpen) {
    EXPECT_EQ(UpdateNotice::EscapeRichText("1.2.3"), "1.2.3");
    // The text brings its own closing noparse tag, which would end a single wrapping around the
    // whole, and finishes with a lone opening bracket.
    const std::string hostile = "<color=red>9</color><noparse></noparse><";
    const std::string escaped = UpdateNotice::EscapeRichText(hostile);
    // Every '<' left is one of the escape's own tags, and undoing the escape gives the text back.
    const std::string open = "<noparse><</noparse>";
    std::string undone;
    for (size_t i = 0; i < escaped.size();) {
        if (escaped[i] == '<') {
            // The whole token is matched and skipped in one go, so the bracket inside it is not
            // judged by itself: one found at 0 moves the position on to 20. Near the end of the
            // text compare works on the shorter rest and reports a difference instead of reading
            // past it.
            ASSERT_EQ(escaped.compare(i, open.size(), open), 0) << "at " << i << " of " << escaped;
            undone += '<';
            i += open.size();
        } else {
            undone += escaped[i++];
        }
    }
    EXPECT_EQ(undone, hostile);
}

class UpdateNoticeTest : public engine::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        engine::GameServices::Reset();
        engine::GameServicesPlatform::Set(services_);
        // The usual reply: a version other than the running one, under the desktop key.
        services_->fetchResponse = {ConfigOrigin::Remote, {{kDesktop, "9.9.9"}}};
        // A sixteenth of a second is exact in binary, so summed frame times carry no rounding
        // error.
        SetFrameDelta(1.0 / 16.0);
    }
    void TearDown() override {
        // The notice is destroyed before the services it listens to are reset and the fake is
        // taken out.
        engine::World::Get().Reset();
        engine::GameServices::Reset();
        engine::GameServicesPlatform::Set(nullptr);
        CoreFixture::TearDown();
    }
    // The menu's notice: a hidden panel with its text, and the component.
    UpdateNotice* AddNotice(float delay = 0.0f, bool withPanel = true, bool withText = true) {
        if (withPanel) {
            panel_ = engine::GameObject::NewWith<engine::RectTransform>("UpdatePanel");
            // Hidden at first, so Shown() can turn true only when something activates the panel.
            panel_->SetActive(false);
            if (withText) {
                engine::GameObject* label = engine::GameObject::NewWith<engine::RectTransform>("UpdateText");
                label->transform()->SetParent(panel_->transform(), false);
                text_ = label->AddComponent<engine::TMP_Text>();
            }
        }
        engine::GameObject* host = engine::GameObject::New("UpdateNotice");
        // The component is added to an inactive host, so its delay, panel and text are set before
        // activation starts it.
        host->SetActive(false);
        UpdateNotice* notice = host->AddComponent<UpdateNotice>();
        notice->StartDelay = delay;
        // Both pointers are still null if no panel or text was made, which is how a test leaves
        // them out.
        notice->NoticePanel = panel_;
        notice->NoticeText = text_;
        host->SetActive(true);
        return notice;
    }
    bool Shown() const { return panel_ && panel_->activeSelf(); }
    std::string Notice(const std::string& version) const {
        return std::string(UpdateNotice::NoticePrefix) + version + std::string(UpdateNotice::NoticeSuffix);
    }

    std::shared_ptr<engine::FakeGameServices> services_ = std::make_shared<engine::FakeGameServices>();
    engine::GameObject* panel_ = nullptr;
    engine::TMP_Text* text_ = nullptr;
};

TEST_F(UpdateNoticeTest, ANewerVersionOnTheServerShowsTheNotice) {
    UpdateNotice* notice = AddNotice();
    Step(1);
    EXPECT_EQ(services_->probeCalls, 1) << "a delay of 0 starts in the first frame";
    // The start goes through several steps, each waiting for its answer, so it gets some frames to
    // finish; each service must have been called once by then.
    Step(8);
    EXPECT_EQ(services_->initializeCalls, 1);
    EXPECT_EQ(services_->signInCalls, 1);
    EXPECT_EQ(services_->fetchCalls, 1);
    EXPECT_TRUE(notice->subscribed());
    ASSERT_TRUE(Shown());
    EXPECT_EQ(text_->text(), Notice("9.9.9"));
}

TEST_F(UpdateNoticeTest, TheStartWaitsItsDelayInRealTime) {
    // With the time scale at 0 scaled time stands still, so a delay counted in it would never end.
    engine::Time::SetTimeScale(0.0f);
    AddNotice(1.5f);
    Step(23);
    EXPECT_EQ(services_->probeCalls, 0) << "1.4375 s";
    // Two more frames make 25 of them, or 1.5625 s, just past the delay.
    Step(2);
    EXPECT_EQ(services_->probeCalls, 1);
    // The scale is global and is put back for whatever runs next.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(UpdateNoticeTest, TheServicesFailuresAsTheyHappen) {
    // The rows follow the order of the start: connection, services, sign-in, fetch. A failure ends
    // it there, except at sign-in, which costs a warning but still lets the fetch run and the
    // notice appear.
    const struct {
        const char* name;
        bool connection;
        std::string initializeError, signInError, fetchError;
        int fetches;
        std::string_view warning;
        bool shown;
    } cases[] = {
        {"no connection: nothing at all", false, "", "", "", 0, "", false},
        {"the services do not start", true, "no project", "", "", 0, UpdateNotice::StartupWarningPrefix, false},
        {"sign-in fails: the fetch goes on", true, "", "offline", "", 1, UpdateNotice::SignInWarningPrefix, true},
        {"the fetch fails", true, "", "", "timed out", 1, UpdateNotice::StartupWarningPrefix, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Get().Reset();
        engine::GameServices::Reset();
        *services_ = engine::FakeGameServices();
        // The fresh fake was assigned into the object already installed as the platform, which
        // clears its counts without installing it again. That also wiped the reply from SetUp, so
        // it is given anew.
        services_->fetchResponse = {ConfigOrigin::Remote, {{kDesktop, "9.9.9"}}};
        services_->internetConnection = c.connection;
        services_->initializeError = c.initializeError;
        services_->signInError = c.signInError;
        services_->fetchError = c.fetchError;
        // The previous row's panel and text went with the world, so the old pointers must not be
        // read again.
        panel_ = nullptr;
        text_ = nullptr;
        engine::LogCapture capture;
        UpdateNotice* notice = AddNotice();
        Step(10);
        EXPECT_EQ(services_->fetchCalls, c.fetches);
        // An empty prefix stands for no warning. Otherwise there must be one in total, and the
        // next check makes sure it is the one with this prefix.
        EXPECT_EQ(capture.Count(engine::LogType::Warning), c.warning.empty() ? 0 : 1);
        if (!c.warning.empty()) {
            EXPECT_EQ(capture.Count(engine::LogType::Warning, c.warning), 1);
        }
        EXPECT_EQ(Shown(), c.shown);
        // Without a connection the start ends right after the probe, before anything is
        // initialised or listened to.
        if (!c.connection) {
            EXPECT_EQ(services_->initializeCalls, 0);
            EXPECT_FALSE(notice->subscribed());
        }
    }
}

TEST_F(UpdateNoticeTest, TheRunningVersionOrACachedResultShowsNothing) {
    // The two replies stay silent for different reasons. The first names the running version, and
    // its general "7.0" is not read on a desktop; the second names a newer one but comes from the
    // cache.
    for (const engine::ConfigResponse& response :
         {engine::ConfigResponse{ConfigOrigin::Remote, {{kDesktop, kRunning}, {kGeneral, "7.0"}}},
          engine::ConfigResponse{ConfigOrigin::Cached, {{kDesktop, "7.0"}}}}) {
        engine::World::Get().Reset();
        engine::GameServices::Reset();
        services_->fetchResponse = response;
        AddNotice();
        Step(10);
        EXPECT_GT(services_->fetchCalls, 0);
        EXPECT_FALSE(Shown());
    }
}

TEST_F(UpdateNoticeTest, AVersionWithMarkupIsShownEscaped) {
    services_->fetchResponse = {ConfigOrigin::Remote, {{kDesktop, "<size=400>10"}}};
    AddNotice();
    Step(10);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(text_->text(), Notice(UpdateNotice::EscapeRichText("<size=400>10")));
    // Escaping puts the closing noparse tag straight after each bracket, so this sequence cannot
    // survive.
    EXPECT_EQ(text_->text().find("<size"), std::string::npos);
}

TEST_F(UpdateNoticeTest, ADisabledNoticeNoLongerListens) {
    UpdateNotice* notice = AddNotice();
    // The start itself must show nothing, so that a panel seen later could only come from the
    // second fetch.
    services_->fetchResponse = {ConfigOrigin::Remote, {{kDesktop, kRunning}}};
    Step(10);
    ASSERT_TRUE(notice->subscribed());
    notice->SetEnabled(false);
    EXPECT_FALSE(notice->subscribed());
    notice->SetEnabled(true);
    EXPECT_FALSE(notice->subscribed()) << "only the start subscribes";
    // Another part of the program fetches; the result names a new version.
    services_->fetchResponse = {ConfigOrigin::Remote, {{kDesktop, "9.9.9"}}};
    engine::RemoteConfigService::Instance().FetchConfigs();
    Step(3);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(engine::RemoteConfigService::Instance().FetchCompleted.runtimeListenerCount(), 0);
}

TEST_F(UpdateNoticeTest, AMissingPanelSkipsTheNoticeAndAMissingTextIsReported) {
    AddNotice(0.0f, false);
    // One capture spans both halves: the missing panel adds no warning, so the single one at the
    // end belongs to the missing text.
    engine::LogCapture capture;
    Step(10);
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 0);

    engine::World::Get().Reset();
    engine::GameServices::Reset();
    AddNotice(0.0f, true, false);
    Step(10);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 1);
}

TEST_F(UpdateNoticeTest, ANoticeDestroyedDuringTheStartDoesNotSubscribe) {
    // Held replies stop the start half-way, leaving time to destroy the notice while it is
    // waiting.
    services_->hold = true;
    UpdateNotice* notice = AddNotice();
    Step(1);
    // Destruction takes effect during the next step, so that step has to come before the replies
    // are let go.
    engine::Object::Destroy(notice->gameObject());
    Step(1);
    // Holding is switched off first, so that calls made in response to the released replies would
    // be answered and a start that wrongly went on would reach its fetch.
    services_->hold = false;
    services_->ReleaseHeld();
    Step(10);
    EXPECT_EQ(services_->fetchCalls, 0);
    EXPECT_EQ(engine::RemoteConfigService::Instance().FetchCompleted.runtimeListenerCount(), 0);
}

} // namespace
} // namespace mireholt
