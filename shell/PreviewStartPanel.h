#pragma once
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Slider;
class TMP_Text;
}

namespace mireholt {

// The menu's way into the item preview: a start option is handed over and the preview scene is
// loaded behind the loading overlay. Should the engine refuse the scene, the status line says so
// and nothing else changes. Main thread only.
class PreviewStartPanel : public engine::MonoBehaviour {
public:
    static constexpr std::string_view PreviewSceneName = "ItemPreview";
    static constexpr std::string_view UnavailableStatus = "The item preview cannot be opened.";
    static constexpr std::string_view OpenPreviewEvent = "open_preview";
    // The bar runs to here while the scene loads; the preview's own loading screen goes on.
    static constexpr float ProgressEnd = 0.85f;

    engine::Ref<engine::GameObject> LoadingRoot;
    engine::Ref<engine::Slider> ProgressBar;
    engine::Ref<engine::TMP_Text> StatusText;

    // Hands the option over, sends the usage event and loads the preview scene, which takes over
    // as soon as it is loaded.
    void StartPreview(const std::string& option);
};

} // namespace mireholt
