/*
 * Checks that a link button opens its address first and queues a usage event afterwards, and that
 * the store page opens without queuing one. The fixture builds a panel with four buttons and
 * installs a URL opener that adds the pending event count to the address, so one list shows both
 * what was opened and how much had been reported by then. The relay, the services and the opener
 * are global state, which is why set-up and tear-down both clear the services and the opener is
 * taken out again.
 */
#include "shell/LinksPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/Application.h"
#include "support/fakes/FakeGameServices.h"
#include "support/fakes/FakeUsageEventService.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/GameServicesPlatform.h"
#include "engine/platform/ServiceDirectory.h"
#include "engine/ui/Button.h"
#include "shell/AnalyticsRelay.h"

namespace mireholt {
namespace {

// The opener records each address with the number of usage events queued at that moment, so
// the order of opening and reporting shows.
class LinksPanelTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetServices();
        services_ = std::make_shared<engine::FakeGameServices>();
        services_->hold = true;
        engine::GameServicesPlatform::Set(services_);
        engine::FakeUsageEventService::Register(std::string(AnalyticsRelay::UsageServiceTypeName),
                                                std::string(AnalyticsRelay::UsageServiceInstanceMember),
                                                std::string(AnalyticsRelay::UsageServiceRecordMethod));
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened_.push_back(url + " @" + std::to_string(AnalyticsRelay::PendingCount()));
            return true;
        });
        auto* go = engine::GameObject::New("LinksPanel");
        panel_ = go->AddComponent<LinksPanel>();
        // Pointers to members let one loop fill the four fields, and buttons_ keeps the same
        // order, so index 0 is LinkButton1.
        for (auto field : {&LinksPanel::LinkButton1, &LinksPanel::LinkButton2, &LinksPanel::LinkButton3,
                            &LinksPanel::LinkButton4}) {
            auto* b = engine::GameObject::New("Link")->AddComponent<engine::Button>();
            panel_->*field = b;
            buttons_.push_back(b);
        }
        // The buttons are assigned before this frame runs; the tests rely on the clicks being
        // wired afterwards.
        Step();
    }
    void TearDown() override {
        // The opener captures this fixture, so it must be gone before the fixture is destroyed.
        engine::Application::SetUrlOpener(nullptr);
        ResetServices();
        ShellFixture::TearDown();
    }
    static void ResetServices() {
        AnalyticsRelay::Reset();
        engine::GameServices::Reset();
        engine::GameServicesPlatform::Set(nullptr);
        engine::ServiceDirectory::Clear();
    }

    LinksPanel* panel_ = nullptr;
    std::vector<engine::Button*> buttons_;
    std::vector<std::string> opened_;
    std::shared_ptr<engine::FakeGameServices> services_;
};

TEST_F(LinksPanelTest, EachButtonOpensItsLinkBeforeReportingIt) {
    for (engine::Button* b : buttons_) b->onClick().Invoke();
    // The first link opens with nothing queued, hence @0; reporting before opening would give @1
    // there.
    EXPECT_EQ(opened_, (std::vector<std::string>{std::string(LinksPanel::Link1) + " @0",
                                                 std::string(LinksPanel::Link2) + " @1",
                                                 std::string(LinksPanel::Link3) + " @2",
                                                 std::string(LinksPanel::Link4) + " @3"}));
    EXPECT_EQ(AnalyticsRelay::PendingCount(), 4u);
}

TEST_F(LinksPanelTest, TheFifthLinkIsReportedAndTheStorePageIsNot) {
    panel_->OpenLink5();
    panel_->OpenStorePage();
    EXPECT_EQ(opened_, (std::vector<std::string>{std::string(LinksPanel::Link5) + " @0",
                                                 std::string(LinksPanel::DesktopStoreLink) + " @1"}));
    // The count stays at 1 after two openings, so the store page added no event.
    EXPECT_EQ(AnalyticsRelay::PendingCount(), 1u);
}

} // namespace
} // namespace mireholt
