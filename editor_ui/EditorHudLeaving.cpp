// The head-up display's flows over several frames: the statistics with their copy notice, the key
// rebinding, leaving the editor, and the save when the program ends in the editor.
#include <algorithm>
#include <exception>
#include <typeinfo>
#include <unordered_map>

#include "editor/ClipboardTool.h"
#include "editor/GridPiece.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/Debug.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/TextEditor.h"
#include "saves/SaveBrowserMenu.h"
#include "saves/WorldSaveController.h"
#include "shell/AppSettings.h"
#include "shell/KeyBindings.h"
#include "shell/SceneHandoff.h"
#include "shell/SceneLoader.h"

namespace mireholt {
namespace {

const engine::Color kErrorColour(1, 0, 0, 1);

// Whether a component is a GridPiece, answered once per dynamic type: a full board walks some
// hundred thousand components, and a dynamic cast of each was most of the count's time.
class PieceCast {
public:
    GridPiece* operator()(engine::Component* c) {
        const std::type_info* type = &typeid(*c);
        auto found = known_.find(type);
        if (found == known_.end()) found = known_.emplace(type, dynamic_cast<GridPiece*>(c) != nullptr).first;
        return found->second ? static_cast<GridPiece*>(c) : nullptr;
    }

private:
    std::unordered_map<const std::type_info*, bool> known_;
};

// The pieces on the object and its active descendants, depth first, self first.
void CollectPieces(const engine::GameObject* go, PieceCast& cast, std::vector<GridPiece*>& out) {
    if (!go->activeInHierarchy()) return;
    for (const auto& c : go->components())
        if (GridPiece* piece = cast(c.get())) out.push_back(piece);
    for (const engine::Transform* child : go->transform()->children()) CollectPieces(child->gameObject(), cast, out);
}

} // namespace

// --- statistics

std::string EditorHud::CountObjects() {
    ObjectCounts.clear();
    StatisticsLines.clear();
    if (!PiecesRoot) return {};
    // Names are looked up by hash; the list keeps the order they were first met in.
    std::unordered_map<std::string_view, size_t> index;
    std::vector<GridPiece*> pieces;
    PieceCast cast;
    CollectPieces(PiecesRoot.get(), cast, pieces);
    for (GridPiece* piece : pieces) {
        const ItemDefinition* definition = piece->definition();
        if (!definition) continue;
        const std::string& name = definition->name().empty() ? piece->gameObject()->name() : definition->name();
        const auto found = index.find(name);
        if (found != index.end()) {
            ObjectCounts[found->second].Increment(1);
        } else {
            index.emplace(name, ObjectCounts.size());
            ObjectCounts.push_back({name, 1});
        }
    }
    std::string text;
    for (const ObjectCountEntry& entry : ObjectCounts) {
        StatisticsLines.push_back(std::string(StatisticsLinePrefix) + entry.Name + std::string(StatisticsSeparator) +
                                  std::to_string(entry.Count));
        if (!text.empty()) text += StatisticsLineSeparator;
        text += StatisticsLines.back();
    }
    ObjectCounts.clear();
    StatisticsLines.clear();
    return text;
}

void EditorHud::ToggleStatistics() {
    SetStatisticsOpen(!(StatisticsPanel && StatisticsPanel->activeSelf()));
    std::string text = CountObjects();
    // Copying follows every count: an empty board has nothing to copy, a later count has again.
    if (StatisticsCopyButton) StatisticsCopyButton->SetInteractable(!text.empty());
    if (text.empty()) text = std::string(EmptyStatisticsText);
    if (StatisticsText) StatisticsText->SetText(text);
}

void EditorHud::CopyStatistics() {
    if (!StatisticsText) return;
    engine::TextEditor editor;
    editor.text = StatisticsText->text();
    editor.SelectAll();
    editor.Copy();
    if (!ToastPrefab || !StatisticsPanel) return;
    engine::GameObject* toast = engine::Instantiate(ToastPrefab.get(), StatisticsPanel->transform());
    toast->SetActive(true);
    StartCoroutine(DestroyAfterDelay(toast));
}

engine::IEnumerator EditorHud::DestroyAfterDelay(engine::Ref<engine::GameObject> toast) {
    co_yield engine::WaitForSeconds{ToastSeconds};
    if (toast) engine::Object::Destroy(toast.get());
}

// --- rebinding

void EditorHud::RefreshBindingLabels() {
    const engine::Ref<KeyBindings> keys = KeyBindings::Instance();
    if (!keys) return;
    for (size_t i = 0; i < BindingLabels.size(); ++i) {
        if (!BindingLabels[i]) continue;
        const KeyBindings::Binding* binding = KeyBindings::FindBinding(BindingLabelOrder[i]);
        if (binding) BindingLabels[i]->SetText(std::string(KeyBindings::StoredName(keys.get()->*(binding->field))));
    }
}

void EditorHud::SetRebindLabel(engine::TMP_Text* label) {
    if (AwaitingKey) return;
    RebindLabel = label;
}

void EditorHud::StartRebind(std::string actionName) {
    if (AwaitingKey) return;
    StartCoroutine(RebindRoutine(std::move(actionName)));
}

// Prompt on the label, wait for the display's update to capture a key, then store it in the
// binding (and the preferences, at once) and show its name.
engine::IEnumerator EditorHud::RebindRoutine(std::string actionName) {
    const engine::Ref<engine::TMP_Text> label = RebindLabel;
    if (!label) co_return;
    label->SetText(std::string(RebindPromptText));
    AwaitingKey = true;
    co_yield WaitForKeyRoutine();
    const engine::Ref<KeyBindings> keys = KeyBindings::Instance();
    if (!keys || !KeyBindings::FindBinding(actionName)) co_return;
    keys->Rebind(actionName, CapturedKey);
    if (label) label->SetText(std::string(KeyBindings::StoredName(CapturedKey)));
    RefreshBindingLabels();
}

engine::IEnumerator EditorHud::WaitForKeyRoutine() {
    while (AwaitingKey) co_yield nullptr;
}

// --- leaving

void EditorHud::LeaveEditor() {
    if (leaving_) return;
    leaving_ = true;
    StartCoroutine(LeaveRoutine());
}

void EditorHud::ShowLeaveError(const std::string& text) {
    leaving_ = false;
    if (LoadingOverlay) LoadingOverlay->SetActive(false);
    OpenPauseMenu();
    if (LeaveErrorText) {
        LeaveErrorText->SetColor(kErrorColour);
        LeaveErrorText->SetText(text);
    }
}

// One step a frame: the clipboard tool closes (a cut not pasted goes back), the pause menu makes
// way for the overlay at 0; once no map export holds the autosave the layout is saved (0.1); a
// failed save ends here with the user still in the editor. Then the save browser learns that the
// slot's record is stale, the hand-off is forgotten and FinishLeavingRoutine loads the menu.
engine::IEnumerator EditorHud::LeaveRoutine() {
    if (Clipboard) Clipboard->Close();
    const std::string slot = SaveController ? SaveController->slotName() : std::string();
    if (PauseMenu) PauseMenu->SetActive(false);
    if (LoadingText) LoadingText->SetText("Saving the layout\u2026");
    ShowProgress(0);
    co_yield nullptr;
    if (SaveController) {
        while (SaveController && SaveController->IsAutosavePaused()) co_yield nullptr;
        std::string failure;
        try {
            if (SaveController) SaveController->SaveIfNeeded();
        } catch (const std::exception& e) {
            failure = AppSettings::FormatErrorForDisplay(&e, LeaveFailedFallback);
        } catch (...) {
            failure = AppSettings::FormatErrorForDisplay(nullptr, LeaveFailedFallback);
        }
        if (!failure.empty()) {
            engine::Debug::LogWarning("EditorHud: leaving stopped, the save failed: " + failure, this);
            ShowLeaveError(std::string(LeaveFailedPrefix) + failure);
            co_return;
        }
    }
    SetProgress(0.1f);
    co_yield nullptr;
    SaveBrowserMenu::MarkPending(slot);
    SceneHandoff::ClearPendingSave();
    co_yield FinishLeavingRoutine(slot);
}

// The slot's record is read again (0.15), then the menu loads while the bar runs on to 1.
engine::IEnumerator EditorHud::FinishLeavingRoutine(std::string slotName) {
    if (!slotName.empty()) {
        if (LoadingText) LoadingText->SetText("Back to the menu\u2026");
        FindBar();
        ShowProgress(ProgressBar ? std::max(ProgressBar->value(), 0.1f) : 0.1f);
        co_yield nullptr;
        SaveBrowserMenu::UpsertEntry(slotName);
        SetProgress(0.15f);
        co_yield nullptr;
    }
    const float from = ProgressBar ? std::max(ProgressBar->value(), 0.15f) : 0.15f;
    co_yield SceneLoader::LoadSceneByIndex(0, LoadingOverlay, ProgressBar.get(), engine::LoadSceneMode::Single, false,
                                           from, 1.0f);
}

void EditorHud::OnApplicationQuit() {
    WorldSaveController* saves = SaveController.get();
    if (!saves || !saves->isReady()) return;
    // A cut not pasted goes back before the layout is written.
    if (Clipboard) Clipboard->Close();
    if (!saves->IsDirty()) return;
    if (saves->IsAutosavePaused()) {
        engine::Debug::LogWarning(std::string(QuitSaveSkippedLog), this);
        return;
    }
    try {
        saves->SaveIfNeeded();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(QuitSaveFailedLog) + e.what(), this);
    } catch (...) {
        engine::Debug::LogWarning(std::string(QuitSaveFailedLog) + "unknown error", this);
    }
}

} // namespace mireholt
