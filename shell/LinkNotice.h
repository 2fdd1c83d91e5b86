#pragma once
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace engine {
class TMP_Text;
}

namespace mireholt {

// The menu's one line that says a link could not be opened: shown for a few seconds over the
// page, with the address unless privacy mode is on. Every link of the menu opens through Open.
class LinkNotice : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ObjectName = "LinkNotice";
    static constexpr std::string_view FailedFormat = "No web browser could open {0}";
    static constexpr std::string_view PrivateFailed = "No web browser could open the link.";
    static constexpr float ShowSeconds = 6;

    // The box that shows the notice, hidden while nothing is shown, and its text. The notice's
    // own object stays active, so it can be found and keep its timer.
    engine::Ref<engine::GameObject> Box;
    engine::Ref<engine::TMP_Text> Text;

    // Opens the address in the browser; when that fails, now or once the launcher gives up, the
    // live notice (if any) says so.
    static bool Open(std::string_view address);
    // The notice's text for an address that could not be opened.
    static std::string FailureText(std::string_view address);
    void Show(std::string_view address);

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "LinkNotice"; }

private:
    void HideNotice();
};

} // namespace mireholt
