// Saving the open layout: the save with its four switches, the autosave, its pause, the deferred
// thumbnail and the status line.
#include <exception>

#include "engine/core/Debug.h"
#include "saves/MapImageExporter.h"
#include "saves/SaveStorage.h"
#include "saves/SteamCloudBatch.h"
#include "saves/WorldSaveController.h"
#include "shell/AppSettings.h"
#include "shell/SceneHandoff.h"
#include "shell/TabGroup.h"

namespace mireholt {
namespace {

const engine::Color kStatusColour(0.92f, 0.92f, 0.92f, 1);
const engine::Color kStatusErrorColour(1.0f, 0.42f, 0.42f, 1);

std::string MessageOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

bool WorldSaveController::Save(bool makeBackup, bool withThumbnail, bool onlyIfChanged, bool deferThumbnail) {
    if (!isReady_ || autosavePauseCount_ > 0) return false;
    const SaveSwitches s{makeBackup, withThumbnail, onlyIfChanged, deferThumbnail};
    SteamCloudBatch::Run([&] { SaveBody(s); });
    isDirty_ = false;
    return true;
}

bool WorldSaveController::SaveIfNeeded() { return isReady_ && Save(false, true, true, false); }

bool WorldSaveController::SaveIfAutosave() { return isReady_ && Save(false, true, false, false); }

// Take the tab, hash the content, decide on a thumbnail: the autosave snapshots the document for
// a deferred one, the others render it now (a failed render keeps the old picture); write the
// slot (without a thumbnail when it is deferred) and, when deferred, start the routine that
// rewrites it with the picture at the end of the next frame.
void WorldSaveController::SaveBody(const SaveSwitches& s) {
    if (data_ && Tabs) data_->BackgroundTab = Tabs->CurrentIndex;
    ApplyPendingRemovals();
    contentHash_ = ContentHash(data_.get());
    const bool capture = ShouldCaptureThumbnail(s.withThumbnail, s.onlyIfChanged);
    std::shared_ptr<SaveData> snapshot = s.deferThumbnail && capture ? Snapshot(data_.get()) : nullptr;
    if (capture && !s.deferThumbnail) {
        try {
            std::vector<uint8_t> bytes = Exporter->Capture(nullptr);
            if (!bytes.empty()) {
                data_->Thumbnail = MakeBytes(std::move(bytes));
                thumbnailHash_ = contentHash_;
                hasThumbnail_ = true;
            }
        } catch (...) {
            engine::Debug::LogWarning(std::string(CaptureFailedPrefix) + MessageOf(std::current_exception()), this);
        }
    }
    std::string backupPath;
    const int number = WriteSlot(s.makeBackup, capture && s.deferThumbnail, backupPath);
    if (snapshot) StartDeferredThumbnail(contentHash_, number, std::move(snapshot), std::move(backupPath));
}

bool WorldSaveController::ShouldCaptureThumbnail(bool withThumbnail, bool onlyIfChanged) const {
    if (!withThumbnail || !Exporter || !data_ || !data_->PlacedObjects) return false;
    if (onlyIfChanged && hasThumbnail_ && data_->Thumbnail && !data_->Thumbnail->empty())
        return contentHash_ != thumbnailHash_;
    return true;
}

int WorldSaveController::WriteSlot(bool makeBackup, bool stripThumbnail, std::string& backupPath) {
    backupPath.clear();
    const bool strip = stripThumbnail && data_;
    SharedBytes kept;
    if (strip) {
        kept = data_->Thumbnail;
        data_->Thumbnail = MakeBytes();
    }
    struct PutBack {
        WorldSaveController* c;
        bool strip;
        SharedBytes& kept;
        ~PutBack() {
            if (strip) c->data_->Thumbnail = kept;
        }
    } putBack{this, strip, kept};
    if (!data_) data_ = std::make_shared<SaveData>();
    if (makeBackup) backupPath = SaveStorage::WriteAndReturn(slotName_, *data_);
    else SaveStorage::Write(slotName_, *data_);
    return ++saveCounter_;
}

bool WorldSaveController::IsCurrentSave(int saveNumber, const std::shared_ptr<SaveData>& snapshot) const {
    return isReady_ && autosavePauseCount_ <= 0 && saveNumber == saveCounter_ && snapshot && Exporter &&
           SceneHandoff::PendingSave.has_value() && *SceneHandoff::PendingSave == slotName_;
}

void WorldSaveController::StartDeferredThumbnail(int32_t saveHash, int saveNumber, std::shared_ptr<SaveData> snapshot,
                                                 std::string backupPath) {
    if (thumbnailRoutine_) StopCoroutine(thumbnailRoutine_);
    thumbnailRoutine_ = StartCoroutine(DeferredThumbnailRoutine(saveHash, saveNumber, std::move(snapshot), std::move(backupPath)));
}

// At the end of the frame after the save, unless another write came in between: the snapshot's
// picture, then the slot (and the save's backup) written again with it.
engine::IEnumerator WorldSaveController::DeferredThumbnailRoutine(int32_t saveHash, int saveNumber,
                                                                  std::shared_ptr<SaveData> snapshot, std::string backupPath) {
    co_yield nullptr;
    co_yield engine::WaitForEndOfFrame{};
    if (IsCurrentSave(saveNumber, snapshot)) {
        std::vector<uint8_t> bytes;
        try {
            bytes = Exporter->Capture(snapshot.get());
        } catch (...) {
            engine::Debug::LogWarning(std::string(DeferredCaptureFailedPrefix) + MessageOf(std::current_exception()), this);
            bytes.clear();
        }
        if (!bytes.empty() && IsCurrentSave(saveNumber, snapshot)) {
            SharedBytes picture = MakeBytes(std::move(bytes));
            snapshot->Thumbnail = picture;
            try {
                if (backupPath.empty()) SaveStorage::Write(slotName_, *snapshot);
                else SaveStorage::WriteWithCopy(slotName_, *snapshot, backupPath);
                thumbnailHash_ = saveHash;
                hasThumbnail_ = true;
                if (data_ && ContentHash(data_.get()) == saveHash) data_->Thumbnail = picture;
            } catch (...) {
                engine::Debug::LogWarning(std::string(RewriteFailedPrefix) + MessageOf(std::current_exception()), this);
            }
        }
    }
    thumbnailRoutine_ = engine::Coroutine();
}

void WorldSaveController::AutosaveTick() {
    if (!isReady_ || autosavePauseCount_ > 0 || !isDirty_) return;
    try {
        Save(true, true, true, true);
        if (StatusText) StatusText->SetColor(kStatusColour);
        SetStatus(std::string(SavedStatusText));
        StartCoroutine(StatusClearRoutine());
    } catch (const std::exception& e) {
        if (AppSettings::PrivacyMode()) engine::Debug::LogError(std::string(AutosaveFailedLogText), this);
        else engine::Debug::LogError(std::string(AutosaveFailedLogText) + ": " + e.what(), this);
        if (StatusText) StatusText->SetColor(kStatusErrorColour);
        SetStatus(std::string(SaveFailedPrefix) + AppSettings::FormatErrorForDisplay(&e, GenericSaveErrorText));
    }
}

void WorldSaveController::SetStatus(const std::string& text) {
    if (StatusText) StatusText->SetText(text);
}

engine::IEnumerator WorldSaveController::StatusClearRoutine() {
    co_yield engine::WaitForSeconds{StatusClearDelay};
    SetStatus("");
}

engine::IEnumerator WorldSaveController::SaveWhenUnpaused() {
    while (IsAutosavePaused()) co_yield nullptr;
    SaveIfNeeded();
}

void WorldSaveController::PauseAutosave() {
    if (++autosavePauseCount_ != 1) return;
    const std::string name(AutosaveMethodName);
    autosaveWasPending_ = IsInvoking(name);
    CancelInvoke(name);
}

void WorldSaveController::ResumeAutosave() {
    if (autosavePauseCount_ > 0) {
        if (--autosavePauseCount_ != 0) return;
    } else if (autosavePauseCount_ < 0) {
        return;
    }
    if (!autosaveWasPending_) return;
    autosaveWasPending_ = false;
    if (isReady_ && !IsAutosaveArmed()) ArmAutosave(ResumedAutosaveDelay, AutosavePeriod);
}

void WorldSaveController::ArmAutosave(float firstDelay, float period) {
    engine::Ref<WorldSaveController> self(this);
    InvokeRepeating(std::string(AutosaveMethodName), [self] {
        if (self) self->AutosaveTick();
    }, firstDelay, period);
}

void WorldSaveController::ResetSaveState() {
    contentHash_ = thumbnailHash_ = ContentHash(data().get());
    hasThumbnail_ = data_ && data_->Thumbnail && !data_->Thumbnail->empty();
    isDirty_ = false;
}

} // namespace mireholt
