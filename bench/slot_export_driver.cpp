// slot_export_driver SLOT_FILE OUT.png: opens a save-slot file in the editor scene on a headless
// player, exports the whole board as the K key does (full size, PNG) and writes it to OUT.png,
// so the whole job (start, load, export, write) can be timed as one process:
//   time build/release/bench/slot_export_driver layout.mhsave /tmp/board.png
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "bench/EditorBenchSupport.h"
#include "engine/assets/Resources.h"
#include "engine/backend/Player.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/io/FileWriterThreads.h"
#include "engine/ui/UIRuntime.h"
#include "saves/MapImageExporter.h"
#include "saves/SavePaths.h"
#include "saves/WorldSaveController.h"
#include "scenes/Scenes.h"
#include "shell/SceneHandoff.h"

namespace fs = std::filesystem;
using namespace mireholt;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: slot_export_driver SLOT_FILE OUT.png\n";
        return 2;
    }
    const fs::path slotFile = argv[1];
    const fs::path out = fs::absolute(argv[2]);
    std::error_code ec;
    if (!fs::is_regular_file(slotFile, ec)) {
        std::cerr << "slot_export_driver: no such file: " << slotFile << "\n";
        return 2;
    }
    const fs::path dataDir = fs::temp_directory_path() / ("mireholt-export-" + std::to_string(::getpid()));
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code e;
            fs::remove_all(dir, e);
        }
    } cleanup{dataDir};
    engine::Application::ConfigurePaths(dataDir.string(), bench::ContentDir());
    engine::Resources::LoadIndex(bench::ContentDir());

    // The file becomes a slot of a data folder of our own, named after the file.
    const std::string slot = slotFile.stem().string();
    fs::create_directories(SavePaths::SlotsFolder());
    fs::copy_file(slotFile, SavePaths::SlotFilePath(slot), fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::cerr << "slot_export_driver: cannot copy the slot: " << ec.message() << "\n";
        return 1;
    }

    engine::PlayerOptions options;
    options.headless = true;
    options.backend.width = 1280;
    options.backend.height = 720;
    auto player = std::make_unique<engine::Player>(options);
    engine::UIRuntime::Install(player->runtime(), *player);
    RegisterScenes();
    SceneHandoff::SetPendingSave(slot);
    engine::SceneManager::LoadScene(1);
    WorldSaveController* controller = nullptr;
    for (int i = 0; i < 5000 && !controller; ++i) {
        player->Step();
        if (auto* c = WorldSaveController::Instance(); c && c->isReady()) controller = c;
        if (!SceneHandoff::HasPendingSave()) break;  // the load gave up
    }
    if (!controller || !controller->Exporter) {
        std::cerr << "slot_export_driver: the slot did not open\n";
        return 1;
    }

    MapImageExporter& exporter = *controller->Exporter;
    exporter.Format = MapImageFormat::Png;
    exporter.ExportNow();
    engine::FileWriterThreads::Shared().WaitAll();
    player->Step();  // the writer's completion
    fs::path written;
    for (const auto& e : fs::directory_iterator(exporter.exportFolder(), ec))
        if (e.path().extension() == ".png") written = e.path();
    if (written.empty()) {
        std::cerr << "slot_export_driver: the export wrote no picture\n";
        return 1;
    }
    fs::copy_file(written, out, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::cerr << "slot_export_driver: cannot write " << out << ": " << ec.message() << "\n";
        return 1;
    }
    std::cout << out.string() << "\n";
    return 0;
}
