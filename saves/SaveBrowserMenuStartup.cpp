// The main menu's start-up, which the save browser runs: usage events, presence, the version
// line, the privacy and full-screen switches, the feed, the decorations, the loading bar, phone
// scaling, and the save folders prepared and tidied before the list is filled.
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/Toggle.h"
#include "saves/SaveBrowserMenu.h"
#include "saves/SaveBrowserTexts.h"
#include "saves/SavePaths.h"
#include "saves/SaveStorage.h"
#include "shell/AnalyticsRelay.h"
#include "shell/AppSettings.h"
#include "shell/CommunityFeedPanel.h"
#include "shell/DiscordPresence.h"
#include "shell/MainMenuTabs.h"
#include "shell/MenuDecoration.h"
#include "shell/MenuObjectNames.h"
#include "shell/SteamSession.h"
#include "shell/WindowModeSettings.h"

namespace mireholt {
namespace t = browser_texts;
namespace fs = std::filesystem;

namespace {

// Gives null both when no object has the name and when the object lacks the component, so callers
// test one pointer for either case.
template <class T>
T* OnActive(std::string_view name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}

} // namespace

// Asked while running, not fixed at build time; the phone scaling and the hiding of the
// full-screen switch both hang on this one answer.
bool SaveBrowserMenu::IsMobilePlatform() {
    const auto p = engine::Application::platform();
    return p == engine::RuntimePlatform::Android || p == engine::RuntimePlatform::IPhonePlayer;
}

void SaveBrowserMenu::Start() {
    AnalyticsRelay::Initialize();
    SteamSession::SetRichPresence(MainMenuTabs::MenuPresenceText, std::nullopt);
    DiscordPresence::SetPresence(MainMenuTabs::MenuPresenceText, std::nullopt);
    if (versionLabel) versionLabel->SetText(std::string(t::kVersionPrefix) + engine::Application::version());
    // Has to come before SetUpFullscreenToggle: a switch built there takes its parent, position
    // and size from privacyToggle and its caption's font from privacyLabel, and both are looked up
    // here.
    SetUpPrivacyAndFeed();
    SetUpFullscreenToggle();
    ScatterDecorations();
    // The slider is taken from the children of loadingRoot; without a root the field keeps the
    // value it had.
    if (loadingRoot) loadingProgress = loadingRoot->GetComponentInChildren<engine::Slider>();
    std::string_view startEvent = t::kDesktopStartEvent;
    if (IsMobilePlatform()) {
        if (canvasScaler) {
            canvasScaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
            canvasScaler->SetReferenceResolution({800, 480});
            canvasScaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
            // A match of 1 puts the whole weight on height, so the scale follows screen height /
            // 480: a screen 1080 high gives 2.25 whatever its width.
            canvasScaler->SetMatchWidthOrHeight(1);
        }
        startEvent = t::kMobileStartEvent;
    }
    AnalyticsRelay::TrackEvent(startEvent);
    // The folder work runs as a coroutine so that Start returns before any disk access for the
    // saves begins.
    StartCoroutine(PrepareSaveFoldersRoutine());
}

// ----- Privacy, feed and full screen.

void SaveBrowserMenu::SetUpPrivacyAndFeed() {
    // References that are already set are kept; the searches by name only fill the gaps.
    if (!privacyToggle) privacyToggle = OnActive<engine::Toggle>(MenuObjectNames::PrivacyToggle);
    if (!privacyLabel) privacyLabel = OnActive<engine::TMP_Text>(MenuObjectNames::PrivacyLabel);
    if (!feedPanel) feedPanel = FindObjectByName(MenuObjectNames::FeedPanel);
    // The feed is initialised in privacy mode too. ApplyPrivacyDisplay at the end then decides
    // whether the panel shows, so switching the mode off later reveals a panel that is ready.
    InitializeFeed();
    if (privacyToggle) {
        // Clearing first keeps a second run from stacking a second handler; it also drops
        // listeners added elsewhere. The stored value is then shown without notifying, since a
        // notification would go through OnPrivacyToggled and write the setting back.
        privacyToggle->onValueChanged().RemoveAllListeners();
        privacyToggle->SetIsOnWithoutNotify(AppSettings::PrivacyMode());
        // The listener holds a Ref and tests it at each call, because the toggle and this menu
        // need not end at the same moment.
        engine::Ref<SaveBrowserMenu> self(this);
        privacyToggle->onValueChanged().AddListener([self](bool on) {
            if (self) self->OnPrivacyToggled(on);
        });
    }
    // Outside the toggle's block on purpose: with no toggle in the scene the stored setting still
    // governs the feed panel.
    ApplyPrivacyDisplay(AppSettings::PrivacyMode());
}

// Makes sure the feed object carries a CommunityFeedPanel, adding one if needed, and initialises
// it at most while no refresh loop is running.
void SaveBrowserMenu::InitializeFeed() {
    if (!feedPanel) return;
    auto* panel = feedPanel->GetComponent<CommunityFeedPanel>();
    if (!panel) panel = feedPanel->AddComponent<CommunityFeedPanel>();
    // A running refresh loop initialised the panel when it began, and its first refresh may have
    // ended already: initialising again would show the loading status over loaded rows until the
    // next refresh, minutes later.
    if (panel->RefreshLoopHandle) return;
    panel->Initialize();
}

void SaveBrowserMenu::OnPrivacyToggled(bool on) {
    AppSettings::SetPrivacyMode(on);
    ApplyPrivacyDisplay(on);
}

// The setting and the panel are opposites: on = true gives SetActive(false). OnPrivacyToggled and
// the start-up both come through here, so the caption and the panel change together.
void SaveBrowserMenu::ApplyPrivacyDisplay(bool on) {
    if (privacyLabel) privacyLabel->SetText(std::string(on ? t::kPrivacyOn : t::kPrivacyOff));
    if (feedPanel) feedPanel->SetActive(!on);
}

void SaveBrowserMenu::SetUpFullscreenToggle() {
    if (!fullscreenToggle) fullscreenToggle = OnActive<engine::Toggle>(MenuObjectNames::FullscreenToggle);
    // Phones leave before the label search, the building step and the listener, so a switch found
    // in the scene is hidden and none is created.
    if (IsMobilePlatform()) {
        if (fullscreenToggle) fullscreenToggle->gameObject()->SetActive(false);
        return;
    }
    if (!fullscreenLabel) fullscreenLabel = OnActive<engine::TMP_Text>(MenuObjectNames::FullscreenLabel);
    // Building fills both fullscreenToggle and fullscreenLabel. If the scene has a toggle but no
    // label, nothing is built and UpdateFullscreenLabel simply skips the caption.
    if (!fullscreenToggle) BuildFullscreenToggle();
    if (!fullscreenToggle) return;
    fullscreenToggle->onValueChanged().RemoveAllListeners();
    fullscreenToggle->SetIsOnWithoutNotify(AppSettings::Fullscreen());
    engine::Ref<SaveBrowserMenu> self(this);
    fullscreenToggle->onValueChanged().AddListener([self](bool on) {
        if (self) self->OnFullscreenToggled(on);
    });
    UpdateFullscreenLabel(AppSettings::Fullscreen());
}

// Runs for changes the toggle announces; the start-up sets it without notifying, so opening the
// menu does not reapply the display mode from here.
void SaveBrowserMenu::OnFullscreenToggled(bool on) {
    AppSettings::SetFullscreen(on);
    WindowModeSettings::ApplyDisplayMode(on, true);
    UpdateFullscreenLabel(on);
}

void SaveBrowserMenu::UpdateFullscreenLabel(bool on) {
    if (fullscreenLabel) fullscreenLabel->SetText(std::string(on ? t::kFullscreenOn : t::kFullscreenOff));
}

// The object is created with a RectTransform from the outset, which is what lets callers
// static_cast its transform. With a null parent it stays unparented and keeps its own layer.
engine::GameObject* SaveBrowserMenu::CreateUiObject(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::NewWith<engine::RectTransform>(name);
    if (parent) {
        go->SetLayer(parent->gameObject()->layer());
        // Passing false keeps the local values instead of the world position, so the layout set
        // afterwards is read relative to the parent.
        go->transform()->SetParent(parent, false);
    }
    return go;
}

engine::TMP_Text* SaveBrowserMenu::CreateUiLabel(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = CreateUiObject(name, parent);
    auto* text = go->AddComponent<engine::TMP_Text>();
    // The caption copies the privacy label's font and size to match its neighbour; without that
    // label the font is left alone and the size is 16.
    if (privacyLabel) text->SetFont(privacyLabel->font());
    text->SetFontSize(privacyLabel ? privacyLabel->fontSize() : 16);
    text->SetAlignment(engine::TextAlignmentOptions::Left);
    text->SetColor(engine::Color::white());
    // Keeps the caption out of raycasts, so that it cannot catch a pointer meant for something
    // beneath it.
    text->SetRaycastTarget(false);
    return text;
}

// Builds a toggle with two children, the box (which holds the check mark) and the caption. The
// fields are assigned last, after which SetUpFullscreenToggle treats a built switch like a found
// one.
void SaveBrowserMenu::BuildFullscreenToggle() {
    engine::Transform* parent =
        privacyToggle && privacyToggle->transform()->parent() ? privacyToggle->transform()->parent() : transform();
    engine::GameObject* go = CreateUiObject(std::string(MenuObjectNames::FullscreenToggle), parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    auto* privacyRect = privacyToggle ? dynamic_cast<engine::RectTransform*>(privacyToggle->transform()) : nullptr;
    // Anchors and pivot are the parent's top right corner, so negative values move left and down.
    // The switch sits 38 units under the privacy switch: one at (-18, -18) gives (-18, -56), which
    // equals the fallback place. The copied position lines up only if the privacy switch uses the
    // same anchors and pivot.
    rt->SetLayout({1, 1}, {1, 1}, {1, 1},
                  privacyRect ? privacyRect->anchoredPosition() + engine::Vector2{0, -38} : engine::Vector2{-18, -56},
                  privacyRect ? privacyRect->sizeDelta() : engine::Vector2{230, 32});
    auto* toggle = go->AddComponent<engine::Toggle>();
    engine::GameObject* background = CreateUiObject("Background", rt);
    static_cast<engine::RectTransform*>(background->transform())
        ->SetLayout({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {24, 24});
    auto* backgroundImage = background->AddComponent<engine::Image>();
    backgroundImage->SetColor({0.12f, 0.16f, 0.20f, 0.95f});
    engine::GameObject* check = CreateUiObject("Checkmark", background->transform());
    auto* checkRect = static_cast<engine::RectTransform*>(check->transform());
    // Stretched over the box, then inset by 5 on each side: 24 - 10 leaves a mark 14 units square.
    checkRect->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    checkRect->SetOffsetMin({5, 5});
    checkRect->SetOffsetMax({-5, -5});
    auto* checkImage = check->AddComponent<engine::Image>();
    checkImage->SetColor({0.35f, 0.95f, 0.70f, 1});
    engine::TMP_Text* label = CreateUiLabel(std::string(MenuObjectNames::FullscreenLabel), rt);
    auto* labelRect = static_cast<engine::RectTransform*>(label->transform());
    labelRect->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // The caption starts 32 units in, past the 24-unit box with a gap of 8; at the fallback width
    // of 230 it has 198 units left.
    labelRect->SetOffsetMin({32, 0});
    labelRect->SetOffsetMax({0, 0});
    toggle->SetTargetGraphic(backgroundImage);
    // The check image is the graphic the toggle shows or hides with its state; the box behind it
    // stays visible.
    toggle->SetGraphic(checkImage);
    fullscreenToggle = toggle;
    fullscreenLabel = label;
}

// The fitter of the home tab chooses each decoration's place for the window's shape; the
// start-up only jitters it there. A decoration the fitter does not know is placed as it was
// drawn, around its fixed place.
void SaveBrowserMenu::ScatterDecorations() {
    // One index reads the names, decorationPositions and decorationAngles, so the three must keep
    // the same order and length.
    for (size_t i = 0; i < MenuObjectNames::Decorations.size(); ++i) {
        engine::GameObject* go = FindObjectByName(MenuObjectNames::Decorations[i]);
        if (!go) continue;
        auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
        if (!rt) continue;
        const float x = engine::Random::Range(-MenuDecoration::MaxJitter.x, MenuDecoration::MaxJitter.x);
        const float y = engine::Random::Range(-MenuDecoration::MaxJitter.y, MenuDecoration::MaxJitter.y);
        const float angle = engine::Random::Range(-MenuDecoration::MaxJitterAngle, MenuDecoration::MaxJitterAngle);
        if (auto* decoration = go->GetComponent<MenuDecoration>()) {
            decoration->SetJitter({x, y}, angle);
            continue;
        }
        // Both anchors and the pivot go to the centre first, because the fixed position added
        // below is measured from the parent's centre.
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition(decorationPositions[i] + engine::Vector2{x, y});
        rt->SetLocalEulerAngles({0, 0, decorationAngles[i] + angle});
    }
}

// ----- The save folders.

// In order: a frame so the menu draws first; a list from the cache is shown at once; the
// platform's cloud step; another frame; the standard folders; leftovers of older versions
// removed; then the delayed list start.
engine::IEnumerator SaveBrowserMenu::PrepareSaveFoldersRoutine() {
    co_yield nullptr;
    // With no loaded cache the list waits for the delayed start at the end of this routine.
    if (cacheLoaded()) StartListFillIfIdle();
    if (engine::Application::platform() == engine::RuntimePlatform::Android) {
        // A failed sync costs only a warning; the saves already on the device are still prepared
        // and listed.
        try {
            SaveStorage::SyncCloudSaves();
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string(t::kSyncWarningPrefix) + e.what());
        }
    } else if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) {
        // The error code keeps a failure here from throwing, and its value is not read;
        // EnsureFolders follows a frame later and does report.
        std::error_code ec;
        fs::create_directories(SavePaths::SlotsFolder(), ec);
        fs::create_directories(SavePaths::BackupFolder(), ec);
    }
    co_yield nullptr;
    try {
        SavePaths::EnsureFolders();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("SaveBrowserMenu: the save folders could not be made: ") + e.what());
    }
    // Comes before the list start, so leftovers are gone by then, and still runs when
    // EnsureFolders failed.
    ResetSaveFolders();
    StartCoroutine(DelayedListStartRoutine());
}

// Deletes only below the save root, and only in folders whose names are set and differ from
// the root's, the slots' and the backups': a misconfigured name must never turn the tidy on the
// user's layouts.
void SaveBrowserMenu::ResetSaveFolders() {
    const fs::path root = SavePaths::GetRootFolder();
    const fs::path temp = SavePaths::TempFolder();
    const fs::path slots = SavePaths::SlotsFolder();
    const fs::path backups = SavePaths::BackupFolder();
    // The test every deletion passes first. It compares paths as written: with root R, R/a/b fails
    // because its parent is R/a, and an empty folder name fails because R/ has an empty filename.
    auto own = [&](const fs::path& folder) {
        const fs::path name = folder.filename();
        return !root.empty() && !root.filename().empty() && !name.empty() && folder.parent_path() == root &&
               name != root.filename() && folder != slots && folder != backups && folder != root;
    };
    const fs::path legacy = root / LegacyFolderName;
    const fs::path secondLegacy = root / SecondLegacyFolderName;
    // Only the listed names are deleted here, so another file in that folder stays and keeps the
    // folder in place.
    if (own(legacy))
        for (std::string_view file : LegacyFileNames) DeleteFileIfPresent((legacy / file).string());
    if (own(temp)) DeleteFilesIn(temp.string());
    // Must follow the file deletions, since a folder goes only once it is empty. The second legacy
    // folder has no files removed, so it goes only if it was empty already.
    for (const fs::path& folder : {temp, legacy, secondLegacy})
        if (own(folder)) DeleteFolderIfEmpty(folder.string());
}

void SaveBrowserMenu::DeleteFileIfPresent(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link under this name is left alone; a missing
    // file is not a regular file and is skipped quietly.
    if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
}

void SaveBrowserMenu::DeleteFilesIn(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return;
    // Does not descend: subfolders and their contents stay. For a link, remove takes the link
    // itself and not its target. A folder that cannot be opened yields no entries.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) || entry.is_symlink(ec)) fs::remove(entry.path(), ec);
}

void SaveBrowserMenu::DeleteFolderIfEmpty(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return;
    // A subfolder ends the attempt early. With just a.txt inside, the loop finishes, remove fails
    // into ec and the folder stays.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_directory(ec)) return;
    fs::remove(folder, ec);  // refuses while files remain
}

} // namespace mireholt
