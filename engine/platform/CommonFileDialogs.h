#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileDialogBackend.h"
#include "engine/platform/OpenFileName.h"

namespace engine {

// The open and save dialogs, called with an OpenFileName record as the Windows common dialogs
// are. Modal: the call returns when the dialog closes. A chosen path is also written into
// `lpstrFile`; a saved name without an extension gets the default one. The dialogs run the
// desktop's helper program by default (HelperFileDialogBackend); tests install a scripted one.
class CommonFileDialogs {
public:
    static FileDialogResult GetOpenFileName(OpenFileName& record);
    static FileDialogResult GetSaveFileName(OpenFileName& record);

    // The dialog the record asks for. False, with the reason, for a record that cannot be shown:
    // an initial file longer than `nMaxFile` characters.
    static bool ToRequest(const OpenFileName& record, bool save, FileDialogRequest& request, std::string& error);
    // "Pictures\0*.png;*.jpg\0All\0*.*\0" as description and pattern pairs; an unpaired tail is dropped.
    static std::vector<FileDialogRequest::Filter> ParseFilter(const std::string& filter);
    // Length in UTF-16 units, as the record's buffer counts characters.
    static size_t CharacterCount(const std::string& utf8);

    static FileDialogBackend& backend();
    // The backend SetBackend installed, or null while the helper-program dialogs are in use.
    static std::shared_ptr<FileDialogBackend> installedBackend();
    // Null brings back the helper-program dialogs.
    static void SetBackend(std::shared_ptr<FileDialogBackend> backend);

private:
    static FileDialogResult Show(OpenFileName& record, bool save);
};

} // namespace engine
