#include "preview/PreviewToolbar.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "shell/SceneHandoff.h"
#include "shell/SceneLoader.h"

namespace mireholt {

void PreviewToolbar::Start() {
    backButton->onClick().AddListener([self = engine::Ref<PreviewToolbar>(this)] {
        if (self) self->OnBack();
    });
}

void PreviewToolbar::OnBack() {
    SceneHandoff::ClearPendingStartOption();
    StartCoroutine(SceneLoader::LoadSceneByIndex(0, loadingRoot, loadingProgress.get(), engine::LoadSceneMode::Single,
                                                 false, 0, 1));
}

} // namespace mireholt
