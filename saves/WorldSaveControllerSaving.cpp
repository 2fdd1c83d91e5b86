// Saving the open layout: the save with its four switches, the autosave, its pause, the deferred
// thumbnail and the status line.
#include <condition_variable>
#include <exception>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/io/FileWriterThreads.h"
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

// A deferred thumbnail's encode and slot rewrite, run on a writer thread. The thread holds
// `mutex` while it writes the slot's files and writes nothing once `superseded`: a later write
// of the slot sets that under the mutex first, so an older version never lands after a newer one.
struct WorldSaveController::ThumbnailRewrite {
    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool superseded = false;
    bool finished = false;
    // The main thread has taken the outcome.
    bool reported = false;
    SharedBytes picture;  // once it is in the slot
    std::string encodeError;
};

void WorldSaveController::SupersedeRewrite() {
    if (!rewrite_) return;
    {
        std::lock_guard lock(rewrite_->mutex);
        rewrite_->superseded = true;
    }
    rewrite_.reset();
}

void WorldSaveController::WaitForRewrite() {
    if (!rewrite_) return;
    std::unique_lock lock(rewrite_->mutex);
    rewrite_->finishedChanged.wait(lock, [&] { return rewrite_->finished; });
    lock.unlock();
    rewrite_.reset();
}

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
    SupersedeRewrite();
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

// At the end of the frame after the save, unless another write came in between: the
// snapshot's picture is drawn here, from the live pieces (it was saved from them), those changed
// since then standing aside for temporary objects; the encode and the rewrite of the slot (and
// the save's backup) with it go to a writer thread, which works only on the snapshot.
engine::IEnumerator WorldSaveController::DeferredThumbnailRoutine(int32_t saveHash, int saveNumber,
                                                                  std::shared_ptr<SaveData> snapshot, std::string backupPath) {
    co_yield nullptr;
    co_yield engine::WaitForEndOfFrame{};
    if (IsCurrentSave(saveNumber, snapshot)) {
        std::shared_ptr<engine::Texture2D> pixels;
        try {
            const bool boardShowsSnapshot = ContentHash(data().get()) == saveHash;
            pixels = Exporter->CapturePixels(snapshot.get(), boardShowsSnapshot);
        } catch (...) {
            engine::Debug::LogWarning(std::string(DeferredCaptureFailedPrefix) + MessageOf(std::current_exception()), this);
        }
        if (pixels && IsCurrentSave(saveNumber, snapshot)) {
            auto rewrite = std::make_shared<ThumbnailRewrite>();
            auto work = [rewrite, pixels, snapshot, encode = Exporter->ThumbnailEncoder(), slot = slotName_,
                         backup = backupPath] {
                struct Finish {
                    ThumbnailRewrite& r;
                    ~Finish() {
                        std::lock_guard lock(r.mutex);
                        r.finished = true;
                        r.finishedChanged.notify_all();
                    }
                } finish{*rewrite};
                {
                    std::lock_guard lock(rewrite->mutex);
                    if (rewrite->superseded) return;
                }
                std::vector<uint8_t> bytes;
                try {
                    bytes = encode(*pixels);
                } catch (...) {
                    std::lock_guard lock(rewrite->mutex);
                    rewrite->encodeError = MessageOf(std::current_exception());
                    return;
                }
                if (bytes.empty()) return;
                SharedBytes picture = MakeBytes(std::move(bytes));
                snapshot->Thumbnail = picture;
                std::lock_guard lock(rewrite->mutex);
                if (rewrite->superseded) return;
                if (backup.empty()) SaveStorage::Write(slot, *snapshot);
                else SaveStorage::WriteWithCopy(slot, *snapshot, backup);
                rewrite->picture = picture;
            };
            // The pixels are let go here, on the main thread, like every texture.
            engine::Ref<WorldSaveController> self(this);
            auto done = [self, rewrite, pixels, saveHash](bool ok, const std::string& error) {
                rewrite->reported = true;
                if (!self) return;
                if (self->rewrite_ == rewrite) self->rewrite_.reset();
                SharedBytes picture;
                std::string encodeError;
                {
                    std::lock_guard lock(rewrite->mutex);
                    if (rewrite->superseded) return;  // a later write holds the slot
                    picture = rewrite->picture;
                    encodeError = rewrite->encodeError;
                }
                if (!encodeError.empty()) {
                    engine::Debug::LogWarning(std::string(DeferredCaptureFailedPrefix) + encodeError, self.get());
                } else if (!ok) {
                    engine::Debug::LogWarning(std::string(RewriteFailedPrefix) + error, self.get());
                } else if (picture) {
                    self->thumbnailHash_ = saveHash;
                    self->hasThumbnail_ = true;
                    if (self->data_ && ContentHash(self->data().get()) == saveHash) self->data_->Thumbnail = picture;
                }
            };
            engine::FileWriterThreads::Shared().Submit("save slot: " + slotName_, std::move(work), std::move(done));
            rewrite_ = rewrite;
            while (!rewrite->reported) co_yield nullptr;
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
