/*
 * Connects the preview's buttons and its variant dropdown to the composer, the screenshot camera
 * and the panels. Start loads the database, sets up the variants and then attaches the button
 * handlers. The summary is collected from the parts that are switched on when it is opened, and
 * copying takes the text on display instead of collecting it again. Variants are matched by name,
 * ignoring ASCII case, through a map from folded child names to objects.
 */
#include "preview/PreviewToolbar.h"

#include <set>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_Dropdown.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/TextEditor.h"
#include "preview/CatalogDatabaseHolder.h"
#include "preview/CategoryRegistry.h"
#include "preview/ItemSlotComposer.h"
#include "preview/LoadingScreen.h"
#include "preview/ScreenshotCapture.h"
#include "shell/SceneHandoff.h"
#include "shell/SceneLoader.h"

namespace mireholt {
namespace {

// Only ASCII letters change; other bytes pass through, so UTF-8 text stays intact but accented
// capitals still differ from their small forms.
std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

void PreviewToolbar::Start() {
    // The database pointer is read only after EnsureLoaded has run.
    holder->EnsureLoaded();
    database = holder->database;
    SetupVariants();
    auto self = engine::Ref<PreviewToolbar>(this);
    auto wire = [&self](engine::Button* button, void (PreviewToolbar::*handler)()) {
        // The inner lambda copies self and handler, because the listener outlives this function
        // and the outer lambda's reference to self.
        button->onClick().AddListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
    };
    wire(backButton.get(), &PreviewToolbar::OnBack);
    wire(screenshotButton.get(), &PreviewToolbar::RequestScreenshot);
    wire(openPanelButton.get(), &PreviewToolbar::OpenPanel);
    wire(viewToggleButton.get(), &PreviewToolbar::OnToggleView);
    wire(reloadButton.get(), &PreviewToolbar::OnReload);
    wire(closePanelButton.get(), &PreviewToolbar::ClosePanel);
    wire(summaryButton.get(), &PreviewToolbar::OpenSummary);
    wire(copyButton.get(), &PreviewToolbar::CopySummary);
    wire(closeSummaryButton.get(), &PreviewToolbar::CloseSummary);
}

void PreviewToolbar::OnDestroy() {
    // A zero listener value means none is registered, here and in SetupVariants.
    if (variantDropdown && variantListener_) variantDropdown->onValueChanged().RemoveListener(variantListener_);
    variantListener_ = 0;
}

void PreviewToolbar::OnBack() {
    // With the option cleared, a LoadingScreen that starts before a new one is set goes back to
    // the menu.
    SceneHandoff::ClearPendingStartOption();
    StartCoroutine(SceneLoader::LoadSceneByIndex(0, loadingRoot, loadingProgress.get(), engine::LoadSceneMode::Single,
                                                 false, 0, 1));
}

void PreviewToolbar::RequestScreenshot() {
    // The colour is copied at each request, so the picture follows the main camera's current
    // background; with no main camera the capture camera keeps its own.
    if (engine::Camera* main = engine::Camera::main()) captureCamera->SetBackgroundColor(main->backgroundColor());
    captureCamera->gameObject()->GetComponent<ScreenshotCapture>()->captureRequested = true;
}

void PreviewToolbar::OpenPanel() { panel->SetActive(true); }
void PreviewToolbar::ClosePanel() { panel->SetActive(false); }
void PreviewToolbar::OnReload() { composer->ReloadScene(); }

void PreviewToolbar::OnToggleView() {
    composer->ToggleOrReload();
    toggledObject->SetActive(!toggledObject->activeSelf());
}

void PreviewToolbar::OpenSummary() {
    summaryPanel->SetActive(true);
    BuildSummary();
}

void PreviewToolbar::CloseSummary() { summaryPanel->SetActive(false); }

// An item counts as shown while its main part or one of the alternates that stand in for it
// (the dimmed look under a cape, the shaded look under a hat) is on.
void PreviewToolbar::BuildSummary() {
    // Tries again when Start left no database.
    if (!database && holder) {
        holder->EnsureLoaded();
        database = holder->database;
    }
    std::vector<std::string> ids;
    std::set<std::string> seen;
    if (database)
        for (const CategoryInfo& c : CategoryRegistry::Categories())
            for (const auto& item : CategoryRegistry::GetItems(*database, c.id)) {
                item->ResolveParts();
                // An item without a main part is left out, even if one of its alternates is on.
                if (!item->part[0]) continue;
                bool shown = false;
                for (int k : {0, 7, 8}) shown = shown || (item->part[static_cast<size_t>(k)] && item->part[static_cast<size_t>(k)]->activeSelf());
                // The insert comes last so that only shown items with an id enter the set. An id
                // met in two categories is listed once, at its first place.
                if (shown && !item->id.empty() && seen.insert(item->id).second) ids.push_back(item->id);
            }
    if (ids.empty()) {
        summaryText->SetText(std::string(EmptySummaryText));
        // Disabled so that the placeholder text cannot be copied as if it were a summary.
        copyButton->SetInteractable(false);
        return;
    }
    std::string text;
    // Three ids give the lead, then the ids with a separator between them and none at the end.
    for (size_t i = 0; i < ids.size(); ++i) text += (i == 0 ? std::string(SummaryLead) : std::string(SummarySeparator)) + ids[i];
    summaryText->SetText(text);
    copyButton->SetInteractable(true);
}

void PreviewToolbar::CopySummary() {
    engine::TextEditor editor;
    editor.text = summaryText->text();
    // Copy takes the selection, so the whole text has to be selected first.
    editor.SelectAll();
    editor.Copy();
    summaryPanel->SetActive(false);
    copiedIndicator->SetActive(true);
    StartCoroutine(HideCopiedLater());
}

engine::IEnumerator PreviewToolbar::HideCopiedLater() {
    co_yield engine::WaitForSeconds{CopiedSeconds};
    // Tested again because the indicator may have been destroyed during the wait.
    if (copiedIndicator) copiedIndicator->SetActive(false);
}

void PreviewToolbar::SetupVariants() {
    if (!variantDropdown)
        if (engine::GameObject* g = LoadingScreen::FindSceneObject(VariantDropdownName))
            variantDropdown = g->GetComponent<engine::TMP_Dropdown>();
    if (!variantRoot)
        if (engine::GameObject* g = LoadingScreen::FindSceneObject(VariantRootName)) variantRoot = g->transform();
    if (!variantDropdown || !variantRoot) return;
    // Emptied first so that a repeated setup keeps no entry for a child that has since gone.
    variantObjects.clear();
    for (int i = 0; i < variantRoot->childCount(); ++i) {
        engine::GameObject* child = variantRoot->GetChild(i)->gameObject();
        // Child names must differ by more than ASCII case; otherwise the later child takes over
        // the entry.
        variantObjects[Folded(child->name())] = child;
    }
    // Without this, running the setup twice would leave two listeners and handle one change twice.
    if (variantListener_) variantDropdown->onValueChanged().RemoveListener(variantListener_);
    variantListener_ = variantDropdown->onValueChanged().AddListener([self = engine::Ref<PreviewToolbar>(this)](int i) {
        if (self) self->OnVariantSelected(i);
    });
    SelectDefaultVariant();
}

void PreviewToolbar::SelectDefaultVariant() {
    if (!variantDropdown || variantDropdown->options().empty()) return;
    const auto& options = variantDropdown->options();
    for (size_t i = 0; i < options.size(); ++i)
        if (Folded(options[i].text) == Folded(defaultVariantName)) {
            // The value is set silently and the handler called directly, so the variant is applied
            // once, even when the dropdown already stood at this index.
            variantDropdown->SetValueWithoutNotify(static_cast<int>(i));
            OnVariantSelected(static_cast<int>(i));
            return;
        }
    // No option bears the default name, so the dropdown's present choice is applied.
    OnVariantSelected(variantDropdown->value());
}

void PreviewToolbar::OnVariantSelected(int index) {
    if (!variantDropdown) return;
    const auto& options = variantDropdown->options();
    if (options.empty() || index < 0 || index >= static_cast<int>(options.size())) return;
    // Objects are found by the option's text and not by its index, so children may be in a
    // different order from the options. An option \"Dark\" shows a child named \"dark\"; if no
    // child matches, all the variant objects are hidden.
    const std::string chosen = Folded(options[static_cast<size_t>(index)].text);
    for (auto& [name, object] : variantObjects)
        if (object) object->SetActive(name == chosen);
}

} // namespace mireholt
