#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "saves/SaveTime.h"
#include "shell/PreviewStartPanel.h"

// The save browser's own texts, by role, and the few formatting rules its rows and details share.
namespace mireholt::browser_texts {

// Rows and details.
inline constexpr std::string_view kNoDate = "Never saved";
inline constexpr std::string_view kDateLoading = "Reading\u2026";
inline constexpr std::string_view kOneFile = "1 file";
inline constexpr std::string_view kFileCountSuffix = " files";
inline constexpr std::string_view kOneBackup = "1 backup";
inline constexpr std::string_view kBackupCountSuffix = " backups";
inline constexpr std::string_view kSeparator = " \u00b7 ";
inline constexpr std::string_view kBytesUnit = " B";
inline constexpr std::string_view kKilobyteUnit = " KB";
inline constexpr std::string_view kMegabyteUnit = " MB";
inline constexpr std::string_view kBackupTitle = "Restore";
// strftime form of the local time shown.
inline constexpr const char* kDateFormat = "%Y-%m-%d %H:%M";
inline constexpr std::string_view kNoSelectionHint = "Choose a layout to see its details and backups.";
inline constexpr std::string_view kEmptyListHint =
    "No layouts yet. Choose New layout, type a name and press Create to make your first one.";
inline constexpr std::string_view kUnreadablePrefix = "This layout cannot be opened: ";
inline constexpr std::string_view kNoBackups = "No backups yet: the editor makes one each time it saves.";

// Status lines.
inline constexpr std::string_view kClosingMark = ".";
inline constexpr std::string_view kRenamed = "Renamed to ";
inline constexpr std::string_view kDuplicated = "Copied as ";
inline constexpr std::string_view kDeleted = "Deleted ";
inline constexpr std::string_view kDeleteFailed = "Could not delete ";
inline constexpr std::string_view kImported = "Imported ";
inline constexpr std::string_view kExported = "Exported to ";
inline constexpr std::string_view kSelectFirst = "Select a layout first.";
inline constexpr std::string_view kCannotConfirm = "The layout cannot be deleted: the confirmation is missing.";
inline constexpr std::string_view kConfirmPrefix = "Delete \u201c";
inline constexpr std::string_view kConfirmSuffix = "\u201d and all its backups? This cannot be undone.";
inline constexpr std::string_view kInfoFallback = "Done.";
inline constexpr std::string_view kActionFailed = "That did not work: ";
inline constexpr std::string_view kActionFailedFallback = "the files could not be written.";

// The new-slot panel.
inline constexpr std::string_view kNameRequired = "Please type a name for the layout.";
inline constexpr std::string_view kNameUnusable = "Use letters, digits or spaces in the name.";
inline constexpr std::string_view kCreateFailedPrefix = "The layout could not be created: ";
inline constexpr std::string_view kCreateFailedFallback = "the file could not be written.";
inline constexpr std::string_view kCreateFailedVersionFallback = "a layout could not be created.";
inline constexpr std::string_view kPopupButton = "OK";
inline constexpr std::string_view kPictureBusy = "A picture is being read already. Please wait.";
inline constexpr std::string_view kChoosePicture = "Choose a picture of a board\u2026";
inline constexpr std::string_view kReadingPicture = "Reading the picture\u2026";
inline constexpr std::string_view kSavingPicture = "Saving the new layout\u2026";
inline constexpr std::string_view kPictureFailed = "The picture could not be turned into a layout.";
inline constexpr std::string_view kPictureSaveFailedPrefix = "The new layout could not be saved: ";
inline constexpr std::string_view kPictureSaveFailedFallback = "the file could not be written.";
// The default name of a slot made from a picture.
inline constexpr std::string_view kPictureSlotName = "PICTURE";

// Start-up.
inline constexpr std::string_view kVersionPrefix = "Version ";
inline constexpr std::string_view kStatusSeparator = " \u2014 ";
// The switches' captions; the check mark shows the state, so the words stay the same.
inline constexpr std::string_view kPrivacyOn = "Hide paths and error details";
inline constexpr std::string_view kPrivacyOff = "Hide paths and error details";
inline constexpr std::string_view kFullscreenOn = "Full screen";
inline constexpr std::string_view kFullscreenOff = "Full screen";
inline constexpr std::string_view kSyncWarningPrefix = "SaveBrowserMenu: the cloud saves were not brought in: ";
inline constexpr std::string_view kPopupMissingWarning = "SaveBrowserMenu: no message popup to show: ";

// Usage events and the preview's start option.
inline constexpr std::string_view kDesktopStartEvent = "menu_start_desktop";
inline constexpr std::string_view kMobileStartEvent = "menu_start_mobile";
inline constexpr std::string_view kOpenEditorEvent = "open_editor";
inline constexpr std::string_view kOpenPreviewEvent = PreviewStartPanel::OpenPreviewEvent;

// Below 1024 a count of bytes, then kilobytes and megabytes with one decimal (1024 is "1.0 KB").
std::string FormatBytes(int64_t bytes);
// The local time of a file, or kNoDate for the earliest time.
std::string FormatDate(SaveTime time);
std::string FileCountText(int32_t count);
std::string BackupCountText(int32_t count);
// Files, backups and size, separated.
std::string FormatSlotDetails(int32_t files, int32_t backups, int64_t bytes);

} // namespace mireholt::browser_texts
