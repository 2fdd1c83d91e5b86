/*
 * Turns an OpenFileName record into a request, runs it on the current backend and writes the
 * chosen path back into the record. Both public dialogs go through Show, which differs only by the
 * save flag. The record is changed only on success; a cancel or a failure leaves it as the caller
 * filled it. The backend is shared by the whole program: an installed one if present, otherwise
 * the helper-program dialogs.
 */
#include "engine/platform/CommonFileDialogs.h"
#include "engine/core/StaticReset.h"

#include "engine/platform/HelperFileDialogBackend.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// The record's texts may carry a NUL and leftovers behind it, as C buffers do. Without a NUL, find
// gives npos and the whole text is kept.
std::string UpToNul(const std::string& s) { return s.substr(0, s.find('\0')); }

// Splits at semicolons, trims spaces and skips blank entries: "*.png; *.jpg;" gives "*.png" and
// "*.jpg".
std::vector<std::string> SplitPatterns(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string p = list.substr(start, end - start);
        size_t a = p.find_first_not_of(' '), b = p.find_last_not_of(' ');
        if (a != std::string::npos) out.push_back(p.substr(a, b - a + 1));
        start = end + 1;
    }
    return out;
}

// A static inside a function is created on first use, so it is ready even when another file's
// static initialiser asks for it.
std::shared_ptr<FileDialogBackend>& Installed() {
    static std::shared_ptr<FileDialogBackend> backend;
    return backend;
}

} // namespace

size_t CommonFileDialogs::CharacterCount(const std::string& utf8) { return Utf8::Utf16Length(utf8); }

std::vector<FileDialogRequest::Filter> CommonFileDialogs::ParseFilter(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < filter.size()) {
        size_t end = filter.find('\0', start);
        if (end == std::string::npos) end = filter.size();
        // Two NULs in a row end the list.
        if (end == start) break;
        parts.push_back(filter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<FileDialogRequest::Filter> filters;
    // Stops before a description that has no pattern part: three parts give one filter.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], SplitPatterns(parts[i + 1])});
    return filters;
}

bool CommonFileDialogs::ToRequest(const OpenFileName& record, bool save, FileDialogRequest& request, std::string& error) {
    std::string initialFile = UpToNul(record.lpstrFile);
    // Checked before `request` is touched, so a refused record leaves the caller's request
    // unchanged.
    if (CharacterCount(initialFile) > record.nMaxFile) {
        error = "the initial file name is longer than the dialog's " + std::to_string(record.nMaxFile) + " characters";
        return false;
    }
    request = FileDialogRequest{};
    request.save = save;
    request.title = UpToNul(record.lpstrTitle);
    request.filters = ParseFilter(record.lpstrFilter);
    // The record counts filters from 1 and the request from 0: 2 becomes 1, and 0 (none chosen)
    // falls back to the first.
    request.filterIndex = record.nFilterIndex > 0 ? record.nFilterIndex - 1 : 0;
    request.initialDirectory = UpToNul(record.lpstrInitialDir);
    request.initialFile = initialFile;
    request.defaultExtension = UpToNul(record.lpstrDefExt);
    // Show adds the dot itself, so ".png" and "png" must both end up as "png".
    if (!request.defaultExtension.empty() && request.defaultExtension.front() == '.') request.defaultExtension.erase(0, 1);
    request.fileMustExist = (record.Flags & OpenFileName::OFN_FILEMUSTEXIST) != 0;
    request.overwritePrompt = (record.Flags & OpenFileName::OFN_OVERWRITEPROMPT) != 0;
    return true;
}

FileDialogResult CommonFileDialogs::Show(OpenFileName& record, bool save) {
    FileDialogRequest request;
    std::string error;
    if (!ToRequest(record, save, request, error)) return FileDialogResult::Failed(error);
    FileDialogResult result = backend().Run(request);
    if (result.Status != FileDialogStatus::Chosen) return result;
    // A backend may report Chosen without a path; that counts as a cancel, so `lpstrFile` is never
    // overwritten with nothing.
    if (result.Path.empty()) return FileDialogResult::Cancelled();
    // Only the part after the last slash is searched for a dot, so "/home/v1.2/level" still gets
    // its extension. This runs before the length check, which must see the final path.
    if (save && !request.defaultExtension.empty()) {
        size_t slash = result.Path.rfind('/');
        std::string name = result.Path.substr(slash == std::string::npos ? 0 : slash + 1);
        if (name.find('.') == std::string::npos) result.Path += "." + request.defaultExtension;
    }
    // The buffer needs room for the path and its ending NUL.
    if (record.nMaxFile > 0 && CharacterCount(result.Path) >= record.nMaxFile)
        return FileDialogResult::Failed("the chosen path is longer than the dialog's " + std::to_string(record.nMaxFile) +
                                        " characters");
    // Reached only with a path that fits: an `nMaxFile` of 260 admits up to 259 UTF-16 units, and
    // 0 skips that check.
    record.lpstrFile = result.Path;
    return result;
}

FileDialogResult CommonFileDialogs::GetOpenFileName(OpenFileName& record) { return Show(record, false); }
FileDialogResult CommonFileDialogs::GetSaveFileName(OpenFileName& record) { return Show(record, true); }

FileDialogBackend& CommonFileDialogs::backend() {
    // Built on the first call even when another backend is installed; its default options read the
    // environment at that moment.
    static HelperFileDialogBackend helper;
    if (auto& b = Installed()) return *b;
    return helper;
}

std::shared_ptr<FileDialogBackend> CommonFileDialogs::installedBackend() { return Installed(); }

void CommonFileDialogs::SetBackend(std::shared_ptr<FileDialogBackend> backend) { Installed() = std::move(backend); }

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register([] { engine::CommonFileDialogs::SetBackend(nullptr); });
