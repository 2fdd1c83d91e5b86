#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/TMP_InputField.h"
#include "saves/MapImageFormat.h"
#include "saves/SaveData.h"

namespace mireholt {

class TabGroup;
class WorldSaveController;

// Renders the board with a capture camera of its own into off-screen targets of its own:
// - the export (the K key, or RequestExport): the whole board at ExportWidth × ExportHeight, the
//   board doubled and framed, encoded by Format and written by a file-writer thread into the
//   program's pictures folder; a notice tells whether the file was written;
// - save thumbnails (Capture): the live board, or a saved document (drawn by the live pieces that
//   hold its records, temporary objects drawing the rest), as a PNG of ThumbnailWidth ×
//   ThumbnailHeight from the camera as the scene placed it.
// Both leave every flag, scale, position, colour, camera setting and render target of the scene
// as they found it, also when rendering or encoding throws. Main thread only, except the file
// write.
class MapImageExporter : public engine::MonoBehaviour {
public:
    // The object whose sprite renderer (the place tool's preview) is made transparent for a capture.
    static constexpr std::string_view MarkerObjectName = "PlacementPreview";
    // Parent of the objects that draw a saved document for its thumbnail; gone after the capture.
    static constexpr std::string_view TemporaryRootName = "MapThumbnailRoot";
    // The subfolder of the pictures folder, the file name's parts and the raw header (width, height).
    static constexpr std::string_view FileNamePrefix = "Map_";
    static constexpr std::string_view HeaderMagic = "P6";
    static constexpr std::string_view SavedNoticePrefix = "Picture saved. ";
    static constexpr std::string_view FailedNoticePrefix = "The picture could not be saved: ";
    static constexpr std::string_view FailedNoticeGeneric = "the file could not be written.";
    static constexpr float NoticeSeconds = 2.0f;
    // Camera settings of the export: the board doubled, seen whole around its doubled centre.
    static constexpr float ExportOrthographicSize = 60.0f;
    static constexpr float ThumbnailOrthographicSize = 30.0f;

    int ExportWidth = 2880;
    int ExportHeight = 2160;
    int ThumbnailWidth = 1440;
    int ThumbnailHeight = 1080;
    // On the exporter's own object (its transform frames the export); drawn only on request.
    engine::Ref<engine::Camera> CaptureCamera;
    // Switched off for every capture and export (the view's edge frame, the scroll hint, ...).
    engine::Ref<engine::GameObject> HiddenObjectA;
    engine::Ref<engine::GameObject> HiddenObjectB;
    engine::Ref<engine::GameObject> HiddenObjectC;
    bool KeepRenderTargets = true;
    MapImageFormat Format = MapImageFormat::Ppm;
    // While true an export starts on every frame in which none runs.
    bool ExportAlways = false;
    // The notice: a template with a text under it, placed under ToastParent (the top level
    // without one).
    engine::Ref<engine::GameObject> ToastPrefab;
    engine::Ref<engine::Transform> ToastParent;
    // Names the file after its slot and holds the autosave back while the view is changed.
    engine::Ref<WorldSaveController> SaveController;
    // Scaled to follow the capture camera's view (size ÷ 10 × 2).
    engine::Ref<engine::Transform> ViewFrame;
    // The background pages; the current page picks the background shown.
    engine::Ref<TabGroup> Tabs;
    std::vector<engine::Ref<engine::GameObject>> TabBackgrounds;
    // While it has the focus the K key does nothing.
    engine::Ref<engine::TMP_InputField> TypingField;
    // The pieces' parent (doubled for exports, hidden for document thumbnails) and the ground and
    // board under it (doubled with the pieces).
    engine::Ref<engine::Transform> MapRoot;
    engine::Ref<engine::Transform> SecondaryMapRoot;

    void Start() override;
    void Update() override;

    // The export runs in the next Update; several requests before it give one export.
    void RequestExport() { exportRequested_ = true; }
    bool exportRequested() const { return exportRequested_; }
    bool exportBusy() const { return exportBusy_; }
    // The whole export now, up to handing the bytes to the writer (the K key's work). Errors are
    // logged and shown in a notice; the scene is restored in every case.
    void ExportNow();

    // The board as a PNG thumbnail: the live one (none) or the document's, every layer shown,
    // the document's records that no live piece holds drawn with temporary objects and the
    // pieces that hold none of them hidden. Throws what rendering or encoding throws, after
    // restoring the scene.
    std::vector<uint8_t> Capture(const SaveData* data = nullptr);
    // The same picture before encoding, as a read-back of its own (RGB, bottom row first) that
    // may be encoded on another thread. With boardShowsDocument (the live pieces are the
    // document's, as right after it was saved from them) the pieces are not paired with the
    // records: they are all drawn, on the document's background.
    std::shared_ptr<engine::Texture2D> CapturePixels(const SaveData* data, bool boardShowsDocument);
    // Encodes such a read-back as the thumbnail's PNG; holds nothing of the exporter, so it may
    // run on another thread, also after the exporter is gone.
    std::function<std::vector<uint8_t>(const engine::Texture2D&)> ThumbnailEncoder() const;

    // Folder and file name of an export of that size, made now (the folder is created).
    std::string BuildExportPath(int width, int height);
    // The folder of the last export.
    const std::string& exportFolder() const { return exportFolder_; }
    // The file's name: prefix, the slot name (characters a file name cannot hold replaced),
    // size, local time and extension.
    static std::string ExportFileName(std::string_view slotName, int width, int height, std::string_view timeStamp,
                                      MapImageFormat format);
    // The local time now as file names carry it ("20260131-235959").
    static std::string LocalTimeStamp();
    // "P6\nW H\n255\n".
    static std::vector<uint8_t> RawHeader(int width, int height);
    // Raw rows of `rowBytes` each, bottom first, turned top first.
    static std::vector<uint8_t> RowsTopFirst(const std::vector<uint8_t>& raw, size_t rowBytes);
    // A notice from `prefab` (a template with a text under it) under parent, in white or in the
    // failure colour, destroyed NoticeSeconds later by a routine of host. Without a prefab the
    // text goes to the log.
    static void ShowNoticeOn(engine::MonoBehaviour* host, engine::GameObject* prefab, engine::Transform* parent,
                             const std::string& text, bool failure);
    // The read-back (RGB, bottom row first) encoded by format; rows flipped to top first for
    // the formats with a header.
    static std::vector<uint8_t> Encode(const engine::Texture2D& readback, MapImageFormat format);

    // The targets, while kept; none before the first capture of that kind.
    const std::shared_ptr<engine::RenderTexture>& exportTarget() const { return exportTarget_.render; }
    const std::shared_ptr<engine::RenderTexture>& thumbnailTarget() const { return thumbnailTarget_.render; }

    // Tests: replaces the encoder of exports (and thumbnails, with PNG asked for).
    std::function<std::vector<uint8_t>(const engine::Texture2D&, MapImageFormat)> EncoderOverride;

    std::string TypeName() const override { return "MapImageExporter"; }

private:
    struct Targets {
        std::shared_ptr<engine::RenderTexture> render;
        std::shared_ptr<engine::Texture2D> readback;
        engine::Rect rect;
    };
    // What a capture changes, recorded before it changes it.
    struct CaptureViewState {
        engine::Ref<engine::GameObject> tabBackground;
        engine::Ref<engine::SpriteRenderer> markerRenderer;
        bool hiddenAWasActive = false;
        bool hiddenBWasActive = false;
        bool tabBackgroundWasActive = false;
        bool hiddenCWasActive = false;
        engine::Vector3 mapScale{1, 1, 1};
        engine::Vector3 secondaryMapScale{1, 1, 1};
        engine::Color markerColor{1, 1, 1, 1};
        engine::Vector3 cameraPosition;
        float orthographicSize = ThumbnailOrthographicSize;
    };

    void EnsureTargets(Targets& targets, int width, int height);
    void DropTargets(Targets& targets);
    void RenderAndRead(Targets& targets);
    engine::GameObject* CurrentTabBackground(int index) const;
    CaptureViewState RecordView();
    void FrameCamera(const CaptureViewState& state);
    void RestoreView(const CaptureViewState& state);
    void DrawThumbnail(const SaveData* data, bool boardShowsDocument,
                       const std::function<void(const engine::Texture2D&)>& take);
    // The pieces under MapRoot that hold none of the document's records, and (into unheld) the
    // records with a sprite id that no piece holds.
    std::vector<engine::GameObject*> MatchPieces(const SaveData& data, std::vector<const PlacedObjectData*>& unheld) const;
    // Objects drawing those records of the document, under a new root.
    engine::GameObject* BuildTemporaryMap(const SaveData& data, const std::vector<const PlacedObjectData*>& records);
    std::vector<uint8_t> EncodeWith(const engine::Texture2D& readback, MapImageFormat format) const;
    void ShowNotice(const std::string& text, bool failure) { ShowNoticeOn(this, ToastPrefab.get(), ToastParent.get(), text, failure); }

    std::string exportFolder_;
    bool exportRequested_ = false;
    bool exportBusy_ = false;
    Targets exportTarget_;
    Targets thumbnailTarget_;
};

} // namespace mireholt
