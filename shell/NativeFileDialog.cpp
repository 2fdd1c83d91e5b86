/*
 * Builds the record for a system file dialog, runs it and turns what comes back into one result.
 * OpenFile and SaveFile choose the texts and the initial name, Show adds the Documents folder, and
 * ShowIn does the work for both kinds of dialog. The record is shared both ways: its file buffer
 * carries the initial name in and the chosen path out. Failures pass through Fail, so each is
 * logged as well as returned.
 */
#include "shell/NativeFileDialog.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/platform/CommonFileDialogs.h"
#include "shell/AppSettings.h"
#include "shell/UserFolders.h"

namespace mireholt {
namespace {

using engine::FileDialogResult;
using engine::FileDialogStatus;

// Without a NUL, find gives npos and substr then takes the whole text.
std::string UpToNul(const std::string& s) { return s.substr(0, s.find('\0')); }

FileDialogResult Fail(std::string error) {
    engine::Debug::LogWarning("NativeFileDialog: " + error);
    return FileDialogResult::Failed(std::move(error));
}

} // namespace

std::string NativeFileDialog::SaveFileFilter() {
    const std::string ext(AppSettings::SaveFileExtension);
    std::string filter = "Mireholt layouts (*" + ext + ")";
    // Each NUL is appended as a single character: inside a plain literal it would end the text
    // there, and the rest would be lost.
    filter += '\0';
    filter += "*" + ext;
    filter += '\0';
    filter += "All files";
    filter += '\0';
    filter += "*";
    filter += '\0';
    return filter;
}

std::string NativeFileDialog::SaveFileDefaultExtension() { return std::string(AppSettings::SaveFileExtension.substr(1)); }

engine::OpenFileName NativeFileDialog::MakeRecord(bool save, std::string_view title, std::string_view filter,
                                                  std::string_view defaultExtension, std::string_view initialFolder,
                                                  std::string_view initialFile) {
    engine::OpenFileName record;
    record.lStructSize = engine::OpenFileName::kNativeSize;
    // The list ends with one more NUL, as the dialogs expect.
    record.lpstrFilter = std::string(filter) + '\0';
    // The file buffer always holds 1024 characters: the initial file, then NULs.
    const size_t used = engine::CommonFileDialogs::CharacterCount(std::string(initialFile));
    // The padding is counted in the characters CharacterCount reports, not in bytes: a name of 10
    // gets 1014 NULs. The comparison keeps the unsigned subtraction from wrapping round to a huge
    // count if the name is longer than the buffer.
    record.lpstrFile = std::string(initialFile) + std::string(used < FileBufferLength ? FileBufferLength - used : 0, '\0');
    record.nMaxFile = FileBufferLength;
    record.lpstrFileTitle = std::string(FileTitleBufferLength, '\0');
    record.nMaxFileTitle = FileTitleBufferLength;
    record.lpstrInitialDir = std::string(initialFolder);
    record.lpstrTitle = std::string(title);
    record.lpstrDefExt = std::string(defaultExtension);
    record.Flags = save ? engine::OpenFileName::kSaveFlags : engine::OpenFileName::kOpenFlags;
    return record;
}

// One dialog: check that the initial file fits the buffer, fill the record, run the dialog,
// read the chosen path back up to its first NUL. A failure of any kind becomes Failed with a
// text; only the user's own cancel is Cancelled.
FileDialogResult NativeFileDialog::ShowIn(bool save, std::string_view title, std::string_view filter,
                                          std::string_view defaultExtension, std::string_view initialFolder,
                                          std::string_view initialFile) {
    // Has to come before MakeRecord, which neither cuts nor refuses a name that is too long.
    if (engine::CommonFileDialogs::CharacterCount(std::string(initialFile)) > FileBufferLength)
        return Fail("the file name is longer than the dialog's " + std::to_string(FileBufferLength) + " characters");
    engine::OpenFileName record = MakeRecord(save, title, filter, defaultExtension, initialFolder, initialFile);
    FileDialogResult result;
    try {
        // The result is used only for its status and error text; the path is read from the record,
        // which therefore has to outlive the call.
        result = save ? engine::CommonFileDialogs::GetSaveFileName(record)
                      : engine::CommonFileDialogs::GetOpenFileName(record);
    } catch (const std::exception& e) {
        return Fail(std::string("the file dialog could not be shown: ") + e.what());
    }
    switch (result.Status) {
    case FileDialogStatus::Chosen: {
        std::string path = UpToNul(record.lpstrFile);
        // A choice that left no path counts as a cancel, so a caller that gets Chosen here always
        // has a path that is not empty.
        if (path.empty()) return FileDialogResult::Cancelled();
        return FileDialogResult::Chosen(std::move(path));
    }
    case FileDialogStatus::Cancelled:
        return FileDialogResult::Cancelled();
    case FileDialogStatus::Failed:
        return Fail(result.Error.empty() ? "the file dialog failed" : result.Error);
    case FileDialogStatus::None:
        break;
    }
    // Reached when the status is None, so that a dialog without an answer is reported as a failure
    // and not mistaken for a cancel.
    return Fail("the file dialog gave no answer");
}

FileDialogResult NativeFileDialog::Show(bool save, std::string_view title, std::string_view filter,
                                        std::string_view defaultExtension, std::string_view initialFile) {
    return ShowIn(save, title, filter, defaultExtension, UserFolders::Documents(), initialFile);
}

FileDialogResult NativeFileDialog::OpenFile() {
    return Show(false, ImportTitle, SaveFileFilter(), SaveFileDefaultExtension(), "");
}

FileDialogResult NativeFileDialog::SaveFile(std::string_view fileName) {
    const std::string documents = UserFolders::Documents();
    // With Documents at "/docs", the name "a" becomes "/docs/a". When no folder is known the bare
    // name is used, since a leading slash would point it at the root.
    const std::string initial = documents.empty() ? std::string(fileName) : documents + "/" + std::string(fileName);
    return Show(true, ExportTitle, SaveFileFilter(), SaveFileDefaultExtension(), initial);
}

} // namespace mireholt
