/*
 * Holds the wording of save-slot failures as compile-time constants, split into sentences for the
 * player and sentences for logs and exceptions. Each constant is a view of a string literal, so it
 * stays valid for the whole run and can be passed around or kept without copying. The inline
 * keyword lets several source files include the header and still share one definition.
 */
#pragma once
#include <string_view>

// The texts the slot operations give the user, by role.
namespace mireholt::save_messages {

inline constexpr std::string_view kInvalidName = "That save name is not valid.";
inline constexpr std::string_view kBackupNotFound = "That backup was not found.";
inline constexpr std::string_view kBackupUnreadable = "That backup cannot be read.";
// One text covers both a missing and an unreadable slot, whereas backups above have a separate
// text for each case.
inline constexpr std::string_view kSlotNotFound = "That save was not found or cannot be read.";
inline constexpr std::string_view kEmptyName = "Please enter a name.";
inline constexpr std::string_view kNameTaken = "A save with that name already exists.";
inline constexpr std::string_view kImportNotFound = "The file to import was not found.";
inline constexpr std::string_view kImportWrongType = "That file is not a save file.";
inline constexpr std::string_view kImportTooLarge = "That file is too large to be a save file.";
inline constexpr std::string_view kImportUnreadable = "That save file cannot be read.";
inline constexpr std::string_view kImportFailed = "The import failed.";
inline constexpr std::string_view kNoDestination = "No destination was chosen.";
inline constexpr std::string_view kExportOntoSlot = "A save cannot be exported onto its own file.";
inline constexpr std::string_view kExportFailed = "The export failed.";

// Errors of the envelope and the codec (for the log and for exceptions).
inline constexpr std::string_view kTooShort = "The save file is too short.";
inline constexpr std::string_view kIntegrityFailed = "The save file failed its integrity check.";
inline constexpr std::string_view kBadCiphertext = "The save file cannot be decrypted.";
inline constexpr std::string_view kTooLarge = "The save is too large.";
inline constexpr std::string_view kWriteFailed = "The save file could not be written.";
// Missing is worded apart from present but unreadable, the same split that UnreadableKind makes in
// SlotLoader.cpp.
inline constexpr std::string_view kNoFile = "The save file does not exist.";
inline constexpr std::string_view kUnreadable = "The save file cannot be read.";
inline constexpr std::string_view kNotADocument = "The save file holds no layout this version can read.";

} // namespace mireholt::save_messages
