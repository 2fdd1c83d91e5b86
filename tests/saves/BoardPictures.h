#pragma once
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"
#include "saves/ImageMapImporter.h"
#include "shell/ShellFixture.h"

namespace mireholt {

// Pictures of boards as a board export shows them: 2560 × 1920, 32 pixels a cell, the board's
// 80 × 57 cells above the ground strip's three bands, bottom row first.
class BoardPicture {
public:
    using Color32 = engine::Color32;
    static constexpr int W = ImageMapImporter::PictureWidth;
    static constexpr int H = ImageMapImporter::PictureHeight;

    // A board of flat cells in the colours of background (80 × 57, bottom row first), or one colour.
    explicit BoardPicture(const std::vector<Color32>& background) : pixels_(size_t(W) * H) {
        for (int r = 0; r < ImageMapImporter::Rows; ++r)
            for (int c = 0; c < ImageMapImporter::Columns; ++c)
                Fill(c, r, background[size_t((56 - r) * 80 + c)]);
        for (int e = 0; e < 3; ++e) SetBand(e, ImageMapImporter::BandColors[e]);
    }
    explicit BoardPicture(Color32 background) : BoardPicture(std::vector<Color32>(80 * 57, background)) {}

    void SetBand(int entry, Color32 colour) {
        for (int y = 64 - 32 * entry; y < 96 - 32 * entry; ++y)
            for (int x = 0; x < W; ++x) pixels_[size_t(y) * W + size_t(x)] = colour;
    }
    void Fill(int column, int row, Color32 colour) {
        ForCell(column, row, [&](int, int, Color32& p) { p = colour; });
    }
    // A 32 × 32 picture (bottom row first) drawn over the cell, source-over.
    void Draw(int column, int row, const std::vector<Color32>& tile) {
        ForCell(column, row, [&](int x, int y, Color32& p) {
            const Color32 t = tile[size_t(y * 32 + x)];
            auto mix = [&](uint8_t a, uint8_t b) { return uint8_t((a * t.a + b * (255 - t.a) + 127) / 255); };
            p = {mix(t.r, p.r), mix(t.g, p.g), mix(t.b, p.b), 255};
        });
    }
    void Draw(int column, int row, const TileSample& tile) {
        Draw(column, row, std::vector<Color32>(tile.Pixels.begin(), tile.Pixels.end()));
    }
    const std::vector<Color32>& pixels() const { return pixels_; }

    std::vector<uint8_t> Png() const {
        auto t = engine::Texture2D::Create(W, H);
        t->SetPixels32(pixels_);
        return engine::ImageConversion::EncodeToPNG(*t);
    }
    void WritePng(const std::string& path) const { WriteFile(path, Png()); }
    static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

private:
    template <class F>
    void ForCell(int column, int row, F&& f) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                f(x, y, pixels_[size_t(32 * (59 - row) + y) * W + size_t(32 * column + x)]);
    }
    std::vector<Color32> pixels_;
};

// Runs an import frame by frame, collecting what it reports.
struct ImportRun {
    std::vector<std::string> progress;
    std::optional<ImageImportResult> result;
    int reports = 0;
    int frames = 0;

    // Starts the import on a fresh host and steps frames until it reports (at most maxFrames).
    template <class StepFn>
    void Run(const std::string& path, StepFn step, int maxFrames = 200) {
        auto* host = engine::GameObject::New("ImportHost")->AddComponent<CoroutineHost>();
        host->StartCoroutine(ImageMapImporter::ImportFile(
            path, [this](const std::string& t) { progress.push_back(t); },
            [this](const ImageImportResult& r) {
                result = r;
                ++reports;
            }));
        while (!result && frames < maxFrames) {
            step();
            ++frames;
        }
    }
};

} // namespace mireholt
