// The save browser's actions on slots: select, open, create, rename, duplicate, delete, import,
// export, restore and open, a slot from a picture; and the status lines they report on.
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/text/UnicodeText.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"
#include "saves/ImageImportResult.h"
#include "saves/ImageMapImporter.h"
#include "saves/NameUtil.h"
#include "saves/SaveBrowserMenu.h"
#include "saves/SaveBrowserTexts.h"
#include "saves/SaveStorage.h"
#include "shell/AnalyticsRelay.h"
#include "shell/AppSettings.h"
#include "shell/NativeFileDialog.h"
#include "shell/PictureFileDialog.h"
#include "shell/SceneHandoff.h"
#include "shell/SceneLoader.h"

namespace mireholt {
namespace t = browser_texts;
using engine::FileDialogStatus;

namespace {

// A null object is ignored, so a scene that lacks one of the optional panels still works.
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

} // namespace

// ----- Selection and navigation.

void SaveBrowserMenu::SelectSlot(const std::string& name) {
    // The panel fills in stages: placeholders first, then whatever InfoOf already knows about the
    // slot, then DetailsRoutine.
    selectedSlot_ = name;
    // The routine started for the previous selection is stopped first, or it would run on beside
    // the one started below.
    Stop(detailsRoutine_);
    ShowListHint();
    SetShown(detailsPanel.get(), true);
    if (detailsNameLabel) detailsNameLabel->SetText(name);
    if (renameField) renameField->SetTextWithoutNotify(name);
    if (detailsDateLabel) detailsDateLabel->SetText(std::string(t::kDateLoading));
    if (detailsInfoLabel) detailsInfoLabel->SetText("");
    if (detailsProblemLabel) detailsProblemLabel->SetText("");
    // Undoes the disabled state that ShowProblem may have left for the previous slot.
    if (openButton) openButton->SetInteractable(true);
    ClearThumbnail();
    // An empty name removes the previous slot's rows and keeps the label for a slot without
    // backups hidden, since FillBackupList shows that label just for a named slot.
    FillBackupList("");
    // This wipes the status line, which is why rename, duplicate and import set their success
    // message after calling SelectSlot and not before.
    SetStatus("", White);
    // Without a record the date label keeps its loading text for now.
    if (const SaveSlotInfo* record = InfoOf(name)) UpdateDetailsLabels(record);
    detailsRoutine_ = StartCoroutine(DetailsRoutine(name));
}

void SaveBrowserMenu::ClearSelection() {
    // The delete confirmation keeps its own copy of a slot name, so it is closed along with the
    // selection. Left open, it could still delete a slot that is no longer selected.
    selectedSlot_.clear();
    CloseConfirm();
    SetShown(detailsPanel.get(), false);
    ShowListHint();
}

void SaveBrowserMenu::OpenSelected() {
    if (selectedSlot_.empty()) return;
    // The name is handed over before the load starts, because OpenEditorRoutine takes no slot
    // argument of its own.
    SceneHandoff::SetPendingSave(selectedSlot_);
    StartCoroutine(OpenEditorRoutine());
}

void SaveBrowserMenu::OpenPreview(const std::string& option) {
    // An empty option stands for PreviewStartOption.
    SceneHandoff::SetPendingStartOption(option.empty() ? std::string(PreviewStartOption) : option);
    StartCoroutine(PreviewRoutine());
}

engine::IEnumerator SaveBrowserMenu::OpenEditorRoutine() {
    AnalyticsRelay::TrackEvent(t::kOpenEditorEvent);
    // Keep this in a named local and do not fold it into the co_yield; the reason is noted in
    // ImportFromPictureRoutine.
    engine::IEnumerator load = SceneLoader::LoadSceneByIndex(EditorSceneIndex, loadingRoot, loadingProgress.get(),
                                                             engine::LoadSceneMode::Single, true, 0, 1);
    co_yield std::move(load);
}

engine::IEnumerator SaveBrowserMenu::PreviewRoutine() {
    AnalyticsRelay::TrackEvent(t::kOpenPreviewEvent);
    // Unlike the editor, this scene is loaded by name, and the last argument is
    // PreviewStartPanel::ProgressEnd where the editor's load passes 1.
    engine::IEnumerator load = SceneLoader::LoadSceneByName(std::string(PreviewSceneName), loadingRoot,
                                                            loadingProgress.get(), engine::LoadSceneMode::Single, false, 0,
                                                            PreviewStartPanel::ProgressEnd);
    co_yield std::move(load);
}

// Returns true when the action threw nothing, which does not mean that it succeeded: callers still
// check the flag their lambda set. On false the error has already been shown, so callers just
// return.
bool SaveBrowserMenu::Guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        // The log gets the raw text of the exception, the user the version formatted for display.
        engine::Debug::LogWarning(std::string("SaveBrowserMenu: ") + e.what());
        ShowError(std::string(t::kActionFailed) + AppSettings::FormatErrorForDisplay(&e, t::kActionFailedFallback));
    } catch (...) {
        // Something thrown that is not a std::exception carries no text to read, so the fixed
        // fallback is shown and nothing is logged.
        ShowError(std::string(t::kActionFailed) + std::string(t::kActionFailedFallback));
    }
    return false;
}

void SaveBrowserMenu::RestoreBackupAndOpen(const std::string& backupPath) {
    if (selectedSlot_.empty()) return;
    bool ok = false;
    std::string message;
    // Two kinds of failure are told apart: an exception is reported inside Guarded, while a plain
    // refusal comes back as false with its reason in message.
    if (!Guarded([&] { ok = SaveStorage::RestoreBackup(selectedSlot_, backupPath, message); })) return;
    if (!ok) {
        ShowError(message);
        return;
    }
    // Reached only after a successful restore. A failed one leaves the user in the browser with
    // the error showing.
    SaveBrowserMenu::MarkPending(selectedSlot_);
    SceneHandoff::SetPendingSave(selectedSlot_);
    StartCoroutine(OpenEditorRoutine());
}

// ----- Rename, duplicate, delete.

void SaveBrowserMenu::RenameSelected() {
    if (selectedSlot_.empty()) return;
    // Spaces around the typed name are dropped, so "  Harbour " is submitted as "Harbour". Without
    // a rename field the current name is submitted unchanged.
    const std::string newName = renameField ? std::string(engine::UnicodeText::Trim(renameField->text())) : selectedSlot_;
    bool ok = false;
    std::string finalName, message;
    if (!Guarded([&] { ok = SaveStorage::RenameSlot(selectedSlot_, newName, finalName, message); })) return;
    if (!ok) {
        ShowError(message);
        return;
    }
    // From here on finalName counts and not newName, because the storage reports through it the
    // name the slot ended up with. The member is updated before ReloadList so that the old name is
    // gone while the list is rebuilt.
    selectedSlot_ = finalName;
    ReloadList();
    SelectSlot(finalName);
    SetStatus(std::string(t::kRenamed) + finalName + std::string(t::kClosingMark), White);
}

void SaveBrowserMenu::DuplicateSelected() {
    if (selectedSlot_.empty()) return;
    bool ok = false;
    std::string newName, message;
    if (!Guarded([&] { ok = SaveStorage::DuplicateSlot(selectedSlot_, newName, message); })) return;
    if (!ok) {
        ShowError(message);
        return;
    }
    // The copy becomes the selected slot. On either failure above, the selection stays on the
    // source.
    ReloadList();
    SelectSlot(newName);
    SetStatus(std::string(t::kDuplicated) + newName + std::string(t::kClosingMark), White);
}

// Nothing is deleted here; ConfirmDelete does that once the Yes button is clicked.
void SaveBrowserMenu::AskDeleteSelected() {
    if (selectedSlot_.empty()) return;
    ShowDeleteConfirm();
}

void SaveBrowserMenu::ShowDeleteConfirm() {
    EnsureConfirmDialog();
    // Without a dialog and both of its buttons the deletion is refused, not carried out unasked.
    if (!confirmDialog || !confirmYesButton || !confirmNoButton) {
        ShowError(std::string(t::kCannotConfirm));
        return;
    }
    // A copy, so that the answer applies to the slot named in the question even if the selection
    // changes while the dialog is open.
    const std::string name = selectedSlot_;
    if (confirmMessageLabel)
        confirmMessageLabel->SetText(std::string(t::kConfirmPrefix) + name + std::string(t::kConfirmSuffix));
    // The handlers hold a Ref and test it when clicked, so a click after the menu is gone does
    // nothing.
    engine::Ref<SaveBrowserMenu> self(this);
    // Listeners add up, so the old ones go first. If the user asked about slot A and then about
    // slot B without an answer between, one click on Yes would otherwise delete both.
    confirmYesButton->onClick().RemoveAllListeners();
    confirmYesButton->onClick().AddListener([self, name] {
        if (self) self->ConfirmDelete(name);
    });
    confirmNoButton->onClick().RemoveAllListeners();
    confirmNoButton->onClick().AddListener([self] {
        if (self) self->CloseConfirm();
    });
    confirmDialog->SetActive(true);
}

void SaveBrowserMenu::ConfirmDelete(const std::string& name) {
    CloseConfirm();
    if (name.empty()) return;
    bool deleted = false;
    if (!Guarded([&] { deleted = SaveStorage::DeleteSlot(name); })) return;
    // The list is rebuilt even when DeleteSlot returned false. After an exception it is left as it
    // was, since Guarded has already reported the error.
    ReloadList();
    if (deleted)
        SetStatus(std::string(t::kDeleted) + name + std::string(t::kClosingMark), White);
    else
        ShowError(std::string(t::kDeleteFailed) + name + std::string(t::kClosingMark));
}

// Drops the handlers as well as hiding the dialog, so that no question about an earlier slot stays
// attached to the buttons.
void SaveBrowserMenu::CloseConfirm() {
    if (confirmYesButton) confirmYesButton->onClick().RemoveAllListeners();
    if (confirmNoButton) confirmNoButton->onClick().RemoveAllListeners();
    SetShown(confirmDialog.get(), false);
}

// ----- Import and export.

void SaveBrowserMenu::ImportSlotFile() { HandleImportResult(NativeFileDialog::OpenFile()); }

// Any other status, such as a dialog closed without a choice, ends without a message. So does
// Chosen with an empty path.
void SaveBrowserMenu::HandleImportResult(const engine::FileDialogResult& result) {
    if (result.Status == FileDialogStatus::Chosen && !result.Path.empty())
        ImportFromPath(result.Path);
    else if (result.Status == FileDialogStatus::Failed)
        ShowError(result.Error);
}

void SaveBrowserMenu::ImportFromPath(const std::string& path) {
    bool ok = false;
    std::string name, message;
    // The storage picks the slot's name and returns it in name; the path is not taken apart here.
    if (!Guarded([&] { ok = SaveStorage::ImportSlot(path, name, message); })) return;
    if (!ok) {
        ShowError(message);
        return;
    }
    ReloadList();
    SelectSlot(name);
    SetStatus(std::string(t::kImported) + name + std::string(t::kClosingMark), White);
}

void SaveBrowserMenu::ImportFromNewSavePanel() {
    EnsureNewSavePanel();
    SetPanelStatus("", White);
    // The panel closes before the file dialog opens, because ImportSlotFile reports on the
    // browser's main status line and not on the panel. It stays closed if no file is chosen.
    SetShown(newSavePanel.get(), false);
    ImportSlotFile();
}

void SaveBrowserMenu::ExportSelected() {
    // Says what is missing, where the other slot actions just return when nothing is selected.
    if (selectedSlot_.empty()) {
        ShowError(std::string(t::kSelectFirst));
        return;
    }
    const engine::FileDialogResult result =
        NativeFileDialog::SaveFile(selectedSlot_ + std::string(AppSettings::SaveFileExtension));
    if (result.Status == FileDialogStatus::Failed) {
        ShowError(result.Error);
        return;
    }
    // Leaving the dialog without a choice is not an error, so nothing is reported.
    if (result.Status != FileDialogStatus::Chosen || result.Path.empty()) return;
    bool ok = false;
    std::string message;
    if (!Guarded([&] { ok = SaveStorage::ExportSlot(selectedSlot_, result.Path, message); })) return;
    if (!ok) {
        ShowError(message);
        return;
    }
    // Only the last part of the path is shown: /data/maps/harbour.bin is reported as harbour.bin.
    SetStatus(std::string(t::kExported) + std::filesystem::path(result.Path).filename().string(), White);
}

// ----- A new slot.

void SaveBrowserMenu::ShowNewSavePanel() {
    EnsureNewSavePanel();
    if (newSaveNameField) newSaveNameField->SetText("");
    SetPanelStatus("", White);
    // Either button may be missing from the scene, hence the null test in the loop.
    for (engine::Button* b : {newSaveImportButton.get(), newSavePictureButton.get()})
        if (b) b->gameObject()->SetActive(true);
    SetShown(newSavePanel.get(), true);
    // Focus comes after the panel is shown, because an input field on an inactive object does not
    // take activation.
    if (newSaveNameField) {
        if (engine::EventSystem* events = engine::EventSystem::current())
            events->SetSelectedGameObject(newSaveNameField->gameObject());
        newSaveNameField->ActivateInputField();
    }
}

void SaveBrowserMenu::CancelNewSave() {
    EnsureNewSavePanel();
    if (newSavePanel && newSavePanel->activeSelf()) newSavePanel->SetActive(false);
    // Cleared on the way out, along with the status, so that nothing typed or reported before is
    // left in the panel.
    if (newSaveNameField) newSaveNameField->SetText("");
    SetPanelStatus("", White);
}

void SaveBrowserMenu::CreateNewSave() {
    EnsureNewSavePanel();
    const std::string typed = newSaveNameField ? std::string(engine::UnicodeText::Trim(newSaveNameField->text())) : "";
    // Two different refusals: here nothing but spaces was typed; below something was typed, but no
    // character of it survived sanitizing.
    if (typed.empty()) {
        SetPanelStatus(std::string(t::kNameRequired), Red);
        return;
    }
    const std::string sanitized = SaveStorage::SanitizeName(engine::UnicodeText::Fold(typed));
    if (sanitized.empty()) {
        SetPanelStatus(std::string(t::kNameUnusable), Red);
        return;
    }
    // Not run through Guarded, which would report on the main status line; here the error belongs
    // on the panel.
    try {
        // The name is checked against the existing slots, so a name already in use leads to
        // another one and not to an overwritten slot.
        pendingNewSlot_ = NameUtil::FirstFree(sanitized, SaveStorage::GetSlotNames());
        // A default document is written at once, so the slot exists in storage before the editor
        // is told to open it.
        SaveData document;
        SaveStorage::Write(pendingNewSlot_, document);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("SaveBrowserMenu: a new layout could not be created: ") + e.what());
        const std::string text =
            std::string(t::kCreateFailedPrefix) + AppSettings::FormatErrorForDisplay(&e, t::kCreateFailedFallback);
        SetPanelStatus(text, Red);
        // The error is repeated outside the panel: in a popup on Android, elsewhere behind the
        // version number if that label exists.
        if (engine::Application::platform() == engine::RuntimePlatform::Android)
            ShowMessage(text, std::string(t::kPopupButton), nullptr);
        else if (versionLabel)
            versionLabel->SetText(std::string(t::kVersionPrefix) + engine::Application::version() +
                                  std::string(t::kStatusSeparator) +
                                  AppSettings::FormatErrorForDisplay(&e, t::kCreateFailedVersionFallback));
        // The panel stays open with the typed name in place, so the user can try again.
        return;
    }
    SetShown(newSavePanel.get(), false);
    if (newSaveNameField) newSaveNameField->SetText("");
    SetPanelStatus("", White);
    SceneHandoff::SetPendingSave(pendingNewSlot_);
    StartCoroutine(OpenEditorRoutine());
}

// ----- A slot from a picture.

void SaveBrowserMenu::ImportPictureFromPanel() {
    EnsureNewSavePanel();
    if (pictureImportBusy_) {
        SetPanelStatus(std::string(t::kPictureBusy), Yellow);
        return;
    }
    // Set before the dialog opens, so a second request is turned away above. It is cleared below
    // when no picture comes back; otherwise the routine clears it.
    pictureImportBusy_ = true;
    SetPanelStatus(std::string(t::kChoosePicture), White);
    const engine::FileDialogResult result = PictureFileDialog::OpenPicture();
    if (result.Status == FileDialogStatus::Chosen && !result.Path.empty()) {
        pictureRoutine_ = StartCoroutine(ImportFromPictureRoutine(result.Path));
    } else if (result.Status == FileDialogStatus::Failed) {
        pictureImportBusy_ = false;
        SetPanelStatus(result.Error, Red);
    } else {
        pictureImportBusy_ = false;
        SetPanelStatus("", White);
    }
}

void SaveBrowserMenu::StartPictureImport(const std::string& path) {
    // Enters the same routine as ImportPictureFromPanel with a path already at hand, so no dialog
    // is opened.
    EnsureNewSavePanel();
    pictureRoutine_ = StartCoroutine(ImportFromPictureRoutine(path));
}

// In order: a frame to show that the picture is being read; the importer over its frames, its
// progress on the panel; a failure ends here in red; a layout is saved under a new name (a
// write error ends in red too); then the editor opens it.
engine::IEnumerator SaveBrowserMenu::ImportFromPictureRoutine(std::string path) {
    // The path parameter is a value and not a reference, because the coroutine runs on after the
    // caller's string is gone.
    SetPanelStatus(std::string(t::kReadingPicture), White);
    co_yield nullptr;
    engine::Ref<SaveBrowserMenu> self(this);
    // Shared between this coroutine and onDone, which may be kept by the importer. An empty
    // optional after the import means that onDone was not called.
    auto result = std::make_shared<std::optional<ImageImportResult>>();
    // Named locals, never temporaries, in a co_yield: GCC 12 destroys such temporaries twice.
    ImageMapImporter::ProgressCallback onProgress = [self](const std::string& progress) {
        if (self) self->SetPanelStatus(progress, White);
    };
    ImageMapImporter::DoneCallback onDone = [result](const ImageImportResult& r) { *result = r; };
    engine::IEnumerator import = ImageMapImporter::ImportFile(path, std::move(onProgress), std::move(onDone));
    co_yield std::move(import);
    // Three cases count as failure: no result at all, a result marked as failed, and a success
    // without data. The importer's own message is preferred; the general text stands in when there
    // is none.
    if (!*result || !(*result)->Success || !(*result)->Data) {
        const std::string message =
            *result && !(*result)->Message.empty() ? (*result)->Message : std::string(t::kPictureFailed);
        SetPanelStatus(message, Red);
        // Must be cleared before leaving, or the next attempt would be refused as busy.
        pictureImportBusy_ = false;
        co_return;
    }
    SetPanelStatus(std::string(t::kSavingPicture), White);
    // Gives the saving text a frame to appear before the write, which runs in one go within this
    // step.
    co_yield nullptr;
    try {
        const std::string name = NameUtil::MakeUnique(SaveStorage::GetSlotNames());
        SaveStorage::Write(name, *(*result)->Data);
        // Set after the write, so a failed write leaves the earlier value alone.
        pendingNewSlot_ = name;
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("SaveBrowserMenu: the picture's layout could not be saved: ") + e.what());
        SetPanelStatus(std::string(t::kPictureSaveFailedPrefix) +
                           AppSettings::FormatErrorForDisplay(&e, t::kPictureSaveFailedFallback),
                       Red);
        pictureImportBusy_ = false;
        co_return;
    }
    SetShown(newSavePanel.get(), false);
    if (newSaveNameField) newSaveNameField->SetText("");
    SetPanelStatus("", White);
    SceneHandoff::SetPendingSave(pendingNewSlot_);
    pictureImportBusy_ = false;
    // Yielded from here and not started separately, so this routine lasts until the editor load
    // has run.
    engine::IEnumerator open = OpenEditorRoutine();
    co_yield std::move(open);
}

void SaveBrowserMenu::OnPictureImportFinished(const std::string& error) {
    // An empty error means success: it hides the panel's line, while any other text is shown in
    // red.
    pictureImportBusy_ = false;
    SetPanelStatus(error, error.empty() ? White : Red);
}

// ----- Status lines.

void SaveBrowserMenu::SetStatus(const std::string& text, engine::Color colour) {
    if (statusLabel) {
        // The earlier message's timer is stopped first. Otherwise a message shown one second
        // before that timer ran out would vanish after that one second.
        Stop(statusClearRoutine_);
        statusLabel->SetText(text);
        statusLabel->SetColor(colour);
        statusLabel->gameObject()->SetActive(!text.empty());
        if (!text.empty()) statusClearRoutine_ = StartCoroutine(StatusClearRoutine());
        return;
    }
    // Without a status label the text is appended to the version number. That line has no timer,
    // and an empty text leaves it as it is.
    if (versionLabel && !text.empty())
        versionLabel->SetText(std::string(t::kVersionPrefix) + engine::Application::version() +
                              std::string(t::kStatusSeparator) + text);
}

engine::IEnumerator SaveBrowserMenu::StatusClearRoutine() {
    // Counts real time, so the message also goes away while the game's time scale is zero.
    co_yield engine::WaitForSecondsRealtime{StatusClearSeconds};
    if (statusLabel) {
        statusLabel->SetText("");
        statusLabel->gameObject()->SetActive(false);
    }
    // The handle is reset because this routine is over; SetStatus would otherwise stop a finished
    // one.
    statusClearRoutine_ = engine::Coroutine();
}

void SaveBrowserMenu::SetPanelStatus(const std::string& text, engine::Color colour) {
    EnsureNewSavePanel();
    // The label itself is preferred, then a text component on the status object.
    engine::TMP_Text* label = panelStatusLabel ? panelStatusLabel.get()
                              : panelStatusObject ? panelStatusObject->GetComponent<engine::TMP_Text>()
                                                  : nullptr;
    if (label) {
        label->SetText(text);
        label->SetColor(colour);
        label->gameObject()->SetActive(!text.empty());
    } else if (panelStatusObject) {
        // An object without a text component can only be shown or hidden, so the wording and
        // colour are lost.
        panelStatusObject->SetActive(!text.empty());
    }
}

void SaveBrowserMenu::ShowError(const std::string& text) {
    // An empty text is ignored, so it cannot wipe a message that is already showing.
    if (!text.empty()) SetStatus(text, Red);
}

void SaveBrowserMenu::ShowInfo(const std::string& text) { SetStatus(text.empty() ? std::string(t::kInfoFallback) : text, White); }

void SaveBrowserMenu::ShowMessage(const std::string& text, const std::string& buttonLabel, std::function<void()> onClose) {
    EnsurePopup();
    if (!messagePopup || !messageButton) {
        engine::Debug::LogWarning(std::string(t::kPopupMissingWarning) + text);
        // With no popup to close, the callback runs at once, so whatever the caller hung on the
        // closing still happens.
        if (onClose) onClose();
        return;
    }
    if (messageLabel) messageLabel->SetText(text);
    if (messageButtonLabel) messageButtonLabel->SetText(buttonLabel);
    // One button serves every message, so the listener of an earlier one is removed; a click would
    // otherwise run its onClose too.
    messageButton->onClick().RemoveAllListeners();
    engine::Ref<SaveBrowserMenu> self(this);
    messageButton->onClick().AddListener([self, onClose] {
        if (!self) return;
        self->messagePopup->SetActive(false);
        self->messageButton->onClick().RemoveAllListeners();
        if (onClose) onClose();
    });
    messagePopup->SetActive(true);
}

} // namespace mireholt
