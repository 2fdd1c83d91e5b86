/*
 * Turns menu clicks into opened web pages. Each address is resolved by name, with the panel's
 * constant as the fallback when the deployment names none. The numbered links then pass through
 * Open, which adds the usage event, while the store page goes straight to LinkNotice.
 */
#include "shell/LinksPanel.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "shell/AnalyticsRelay.h"
#include "shell/LinkAddresses.h"
#include "shell/LinkNotice.h"

namespace mireholt {

void LinksPanel::Start() {
    engine::Ref<LinksPanel> self(this);
    // Each listener keeps its own copy of self and does nothing once the panel is gone. The
    // lambda's reference to the local self is used only while Start runs.
    auto wire = [&self](engine::Button& button, void (LinksPanel::*handler)()) {
        button.onClick().AddListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
    };
    // The four button references are dereferenced unchecked, so they must be set before Start.
    wire(*LinkButton1, &LinksPanel::OpenLink1);
    wire(*LinkButton2, &LinksPanel::OpenLink2);
    wire(*LinkButton3, &LinksPanel::OpenLink3);
    wire(*LinkButton4, &LinksPanel::OpenLink4);
}

void LinksPanel::Open(std::string_view link, std::string_view event) {
    // The result is not looked at, so the event is tracked for a link that failed to open too.
    LinkNotice::Open(link);
    AnalyticsRelay::TrackEvent(event);
}

void LinksPanel::OpenLink1() { Open(LinkAddresses::Resolve(LinkAddresses::Guide, Link1), LinkOpenedEvent); }
void LinksPanel::OpenLink2() { Open(LinkAddresses::Resolve(LinkAddresses::News, Link2), LinkOpenedEvent); }
void LinksPanel::OpenLink3() { Open(LinkAddresses::Resolve(LinkAddresses::CommunityPage, Link3), LinkOpenedEvent); }
void LinksPanel::OpenLink4() { Open(LinkAddresses::Resolve(LinkAddresses::Feedback, Link4), LinkOpenedEvent); }
void LinksPanel::OpenLink5() { Open(LinkAddresses::Resolve(LinkAddresses::Credits, Link5), OtherLinkOpenedEvent); }

void LinksPanel::OpenStorePage() {
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
        LinkNotice::Open(LinkAddresses::Resolve(LinkAddresses::MobileStore, AndroidStoreLink));
        break;
    case engine::RuntimePlatform::IPhonePlayer:
        break;
    default:
        LinkNotice::Open(LinkAddresses::Resolve(LinkAddresses::Store, DesktopStoreLink));
        break;
    }
}

} // namespace mireholt
