#include "shell/PreviewStartPanel.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_Text.h"
#include "shell/AnalyticsRelay.h"
#include "shell/SceneHandoff.h"
#include "shell/SceneLoader.h"

namespace mireholt {

void PreviewStartPanel::StartPreview(const std::string& option) {
    SceneHandoff::SetPendingStartOption(option);
    // Asking first keeps the overlay off when the scene does not exist.
    engine::AsyncOperationPtr load =
        engine::SceneManager::LoadSceneAsync(std::string(PreviewSceneName), engine::LoadSceneMode::Single);
    if (!load) {
        SceneHandoff::ClearPendingStartOption();
        if (StatusText) StatusText->SetText(std::string(UnavailableStatus));
        return;
    }
    // Held until the overlay is up; the loader lets it go at once then.
    load->SetAllowSceneActivation(false);
    AnalyticsRelay::TrackEvent(OpenPreviewEvent);
    StartCoroutine(
        SceneLoader::RunLoad([load] { return load; }, LoadingRoot, ProgressBar.get(), false, nullptr, 0, ProgressEnd));
}

} // namespace mireholt
