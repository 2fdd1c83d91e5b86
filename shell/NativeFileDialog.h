#pragma once
#include <string>
#include <string_view>

#include "engine/platform/FileDialogResult.h"
#include "engine/platform/OpenFileName.h"

namespace mireholt {

// The desktop's open and save dialogs for save-slot files, called through the OpenFileName
// record as the common dialogs take it. Modal: a call returns when the dialog closes. Every
// outcome is a result: Chosen with the path, Cancelled when the user closed the dialog without
// a file, Failed with an error text (also logged) when anything went wrong, an initial name
// that does not fit the dialog's 1024-character buffer included. Main thread only.
class NativeFileDialog {
public:
    static constexpr uint32_t FileBufferLength = 1024;
    static constexpr uint32_t FileTitleBufferLength = 256;
    static constexpr std::string_view ImportTitle = "Import a layout";
    static constexpr std::string_view ExportTitle = "Export the layout";

    // Description and pattern pairs, each part ended by a NUL: save-slot files, then all files.
    static std::string SaveFileFilter();
    // The save-slot extension without its dot.
    static std::string SaveFileDefaultExtension();

    // A dialog that opens in the user's Documents folder: the save dialog (asks before it
    // overwrites) when save is set, else the open dialog (existing files only). A non-empty
    // initial file (a name, or a full path) is shown in the dialog.
    static engine::FileDialogResult Show(bool save, std::string_view title, std::string_view filter,
                                         std::string_view defaultExtension, std::string_view initialFile);
    // The same, opening in initialFolder.
    static engine::FileDialogResult ShowIn(bool save, std::string_view title, std::string_view filter,
                                           std::string_view defaultExtension, std::string_view initialFolder,
                                           std::string_view initialFile);
    // Import: an existing save-slot file.
    static engine::FileDialogResult OpenFile();
    // Export: where to write the slot, starting from Documents/fileName.
    static engine::FileDialogResult SaveFile(std::string_view fileName);

    // The record ShowIn hands to the dialog (its initial-file check already passed).
    static engine::OpenFileName MakeRecord(bool save, std::string_view title, std::string_view filter,
                                           std::string_view defaultExtension, std::string_view initialFolder,
                                           std::string_view initialFile);
};

} // namespace mireholt
