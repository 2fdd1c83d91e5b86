#pragma once
#include "engine/core/Application.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace mireholt {

// A scrolling list that runs down on the desktop and across on phones: its grid, its size
// fitter, the scroll view around it and its pivot are set when it starts.
class PlatformLayoutSwitch : public engine::MonoBehaviour {
public:
    // Looked up when it starts: the grid and fitter of its object, the scroll view of its
    // object or the nearest parent with one, its rect transform.
    engine::Ref<engine::GridLayoutGroup> Grid;
    engine::Ref<engine::ContentSizeFitter> Fitter;
    engine::Ref<engine::ScrollRect> Scroll;
    engine::Ref<engine::RectTransform> Rect;

    void Start() override { Apply(); }
    void Apply() { ApplyFor(engine::Application::isMobilePlatform()); }
    // The orientation for a phone (true) or the desktop. Logs an error and changes nothing when
    // one of the four components is missing.
    void ApplyFor(bool phone);
};

} // namespace mireholt
