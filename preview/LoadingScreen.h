#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Slider;
}

namespace mireholt {

class CatalogDatabaseHolder;
class CategoryCatalogView;

// Runs the preview scene's start-up behind a progress bar: checks the menu's hand-off, sets the
// presence, then loads the catalogue table (bar 0 to 0.2), every catalogue holder (to 0.35) and
// every catalogue view (to 0.98), and shows the scene's content. The statics tell other
// components how far the start-up is; they outlive the scene. Main thread only.
class LoadingScreen : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MainMenuSceneName = "MainMenu";
    static constexpr std::string_view ScreenObjectName = "PreviewLoadingScreen";
    static constexpr std::string_view PresenceText = "Looking through the item preview";
    static constexpr std::string_view ReadyLogPrefix = "LoadingScreen: the item preview was ready after ";
    static constexpr std::string_view ReadyLogSuffix = ".";
    // The database phase's width: the float result of 0.35 - 0.2.
    static constexpr float DatabaseSpan = 0.35f - 0.2f;

    static inline bool IsLoading = false;
    static inline bool IsLoaded = false;
    // Real seconds since the program started, when the start-up began.
    static inline float StartTime = 0.0f;

    static void BeginLoading();
    static void ResetFlags();

    // Hidden while the start-up runs (may be none).
    engine::Ref<engine::GameObject> contentRoot;
    engine::Ref<engine::GameObject> screenRoot;
    engine::Ref<engine::Slider> progressBar;

    void Start() override;
    engine::IEnumerator LoadRoutine();
    engine::IEnumerator LoadDatabasesRoutine(std::function<void(float)> progress);
    engine::IEnumerator InitCatalogViewsRoutine(std::function<void(float)> progress);

    // clamp01(v) on the bar, drawn right away.
    void SetProgress(float v);
    void SetTableProgress(float p);
    void SetDatabaseProgress(float p);
    void SetCatalogViewProgress(float p);

    void EnsureReferences();
    void SetScreenVisible(bool visible);
    // Seconds since StartTime, as "1.25 s".
    static std::string FormatElapsed();
    // The first scene object of that name, inactive ones included; none when there is none.
    static engine::GameObject* FindSceneObject(std::string_view name);
    static bool IsLiveHolder(const CatalogDatabaseHolder* holder);
    static bool IsLiveView(const CategoryCatalogView* view);
};

} // namespace mireholt
