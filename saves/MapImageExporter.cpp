/*
 * Renders the board through one camera into an off-screen target, reads the pixels back and turns
 * them into an exported picture or a thumbnail. An export goes from Update to ExportNow, which
 * frames the view, encodes the pixels and leaves the file to a writer thread. Thumbnails go
 * through DrawThumbnail, which can also show a document that differs from the live board. Both
 * change the live scene for the length of one drawing and undo it in a scope guard, so a throw
 * does not leave the editor altered. Whatever a capture changes must therefore be recorded first
 * and put back by its guard.
 */
#include "saves/MapImageExporter.h"

#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include "editor/BoardGeometry.h"
#include "editor/GridPiece.h"
#include "editor/LayerVisibilityPanel.h"
#include "editor/SpriteIdResolver.h"
#include "engine/core/Debug.h"
#include "engine/core/Instantiate.h"
#include "engine/io/FileWriterThreads.h"
#include "engine/render/ImageConversion.h"
#include "engine/ui/TMP_Text.h"
#include "saves/WorldSaveController.h"
#include "shell/AppSettings.h"
#include "shell/LegacyInput.h"
#include "shell/TabGroup.h"
#include "shell/UserFolders.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Hides the marker by colour alone, so its active flag and renderer stay as they are and only the
// colour needs restoring.
const Color kClear(1, 1, 1, 0);
const Color kNoticeColour(0.92f, 0.92f, 0.92f, 1);
const Color kFailureColour(1.0f, 0.42f, 0.42f, 1);

// Null counts as inactive and SetActive ignores null, so an unset object can be recorded and
// restored without a test at each call.
bool ActiveSelf(const engine::Ref<GameObject>& go) { return go && go->activeSelf(); }
void SetActive(const engine::Ref<GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// Gives null when there is no such object or it has no sprite renderer, so callers test the result
// before touching the colour.
engine::SpriteRenderer* FindMarker() {
    try {
        GameObject* marker = GameObject::Find(MapImageExporter::MarkerObjectName);
        return marker ? marker->GetComponent<engine::SpriteRenderer>() : nullptr;
    } catch (const std::exception&) {
        return nullptr;  // a failed look-up counts as no marker
    }
}

// Runs `restore` when the scope ends, however it ends.
template <class F>
struct Finally {
    // Runs inside a destructor, which is noexcept by default: an exception leaving it would end
    // the program. Everything it captures by reference must be declared before the guard, because
    // locals are destroyed in reverse order.
    F restore;
    ~Finally() { restore(); }
};
// Lets a guard be written with braces around a lambda, whose type cannot be named.
template <class F>
Finally(F) -> Finally<F>;

} // namespace

void MapImageExporter::Start() {
    // Thumbnails do not set a size of their own; they rely on this one, which RestoreView puts
    // back after an export.
    CaptureCamera->SetOrthographicSize(ThumbnailOrthographicSize);
    const float size = CaptureCamera->orthographicSize();
    // The frame is scaled to a fifth of the camera size: a size of 5 gives 5 / 10 * 2 = 1, a size
    // of 20 gives 4.
    ViewFrame->SetLocalScale({size / 10.0f * 2.0f, size / 10.0f * 2.0f, 1.0f});
}

void MapImageExporter::Update() {
    // The key only sets a flag, so several requests before the next export collapse into one, and
    // K typed into the text field is ignored.
    if (!TypingField->isFocused() && LegacyInput::GetKeyDown(engine::KeyCode::K)) exportRequested_ = true;
    if ((exportRequested_ || ExportAlways) && !exportBusy_) {
        // Cleared before the call, so a request made while ExportNow runs is kept for a later
        // frame.
        exportRequested_ = false;
        ExportNow();
    }
}

// --- targets

void MapImageExporter::EnsureTargets(Targets& targets, int width, int height) {
    // Existing targets are reused whatever size is asked for; a different size takes effect only
    // after DropTargets. If either half is missing, both are made anew.
    if (targets.render && targets.readback) return;
    targets.rect = engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    targets.render = engine::RenderTexture::Create(width, height, 24, engine::RenderTextureFormat::Default);
    // Three bytes per pixel without alpha. The row length in Encode and the header from RawHeader
    // both depend on this layout.
    targets.readback = engine::Texture2D::Create(width, height, engine::TextureFormat::RGB24);
}

// Can be called again on targets already dropped, which happens when an export fails after its own
// drop.
void MapImageExporter::DropTargets(Targets& targets) {
    if (targets.render) targets.render->Release();
    targets.render.reset();
    targets.readback.reset();
}

// Camera into the target, the target read back; the camera's target and the active target are
// none again afterwards, also when drawing throws.
void MapImageExporter::RenderAndRead(Targets& targets) {
    Finally reset{[this] {
        if (CaptureCamera) CaptureCamera->SetTargetTexture(nullptr);
        engine::RenderTexture::SetActive(nullptr);
    }};
    if (CaptureCamera) {
        CaptureCamera->SetTargetTexture(targets.render);
        CaptureCamera->Render();
    }
    // ReadPixels copies from the active render target, so this has to come before it. Without a
    // camera nothing is drawn and the target's present content is read.
    engine::RenderTexture::SetActive(targets.render);
    targets.readback->ReadPixels(targets.rect, 0, 0);
}

// --- the view

GameObject* MapImageExporter::CurrentTabBackground(int index) const {
    // Any index outside the list gives null, including the -1 that DrawThumbnail uses when there
    // are no tabs.
    if (index < 0 || index >= static_cast<int>(TabBackgrounds.size())) return nullptr;
    return TabBackgrounds[static_cast<size_t>(index)].get();
}

MapImageExporter::CaptureViewState MapImageExporter::RecordView() {
    CaptureViewState s;
    // The object itself is kept, not its index, so RestoreView acts on the same background that
    // FrameCamera switched on.
    s.tabBackground = Tabs ? CurrentTabBackground(Tabs->CurrentIndex) : nullptr;
    s.hiddenAWasActive = ActiveSelf(HiddenObjectA);
    s.hiddenBWasActive = ActiveSelf(HiddenObjectB);
    s.tabBackgroundWasActive = ActiveSelf(s.tabBackground);
    s.hiddenCWasActive = ActiveSelf(HiddenObjectC);
    if (MapRoot) s.mapScale = MapRoot->localScale();
    if (SecondaryMapRoot) s.secondaryMapScale = SecondaryMapRoot->localScale();
    // The position belongs to this component's own object while the size belongs to CaptureCamera;
    // FrameCamera changes the same two.
    s.cameraPosition = transform()->position();
    if (CaptureCamera) s.orthographicSize = CaptureCamera->orthographicSize();
    s.markerRenderer = FindMarker();
    if (s.markerRenderer) s.markerColor = s.markerRenderer->color();
    return s;
}

// Every change made here needs a field in CaptureViewState and a line in RestoreView, or it would
// stay in the editor after the export.
void MapImageExporter::FrameCamera(const CaptureViewState& s) {
    SetActive(HiddenObjectA, false);
    SetActive(HiddenObjectB, false);
    SetActive(HiddenObjectC, false);
    SetActive(s.tabBackground, true);
    // A fixed scale and camera position replace the current ones, so the picture does not depend
    // on how the user has zoomed or scrolled.
    if (MapRoot) MapRoot->SetLocalScale({2, 2, 1});
    if (SecondaryMapRoot) SecondaryMapRoot->SetLocalScale({2, 2, 1});
    transform()->SetPosition({1, 1, -10});
    if (CaptureCamera) CaptureCamera->SetOrthographicSize(ExportOrthographicSize);
    if (s.markerRenderer) s.markerRenderer->SetColor(kClear);
}

// Expects the state recorded before FrameCamera ran. Roots, camera or marker that were absent are
// skipped, so their default values in the state are not applied.
void MapImageExporter::RestoreView(const CaptureViewState& s) {
    SetActive(HiddenObjectA, s.hiddenAWasActive);
    SetActive(HiddenObjectB, s.hiddenBWasActive);
    SetActive(s.tabBackground, s.tabBackgroundWasActive);
    SetActive(HiddenObjectC, s.hiddenCWasActive);
    if (MapRoot) MapRoot->SetLocalScale(s.mapScale);
    if (SecondaryMapRoot) SecondaryMapRoot->SetLocalScale(s.secondaryMapScale);
    if (s.markerRenderer) s.markerRenderer->SetColor(s.markerColor);
    transform()->SetPosition(s.cameraPosition);
    if (CaptureCamera) CaptureCamera->SetOrthographicSize(s.orthographicSize);
}

// --- the export

// Record the view, make the targets, hold the autosave, frame the doubled board, draw and read
// it back, put everything back and release the autosave; then name, encode and hand the bytes
// to a writer thread, whose completion shows the notice. Busy until this returns, whatever
// happens.
void MapImageExporter::ExportNow() {
    exportBusy_ = true;
    // Stands outside the try block, so the flag stays set through the catch block as well.
    Finally notBusy{[this] { exportBusy_ = false; }};
    try {
        const CaptureViewState view = RecordView();
        // Made before anything in the scene changes, so a failure here leaves nothing to undo.
        EnsureTargets(exportTarget_, ExportWidth, ExportHeight);
        Targets& targets = exportTarget_;
        {
            // Held locally so that the controller resumed is the one that was paused, even if
            // SaveController is changed in between.
            engine::Ref<WorldSaveController> paused = SaveController;
            if (paused) paused->PauseAutosave();
            Finally restore{[&] {
                // The view comes back before autosave resumes, so autosave stays held for as long
                // as the roots have the export scale. The inner scope ends before encoding, which
                // therefore runs with the editor's view already restored.
                RestoreView(view);
                if (paused) paused->ResumeAutosave();
            }};
            FrameCamera(view);
            RenderAndRead(targets);
        }
        // Taken from the target that was drawn, so the file name and the header match the pixels.
        const int width = static_cast<int>(targets.rect.width);
        const int height = static_cast<int>(targets.rect.height);
        const std::string path = BuildExportPath(width, height);
        std::vector<uint8_t> bytes = EncodeWith(*targets.readback, Format);
        // An empty result counts as a failure and takes the same route to the notice as an
        // exception.
        if (bytes.empty()) throw std::runtime_error("the picture could not be encoded");
        std::vector<uint8_t> header = MapImageFormats::HasHeader(Format) ? RawHeader(width, height) : std::vector<uint8_t>{};
        // The encoded bytes are a separate vector, so the targets can go before the writer thread
        // has finished.
        if (!KeepRenderTargets) DropTargets(exportTarget_);

        // The write may complete after this component is gone, so the callback holds a Ref and
        // tests it before use. The path is captured by value because the local one ends with this
        // call.
        engine::Ref<MapImageExporter> self(this);
        engine::FileWriterThreads::Shared().Write(
            path, std::move(bytes), std::move(header), [self, path](bool ok, const std::string& error) {
                if (!self) return;
                if (ok) {
                    self->ShowNotice(std::string(SavedNoticePrefix) + AppSettings::FormatPathForDisplay(path), false);
                } else {
                    engine::Debug::LogWarning("MapImageExporter: " + error, self.get());
                    // The formatter takes an exception, so the writer's message is wrapped in one
                    // and both kinds of failure read alike.
                    const std::runtime_error e(error);
                    self->ShowNotice(std::string(FailedNoticePrefix) + AppSettings::FormatErrorForDisplay(&e, FailedNoticeGeneric),
                                     true);
                }
            });
    } catch (const std::exception& e) {
        // The inner guard has already run when a throw from the drawing arrives here, so only the
        // targets are left to clean up.
        if (!KeepRenderTargets) DropTargets(exportTarget_);
        engine::Debug::LogWarning(std::string("MapImageExporter: the export failed: ") + e.what(), this);
        ShowNotice(std::string(FailedNoticePrefix) + AppSettings::FormatErrorForDisplay(&e, FailedNoticeGeneric), true);
    }
}

std::string MapImageExporter::BuildExportPath(int width, int height) {
    // Emptied first and set only once the folder exists, so after a failure it does not name a
    // folder from an earlier export.
    exportFolder_.clear();
    const std::filesystem::path folder = std::filesystem::absolute(UserFolders::ProgramPictures());
    // An existing folder is accepted; a failure throws and ends in ExportNow's failure notice.
    std::filesystem::create_directories(folder);
    exportFolder_ = folder.string();
    const std::string slot = SaveController ? SaveController->slotName() : std::string();
    return (folder / ExportFileName(slot, width, height, LocalTimeStamp(), Format)).string();
}

// Slot "a/b" at 640 by 480 gives the prefix, then "a_b_640x480_", the time stamp, a dot and the
// format's extension.
std::string MapImageExporter::ExportFileName(std::string_view slotName, int width, int height,
                                             std::string_view timeStamp, MapImageFormat format) {
    std::string name(FileNamePrefix);
    // Separators and control characters become underscores so the slot name stays one path
    // component. The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8
    // names, would otherwise be negative, compare below 0x20 and be replaced.
    for (char c : slotName) name += (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    name += "_" + std::to_string(width) + "x" + std::to_string(height) + "_" + std::string(timeStamp) + "." +
            std::string(MapImageFormats::Extension(format));
    return name;
}

std::string MapImageExporter::LocalTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's struct instead of the shared one that localtime returns, so calls on
    // other threads cannot overwrite it.
    localtime_r(&now, &local);
    // The stamp takes 15 characters and a terminator. Its fields run from year to second at fixed
    // width, so stamps sort by time as plain text.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// For 640 by 480 the lines are the magic, "640 480" and "255", the largest value of an 8-bit
// channel. Pixels must follow the last newline directly.
std::vector<uint8_t> MapImageExporter::RawHeader(int width, int height) {
    const std::string text = std::string(HeaderMagic) + "\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    return {text.begin(), text.end()};
}

std::vector<uint8_t> MapImageExporter::Encode(const engine::Texture2D& readback, MapImageFormat format) {
    switch (format) {
    case MapImageFormat::Jpg: return engine::ImageConversion::EncodeToJPG(readback, 75);
    case MapImageFormat::Png: return engine::ImageConversion::EncodeToPNG(readback);
    // Handed over in the texture's own row order, without the flip that the header formats get
    // below.
    case MapImageFormat::Rgb: return readback.GetRawTextureData();
    case MapImageFormat::Ppm:
    case MapImageFormat::Pnm: break;
    }
    // Rows top first behind the header.
    return RowsTopFirst(readback.GetRawTextureData(), static_cast<size_t>(readback.width()) * 3);
}

// Copies whole rows in reverse order. With 12 bytes and rows of 6, row 0 is taken from offset 6
// and row 1 from offset 0. A row length of zero copies nothing, and bytes beyond the last whole
// row stay zero in the result.
std::vector<uint8_t> MapImageExporter::RowsTopFirst(const std::vector<uint8_t>& raw, size_t rowBytes) {
    std::vector<uint8_t> out(raw.size());
    const size_t rows = rowBytes ? raw.size() / rowBytes : 0;
    for (size_t y = 0; y < rows; ++y) std::copy_n(raw.data() + (rows - 1 - y) * rowBytes, rowBytes, out.data() + y * rowBytes);
    return out;
}

std::vector<uint8_t> MapImageExporter::EncodeWith(const engine::Texture2D& readback, MapImageFormat format) const {
    // An override replaces Encode entirely, including its row flip, while ExportNow still adds the
    // header. For the header formats it must return bare pixel rows in file order.
    return EncoderOverride ? EncoderOverride(readback, format) : Encode(readback, format);
}

// --- thumbnails

std::vector<uint8_t> MapImageExporter::Capture(const SaveData* data) {
    std::vector<uint8_t> bytes;
    // Encoding happens inside the callback because the read-back may be dropped as soon as
    // DrawThumbnail returns. Null data captures the live board; a document is always compared with
    // the board here.
    DrawThumbnail(data, false, [&](const engine::Texture2D& readback) { bytes = EncodeWith(readback, MapImageFormat::Png); });
    return bytes;
}

// Passing true for boardShowsDocument is the caller's promise that the board matches the document:
// the comparison is skipped and the live pieces are drawn as they stand.
std::shared_ptr<engine::Texture2D> MapImageExporter::CapturePixels(const SaveData* data, bool boardShowsDocument) {
    std::shared_ptr<engine::Texture2D> pixels;
    DrawThumbnail(data, boardShowsDocument, [&](const engine::Texture2D& readback) {
        // The kept read-back is drawn over by the next capture.
        pixels = engine::Texture2D::Create(readback.width(), readback.height(), readback.format());
        pixels->LoadRawTextureData(readback.GetRawTextureData());
    });
    return pixels;
}

std::function<std::vector<uint8_t>(const engine::Texture2D&)> MapImageExporter::ThumbnailEncoder() const {
    // Captures a copy of the override and not this object, so the function can outlive the
    // exporter and later changes to EncoderOverride do not reach it.
    return [encoder = EncoderOverride](const engine::Texture2D& readback) {
        return encoder ? encoder(readback, MapImageFormat::Png) : Encode(readback, MapImageFormat::Png);
    };
}

// Record what changes; hide the helpers and the marker; show the document's background alone
// (or the current one for the live board); show every layer of the live board; for a document
// the board does not show as it is, hide the pieces that hold none of its records and draw the
// records no piece holds with temporary objects; draw, read back and hand the read-back to
// `take`; then put back flags, backgrounds, renderers, layers and colour, and drop the temporary
// objects.
void MapImageExporter::DrawThumbnail(const SaveData* data, bool boardShowsDocument,
                                     const std::function<void(const engine::Texture2D&)>& take) {
    const bool hiddenAWasActive = ActiveSelf(HiddenObjectA);
    const bool hiddenBWasActive = ActiveSelf(HiddenObjectB);
    const bool hiddenCWasActive = ActiveSelf(HiddenObjectC);
    engine::Ref<engine::SpriteRenderer> marker = FindMarker();
    const Color markerColour = marker ? marker->color() : Color(1, 1, 1, 1);
    const int tabIndex = data ? data->BackgroundTab : (Tabs ? Tabs->CurrentIndex : -1);
    engine::Ref<GameObject> background = CurrentTabBackground(tabIndex);
    const bool backgroundWasActive = ActiveSelf(background);
    const bool matchPieces = data && !boardShowsDocument;

    // These are declared ahead of the guard that refers to them, and each old state is stored just
    // before its change. A throw half way therefore puts back what was touched so far.
    std::vector<std::pair<engine::Ref<GameObject>, bool>> backgrounds;
    std::vector<std::pair<engine::Ref<engine::Renderer>, bool>> renderers;
    bool pushedShowAll = false;
    engine::Ref<GameObject> temporaryRoot;
    Finally restore{[&] {
        SetActive(HiddenObjectA, hiddenAWasActive);
        SetActive(HiddenObjectB, hiddenBWasActive);
        SetActive(background, backgroundWasActive);
        for (auto& [go, was] : backgrounds) SetActive(go, was);
        for (auto& [r, was] : renderers)
            if (r) r->SetEnabled(was);
        if (pushedShowAll) LayerVisibilityPanel::PopShowAll();
        if (temporaryRoot) {
            // Switched off before it is destroyed, so its sprites are out of view even if the
            // destruction takes effect later.
            temporaryRoot->SetActive(false);
            engine::Object::Destroy(temporaryRoot.get());
        }
        SetActive(HiddenObjectC, hiddenCWasActive);
        if (marker) marker->SetColor(markerColour);
        // Once this runs the read-back may no longer exist, so `take` must copy what it needs and
        // keep no reference.
        if (!KeepRenderTargets) DropTargets(thumbnailTarget_);
    }};
    SetActive(HiddenObjectA, false);
    SetActive(HiddenObjectB, false);
    if (data) {
        for (const auto& b : TabBackgrounds) {
            backgrounds.emplace_back(b, ActiveSelf(b));
            // For a document every background is set, not just the wanted one. If its tab index is
            // out of range, the wanted one is null and all of them go dark.
            SetActive(b, b.get() == background.get());
        }
    } else {
        SetActive(background, true);
    }
    SetActive(HiddenObjectC, false);
    if (marker) marker->SetColor(kClear);
    EnsureTargets(thumbnailTarget_, ThumbnailWidth, ThumbnailHeight);
    LayerVisibilityPanel::PushShowAll();
    // Set only after the push has returned, so the guard pops exactly when there is a push to
    // match.
    pushedShowAll = true;
    if (matchPieces) {
        // MatchPieces fills this before the loop body first runs. The pointers lead into the
        // document's own records and are valid only as long as it is.
        std::vector<const PlacedObjectData*> unheld;
        for (GameObject* piece : MatchPieces(*data, unheld))
            for (engine::Renderer* r : piece->GetComponentsInChildren<engine::Renderer>(true)) {
                // Only the renderers are switched off; the pieces stay active. The old state is
                // kept so that a renderer that was already off is not turned on afterwards.
                renderers.emplace_back(r, r->enabled());
                r->SetEnabled(false);
            }
        if (!unheld.empty()) temporaryRoot = BuildTemporaryMap(*data, unheld);
    }
    // The camera is left where it is, with its current size; unlike an export, a thumbnail sets no
    // framing of its own.
    RenderAndRead(thumbnailTarget_);
    take(*thumbnailTarget_.readback);
}

// A document saved from the board a moment ago differs from it in a few records at most, so
// most pieces can draw their own record: pieces and records are paired by the record's hash.
// Without the save controller's records, or when the custom images differ (a piece's look would
// then differ from its record's), no piece is paired.
std::vector<GameObject*> MapImageExporter::MatchPieces(const SaveData& data, std::vector<const PlacedObjectData*>& unheld) const {
    // Counts instead of a set, because a document may hold equal records and each needs a piece of
    // its own.
    std::unordered_map<int32_t, int> wanted;  // record hash → records of the document not yet paired
    const SaveData* live = SaveController ? SaveController->data().get() : nullptr;
    const bool pair = live && WorldSaveController::HashCustomImages(live->CustomImages) ==
                                  WorldSaveController::HashCustomImages(data.CustomImages);
    // Uses up one count on success. A null record, an unknown hash or a spent count gives false.
    auto take = [&](const PlacedObjectData* record) {
        auto it = record ? wanted.find(WorldSaveController::HashPlacedObject(record)) : wanted.end();
        if (it == wanted.end() || it->second <= 0) return false;
        --it->second;
        return true;
    };
    // Records without a sprite id are left out as they have nothing to draw, so a piece holding
    // one is hidden. When pairing is ruled out the counts stay empty and every take fails.
    auto want = [&] {
        wanted.clear();
        if (!pair || !data.PlacedObjects) return;
        wanted.reserve(data.PlacedObjects->size());
        for (const auto& record : *data.PlacedObjects)
            if (record && !record->SpriteId.empty()) ++wanted[WorldSaveController::HashPlacedObject(record.get())];
    };
    want();
    std::vector<GameObject*> unpaired;
    // Usually every child of MapRoot is a piece holding one record of the live document (the
    // counts agree), and pairing the document's list touches no piece: only the pieces of the
    // records left over are looked up, in their cells of the board index.
    bool found = false;
    const size_t children = MapRoot ? static_cast<size_t>(MapRoot->childCount()) : 0;
    // All the counts must equal the number of children; otherwise some child may be no piece or
    // hold no record, and each child has to be visited.
    if (pair && MapRoot && live->PlacedObjects && live->PlacedObjects->size() == children &&
        SaveController->recordCount() == children && GridPiece::Board().PieceCount() == children) {
        found = true;
        for (const auto& record : *live->PlacedObjects) {
            // Its piece already shows what the document wants, so it stays visible and need not be
            // looked up.
            if (take(record.get())) continue;
            // A cell can hold several pieces, so the holder must sit directly under MapRoot and
            // hold this very record, not merely an equal one.
            GridPiece* holder = nullptr;
            if (record)
                for (GridPiece* piece : GridPiece::Board().At(BoardGeometry::CellOf({record->X, record->Y, record->Z})))
                    if (piece->transform()->parent() == MapRoot.get() && SaveController->RecordOf(piece) == record) holder = piece;
            // A null record or a piece not found in its record's cell means the shortcut's
            // assumption fails, and the full walk below decides instead.
            if (!holder) {
                found = false;
                break;
            }
            unpaired.push_back(holder->gameObject());
        }
    }
    if (!found) {
        // The abandoned shortcut may have used up counts and collected pieces, so both start
        // afresh.
        want();
        unpaired.clear();
        if (MapRoot)
            for (engine::Transform* child : MapRoot->children()) {
                // Without pairing each child is hidden, whether or not it is a piece.
                const GridPiece* piece = pair ? child->GetComponent<GridPiece>() : nullptr;
                if (!piece || !take(SaveController->RecordOf(piece).get())) unpaired.push_back(child->gameObject());
            }
    }
    // What is left in the counts is what no piece holds. If the document has a record twice and
    // one piece holds it, the count went from 2 to 1: the first copy takes that last one and is
    // drawn temporarily, the second finds 0 and is skipped.
    if (data.PlacedObjects)
        for (const auto& record : *data.PlacedObjects)
            if (record && !record->SpriteId.empty() && (!pair || take(record.get()))) unheld.push_back(record.get());
    return unpaired;
}

// The caller takes over the root and must destroy it; all temporary objects hang below it, so that
// one call removes them.
engine::GameObject* MapImageExporter::BuildTemporaryMap(const SaveData& data, const std::vector<const PlacedObjectData*>& records) {
    GameObject* root = GameObject::New(std::string(TemporaryRootName));
    for (const PlacedObjectData* record : records) {
        auto sprite =
            SpriteIdResolver::Resolve(record->Name, record->SpriteId, static_cast<ItemCategory>(record->Category), &data);
        // A record whose sprite cannot be resolved is left out and the rest are still drawn.
        if (!sprite) continue;
        GameObject* go = GameObject::New(record->Name.empty() ? sprite->name() : record->Name);
        go->transform()->SetParent(root->transform(), false);
        // Set after the parent is assigned, so the record's coordinates are the final world
        // position.
        go->transform()->SetPosition({record->X, record->Y, record->Z});
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingOrder(record->Layer);
        // The half opacity follows from the category alone, so it has to be applied here to each
        // temporary sprite.
        if (record->Category == 4) r->SetColor({1, 1, 1, 0.5f});
    }
    return root;
}

// --- the notice

namespace {

// The Ref is taken by value so that it lives in the coroutine across the wait; it is tested
// afterwards because the notice may have been removed meanwhile.
engine::IEnumerator DestroyAfterDelay(engine::Ref<GameObject> target) {
    co_yield engine::WaitForSeconds{MapImageExporter::NoticeSeconds};
    if (target) engine::Object::Destroy(target.get());
}

} // namespace

// Uses nothing but its arguments. Without a prefab the text goes to the log; with one, the host
// must be non-null because it runs the timer.
void MapImageExporter::ShowNoticeOn(engine::MonoBehaviour* host, GameObject* prefab, engine::Transform* parent,
                                    const std::string& text, bool failure) {
    if (!prefab) {
        engine::Debug::Log(text, host);
        return;
    }
    // Laid out by the template's own anchors, under the parent.
    GameObject* toast = engine::Instantiate(prefab, parent);
    // A template without a text label is still shown and removed on time, just with its own
    // content.
    if (auto* label = toast->GetComponentInChildren<engine::TMP_Text>()) {
        label->SetText(text);
        label->SetColor(failure ? kFailureColour : kNoticeColour);
    }
    host->StartCoroutine(DestroyAfterDelay(toast));
}

} // namespace mireholt
