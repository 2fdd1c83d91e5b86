/*
 * Builds the paths of the save system from the application's data folder. The folder getters join
 * a subfolder name to GetRootFolder, and the per-slot builders pass through FileIn, which
 * validates the name before it resolves a path. On Android, AlternativeRoots adds further places
 * to search. The two Android folders and the test override sit in one process-wide cache that has
 * no lock.
 */
#include "saves/SavePaths.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "saves/SaveFileNames.h"
#include "saves/SaveFileSystem.h"
#include "saves/SaveFormat.h"
#include "engine/text/UnicodeText.h"
#include "engine/io/PathJoin.h"

namespace mireholt {

using engine::UnicodeText;
namespace {

namespace fmt = save_format;

// An empty string means the folder has not been computed yet. testRoots is optional so that an
// empty list set by a test differs from no override at all.
struct Cache {
    std::string androidRoot;
    std::string androidExternalFiles;
    std::optional<std::vector<std::string>> testRoots;
};

Cache& C() {
    static Cache cache;
    return cache;
}

} // namespace

std::string SavePaths::GetRootFolder() {
    const std::string& data = engine::Application::persistentDataPath();
    if (engine::Application::platform() == engine::RuntimePlatform::Android) {
        // Computed once on Android, so a later change of the data path is not seen there; the
        // desktop branch joins the path anew on every call.
        if (C().androidRoot.empty()) C().androidRoot = engine::JoinPath(data, fmt::kSaveFolderName);
        return C().androidRoot;
    }
    // The desktop keeps users' files below the application's data folder too, where the rest
    // of the program's files are.
    return engine::JoinPath(data, fmt::kSaveFolderName);
}

std::string SavePaths::SlotsFolder() { return engine::JoinPath(GetRootFolder(), fmt::kSlotsFolderName); }
std::string SavePaths::BackupFolder() { return engine::JoinPath(GetRootFolder(), fmt::kBackupFolderName); }
std::string SavePaths::TempFolder() { return engine::JoinPath(GetRootFolder(), fmt::kTempFolderName); }

std::string SavePaths::FileIn(const std::string& folder, const std::string& name, std::string_view extension) {
    // Validation comes before the join, so an invalid name throws before it can become part of a
    // path.
    SaveFileNames::Validate(name);
    return SaveFileSystem::Resolve(folder, name + std::string(extension));
}

std::string SavePaths::SlotFilePath(const std::string& name) {
    return FileIn(SlotsFolder(), name, fmt::kSaveFileExtension);
}

std::string SavePaths::RootSlotFilePath(const std::string& name) {
    return FileIn(GetRootFolder(), name, fmt::kSaveFileExtension);
}

std::string SavePaths::OlderFormFilePath(const std::string& name) {
    return FileIn(GetRootFolder(), name, fmt::kOlderFormExtension);
}

std::string SavePaths::TempFilePath(const std::string& name) { return FileIn(TempFolder(), name, fmt::kTempFileSuffix); }

void SavePaths::EnsureFolders() {
    SaveFileSystem::CreateFolders(GetRootFolder());
    SaveFileSystem::CreateFolders(SlotsFolder());
    SaveFileSystem::CreateFolders(BackupFolder());
}

std::vector<std::string> SavePaths::AlternativeRoots() {
    // The override is tested before the platform, so tests can use it on the desktop, and an empty
    // override gives no further roots even on Android.
    if (C().testRoots) return *C().testRoots;
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return {};
    return ComputeAlternativeRoots(GetRootFolder(), AndroidExternalFilesFolder(),
                                   engine::Application::persistentDataPath());
}

std::string SavePaths::AndroidExternalFilesFolder() {
    if (!C().androidExternalFiles.empty()) return C().androidExternalFiles;
    // The engine has no Java bridge to ask; the folder older versions fell back to stands in.
    std::string data = engine::Application::persistentDataPath();
    // The base is what precedes the marker: a path made of P, the marker and a rest gives P, and a
    // path without the marker is used whole.
    size_t marker = data.find(fmt::kAndroidMarker);
    std::string base = marker == std::string::npos ? data : data.substr(0, marker);
    C().androidExternalFiles = engine::JoinPath(base, fmt::kAndroidFallbackFolderName);
    return C().androidExternalFiles;
}

std::vector<std::string> SavePaths::ComputeAlternativeRoots(const std::string& root, const std::string& externalFiles,
                                                            const std::string& persistentDataPath) {
    // Order matters, since the first of two equal candidates is kept. With save folder S, root
    // D/S, external files P/F and a data path D that begins with P and the marker, the candidates
    // are P/F/S, D/S and P/S; D/S equals the root, so P/F/S and P/S remain.
    std::vector<std::string> candidates;
    if (!externalFiles.empty()) candidates.push_back(engine::JoinPath(externalFiles, fmt::kSaveFolderName));
    if (!persistentDataPath.empty()) candidates.push_back(engine::JoinPath(persistentDataPath, fmt::kSaveFolderName));
    size_t marker = persistentDataPath.find(fmt::kAndroidMarker);
    if (marker != std::string::npos) candidates.push_back(engine::JoinPath(persistentDataPath.substr(0, marker), fmt::kSaveFolderName));

    std::vector<std::string> roots;
    for (const std::string& candidate : candidates) {
        if (candidate.empty() || UnicodeText::EqualsIgnoreCase(candidate, root)) continue;
        bool seen = false;
        for (const std::string& added : roots) seen = seen || UnicodeText::EqualsIgnoreCase(candidate, added);
        if (!seen) roots.push_back(candidate);
    }
    return roots;
}

void SavePaths::SetAlternativeRootsForTesting(std::optional<std::vector<std::string>> roots) {
    C().testRoots = std::move(roots);
}

} // namespace mireholt
