#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "saves/LegacySaveFile.h"
#include "saves/SaveData.h"
#include "saves/SaveFileError.h"

namespace mireholt {

// Reading a slot's files, choosing the best of them, loading a slot and the older XML form.
// Static; main thread only.
class SlotLoader {
public:
    using Bytes = std::vector<uint8_t>;

    // Reads one file into a normalised document; never throws. On false, why (when given) gets
    // the reason.
    using FileReader =
        std::function<bool(const std::string& path, std::shared_ptr<SaveData>& document, SaveFileProblem* why)>;

    // ----- Reading a slot's files.

    // A whole regular file of 1 to 32 MiB. Never throws.
    static bool ReadFileLimited(const std::string& path, Bytes& bytes);
    // One current-form slot file into a normalised document. Never throws. On false, why (when
    // given) gets the reason and the path.
    static bool TryReadSaveFile(const std::string& path, std::shared_ptr<SaveData>& document,
                                SaveFileProblem* why = nullptr);
    // The slot's current-form files, in order: the slot file, the root slot file, then per
    // alternative root its slots-folder file and its own file. No repeats (ignoring case).
    static std::vector<std::string> CurrentFormCandidates(const std::string& name);
    // The slot's older-form files: the one in the root, then one per alternative root.
    static std::vector<std::string> OlderFormCandidates(const std::string& name);
    // The first existing current-form candidate, else older-form one.
    static std::optional<std::string> FirstExistingFile(const std::string& name);
    // min(pieces, 100,000) × 10, +5 for a thumbnail, +3 for custom images, +2 for reserved
    // data, +1 for a tab other than 0; INT32_MIN for no document.
    static int32_t ContentScore(const SaveData* document);
    // The readable candidate with the highest score (then the latest time, then the earliest
    // in the list). False when none is readable. Every existing candidate the reader refused is
    // added to refused (when given), in list order.
    static bool PickBestCandidate(const std::vector<std::string>& candidates, const FileReader& reader,
                                  std::shared_ptr<SaveData>& document, std::string& path,
                                  std::vector<SaveFileProblem>* refused = nullptr);

    // ----- Loading a slot and the older form.

    // The best of the slot's files in either form, anywhere. A winner that is not the slot file
    // is written into the slot file (moved = true) and its source deleted (an older-form file in
    // the root stays); a readable slot file that it replaces is backed up first. False, nothing
    // touched, for an invalid name or when no file is readable. Write errors are thrown.
    // Every file it refuses is logged (LogRefused). On false, why (when given) gets the reason:
    // InvalidName, the first refused file's, or NoFile with the slot file's path.
    static bool TryLoad(const std::string& name, std::shared_ptr<SaveData>& document, bool& moved,
                        SaveFileProblem* why = nullptr);
    // TryLoad without the name test (the callers test it).
    static bool TryLoadCore(const std::string& name, std::shared_ptr<SaveData>& document, bool& moved,
                            SaveFileProblem* why = nullptr);
    // Logs one warning per refused file of the slot (its name, the file and the reason); a file
    // refused again for the same reason and unchanged since is not logged again in this run.
    static void LogRefused(const std::string& name, std::span<const SaveFileProblem> refused);
    // One file in the current form, else the older form. Never throws. On false, why (when
    // given) gets the reason of the form the file's extension names (the current form unless
    // it is the older form's).
    static bool TryReadAnyFile(const std::string& path, std::shared_ptr<SaveData>& document,
                               SaveFileProblem* why = nullptr);
    static bool TryReadLegacyFile(const std::string& path, LegacySaveFile& legacy, SaveFileProblem* why = nullptr);
    static bool TryReadLegacyData(const std::string& path, std::shared_ptr<SaveData>& document,
                                  SaveFileProblem* why = nullptr);
    // An XML document of the older form (no DOCTYPE; any root and item names; the known fields
    // by name). Never throws.
    static bool ParseLegacyXml(std::span<const uint8_t> bytes, LegacySaveFile& legacy);
};

} // namespace mireholt
