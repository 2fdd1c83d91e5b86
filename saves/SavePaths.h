#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mireholt {

// Where the files of a slot lie. The root is the application's data folder joined with the
// save-folder name; slot files live in its slots folder, older versions kept them in the root
// itself (and on Android in further roots). Builders of a slot's paths refuse invalid names
// (std::invalid_argument) and give the existing file that matches ignoring case, when one does.
class SavePaths {
public:
    static std::string GetRootFolder();
    static std::string SlotsFolder();
    static std::string BackupFolder();
    static std::string TempFolder();

    static std::string SlotFilePath(const std::string& name);       // slots folder / name.ext
    static std::string RootSlotFilePath(const std::string& name);   // root / name.ext (older place)
    static std::string OlderFormFilePath(const std::string& name);  // root / name.xml
    static std::string TempFilePath(const std::string& name);       // temporary folder / name.tmp
    // folder / name + extension, resolved as above.
    static std::string FileIn(const std::string& folder, const std::string& name, std::string_view extension);

    // Creates the root, the slots folder and the backup folder when missing (not the temporary
    // folder). Throws std::filesystem::filesystem_error.
    static void EnsureFolders();

    // Further roots of older versions: empty except on Android.
    static std::vector<std::string> AlternativeRoots();
    // Android's external files folder (cached); a fallback below the data folder when the
    // platform cannot say.
    static std::string AndroidExternalFilesFolder();
    // The candidates, in order, without the root and without repeats (both ignoring case):
    // externalFiles / save folder, persistentDataPath / save folder, and the part of
    // persistentDataPath before the Android marker / save folder.
    static std::vector<std::string> ComputeAlternativeRoots(const std::string& root, const std::string& externalFiles,
                                                            const std::string& persistentDataPath);
    // Tests put further roots in place on any platform; nullopt restores the platform's.
    static void SetAlternativeRootsForTesting(std::optional<std::vector<std::string>> roots);
};

} // namespace mireholt
