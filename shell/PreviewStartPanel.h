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

    engine::Ref<engine::GameObject> LoadingRoot;
    engine::Ref<engine::Slider> ProgressBar;
    engine::Ref<engine::TMP_Text> StatusText;

    // Hands the option over and loads the preview scene (activation held until the bar is full).
    void StartPreview(const std::string& option);
};

} // namespace mireholt
