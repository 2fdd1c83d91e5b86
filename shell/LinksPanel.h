#pragma once
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Button;
}

namespace mireholt {

// The main menu's web links: four buttons wired when the panel starts, a fifth link and the
// store page for buttons wired in the scene. Each link opens in the user's browser first and is
// then reported as a usage event (the store page is not reported). Main thread only.
class LinksPanel : public engine::MonoBehaviour {
public:
    // The link targets of this deployment, in button order.
    static constexpr std::string_view Link1 = "https://mireholt.example.org/guide";
    static constexpr std::string_view Link2 = "https://mireholt.example.org/news";
    static constexpr std::string_view Link3 = "https://community.example.com/mireholt";
    static constexpr std::string_view Link4 = "https://mireholt.example.org/feedback";
    static constexpr std::string_view Link5 = "https://mireholt.example.org/credits";
    static constexpr std::string_view DesktopStoreLink = "https://store.example.net/app/mireholt";
    static constexpr std::string_view AndroidStoreLink = "https://apps.example.net/details/mireholt";
    static constexpr std::string_view LinkOpenedEvent = "menu_link_opened";
    static constexpr std::string_view OtherLinkOpenedEvent = "menu_other_link_opened";

    engine::Ref<engine::Button> LinkButton1;
    engine::Ref<engine::Button> LinkButton2;
    engine::Ref<engine::Button> LinkButton3;
    engine::Ref<engine::Button> LinkButton4;

    // Wires the four buttons to OpenLink1 … OpenLink4, in field order.
    void Start() override;

    void OpenLink1();
    void OpenLink2();
    void OpenLink3();
    void OpenLink4();
    // Reported as OtherLinkOpenedEvent.
    void OpenLink5();
    // The store page of the platform: Android's on Android, nothing on iPhone, else the desktop's.
    void OpenStorePage();

private:
    static void Open(std::string_view link, std::string_view event);
};

} // namespace mireholt
