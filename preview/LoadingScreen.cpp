/*
 * One coroutine runs the whole start-up, yielding a nested routine for each loading phase and
 * going on when that ends. A phase reports its own progress from 0 to 1 through a callback, and
 * the matching setter maps this onto its stretch of the shared bar. LoadRoutine leaves IsLoading
 * true when it sets IsLoaded, so completion is told by IsLoaded. StartTime has to be set by
 * BeginLoading before FormatElapsed gives a useful figure.
 */
#include "preview/LoadingScreen.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Debug.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "preview/CatalogDatabaseHolder.h"
#include "preview/CatalogueNames.h"
#include "preview/CategoryCatalogView.h"
#include "shell/DiscordPresence.h"
#include "shell/SceneHandoff.h"
#include "shell/SteamSession.h"
#include "shell/TextTableCache.h"

namespace mireholt {
namespace {

// A null pointer fails here too, which the loading loops rely on when they test a Ref again after
// a yield.
bool IsLiveComponent(const engine::Component* c) {
    return c && c->gameObject() && c->gameObject()->scene().IsValid();
}

} // namespace

void LoadingScreen::BeginLoading() {
    StartTime = engine::Time::realtimeSinceStartup();
    IsLoading = true;
    // The flag is static, so without this a second visit to the scene would still read as loaded
    // from the first.
    IsLoaded = false;
}

void LoadingScreen::ResetFlags() {
    IsLoading = false;
    IsLoaded = false;
}

void LoadingScreen::Start() { StartCoroutine(LoadRoutine()); }

// The start-up, a frame at least between its steps:
//   no start option: back to the menu, nothing else changes;
//   presence; content hidden, the screen shown at 0;
//   the catalogue table into the text-table cache (0 to 0.2);
//   every holder loads its database (0.2 to 0.35);
//   every catalogue view builds what it shows first (0.35 to 0.98);
//   1.0, then the screen goes and the content shows.
engine::IEnumerator LoadingScreen::LoadRoutine() {
    if (!SceneHandoff::HasPendingStartOption()) {
        engine::SceneManager::LoadScene(std::string(MainMenuSceneName), engine::LoadSceneMode::Single);
        // The routine has to end here, since the code below dereferences the pending option.
        co_return;
    }
    BeginLoading();
    const std::string option = *SceneHandoff::PendingStartOption;
    SteamSession::SetRichPresence(PresenceText, option);
    DiscordPresence::SetPresence(PresenceText, option);

    // Content is hidden before the first yield, so it is not drawn ahead of the loading screen.
    // EnsureReferences must precede the next two calls because it may supply the screen and the
    // bar they use.
    if (contentRoot) contentRoot->SetActive(false);
    EnsureReferences();
    SetScreenVisible(true);
    SetProgress(0);
    co_yield nullptr;

    // Each routine is a local before it is yielded: a temporary that lives across the suspension
    // is not safe with this compiler.
    engine::IEnumerator table =
        TextTableCache::LoadRoutine(std::string(CatalogueNames::TableKey), [this](float p) { SetTableProgress(p); });
    co_yield std::move(table);
    SetProgress(0.2f);
    co_yield nullptr;

    engine::IEnumerator databases = LoadDatabasesRoutine([this](float p) { SetDatabaseProgress(p); });
    co_yield std::move(databases);
    engine::IEnumerator views = InitCatalogViewsRoutine([this](float p) { SetCatalogViewProgress(p); });
    co_yield std::move(views);
    SetProgress(1.0f);
    co_yield nullptr;

    SetScreenVisible(false);
    // Set before the content is activated, so components that wake up with it already see IsLoaded
    // as true.
    IsLoaded = true;
    engine::Debug::Log(std::string(ReadyLogPrefix) + FormatElapsed() + std::string(ReadyLogSuffix), this);
    if (contentRoot) contentRoot->SetActive(true);
}

engine::IEnumerator LoadingScreen::LoadDatabasesRoutine(std::function<void(float)> progress) {
    // Capturing progress by reference is valid across yields because the parameter lives in the
    // coroutine's own frame. An empty callback is skipped.
    auto report = [&progress](float v) {
        if (progress) progress(v);
    };
    report(0);
    co_yield nullptr;
    std::vector<CatalogDatabaseHolder*> holders = engine::FindObjectsOfTypeAll<CatalogDatabaseHolder>();
    const auto total = static_cast<int>(std::count_if(holders.begin(), holders.end(), IsLiveHolder));
    if (total == 0) {
        report(1);
        co_return;
    }
    int done = 0;
    // Refs are held instead of raw pointers because a holder may be destroyed while the routine is
    // suspended; the loop tests each one again. A holder lost this way is not counted in done, so
    // the last report can stay below 1: with 4 counted and one gone it is 3/4.
    std::vector<engine::Ref<CatalogDatabaseHolder>> kept(holders.begin(), holders.end());
    for (const engine::Ref<CatalogDatabaseHolder>& holder : kept) {
        if (!IsLiveHolder(holder.get())) continue;
        holder->EnsureLoaded();
        ++done;
        // After 2 of 4 holders this reports 0.5, which SetDatabaseProgress turns into 0.2 + 0.15 *
        // 0.5 = 0.275.
        report(static_cast<float>(done) / static_cast<float>(total));
        co_yield nullptr;
    }
}

engine::IEnumerator LoadingScreen::InitCatalogViewsRoutine(std::function<void(float)> progress) {
    auto report = [&progress](float v) {
        if (progress) progress(v);
    };
    report(0);
    co_yield nullptr;
    std::vector<CategoryCatalogView*> views = engine::FindObjectsOfTypeAll<CategoryCatalogView>();
    const auto total = static_cast<int>(std::count_if(views.begin(), views.end(), IsLiveView));
    if (total == 0) {
        report(1);
        co_return;
    }
    int done = 0;
    // done is captured by reference so that the callback sees the current count. With 4 views, one
    // finished and the second half built, it reports (1 + 0.5) / 4 = 0.375, which puts the bar at
    // about 0.586.
    std::function<void(float)> sub = [&done, total, report](float x) {
        report((static_cast<float>(done) + x) / static_cast<float>(total));
    };
    std::vector<engine::Ref<CategoryCatalogView>> kept(views.begin(), views.end());
    for (const engine::Ref<CategoryCatalogView>& view : kept) {
        if (!IsLiveView(view.get())) continue;
        engine::IEnumerator init = view->InitRoutine(sub);
        co_yield std::move(init);
        // Raised only after the view's routine has ended; any earlier, sub would count the same
        // view twice.
        ++done;
        report(static_cast<float>(done) / static_cast<float>(total));
        co_yield nullptr;
    }
}

void LoadingScreen::SetProgress(float v) {
    if (!progressBar) return;
    progressBar->SetValue(engine::Mathf::Clamp01(v));
    engine::Canvas::ForceUpdateCanvases();
}

// Clamping the phase's value first keeps it inside its stretch: a p of 1.5 still stops at 0.2.
void LoadingScreen::SetTableProgress(float p) { SetProgress(0.2f * engine::Mathf::Clamp01(p)); }

void LoadingScreen::SetDatabaseProgress(float p) { SetProgress(0.2f + DatabaseSpan * engine::Mathf::Clamp01(p)); }

// Ends at 0.35 + 0.63 = 0.98; LoadRoutine fills the rest with its final SetProgress(1.0f).
void LoadingScreen::SetCatalogViewProgress(float p) { SetProgress(0.35f + 0.63f * engine::Mathf::Clamp01(p)); }

void LoadingScreen::EnsureReferences() {
    // References that are already set are kept. The screen is looked up first because the bar is
    // searched for beneath it, and the true argument includes inactive children, as the screen may
    // still be hidden.
    if (!screenRoot) screenRoot = FindSceneObject(ScreenObjectName);
    if (!progressBar && screenRoot) progressBar = screenRoot->GetComponentInChildren<engine::Slider>(true);
}

void LoadingScreen::SetScreenVisible(bool visible) {
    if (screenRoot) screenRoot->SetActive(visible);
}

std::string LoadingScreen::FormatElapsed() {
    // to_chars ignores the locale, so the point is always '.'.
    char text[32];
    const double seconds = static_cast<double>(engine::Time::realtimeSinceStartup() - StartTime);
    auto [end, ec] = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 2);
    return std::string(text, ec == std::errc() ? end : text) + " s";
}

engine::GameObject* LoadingScreen::FindSceneObject(std::string_view name) {
    engine::GameObject* found = nullptr;
    engine::World::Get().ForEachGameObject([&](engine::GameObject* g) {
        // The visit goes on after a match, so the !found test is what keeps the first one.
        if (!found && !g->isTemplate() && g->scene().IsValid() && g->name() == name) found = g;
    });
    return found;
}

bool LoadingScreen::IsLiveHolder(const CatalogDatabaseHolder* holder) { return IsLiveComponent(holder); }

bool LoadingScreen::IsLiveView(const CategoryCatalogView* view) { return IsLiveComponent(view); }

} // namespace mireholt
