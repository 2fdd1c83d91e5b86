#pragma once
#include <deque>
#include <vector>

#include "engine/platform/FileDialogBackend.h"

namespace engine {

// A dialog for tests: answers with the queued results in order and keeps every request it was
// shown. With nothing queued it fails, so a test never hangs on an unexpected dialog.
class ScriptedFileDialogBackend : public FileDialogBackend {
public:
    void Choose(std::string path) { answers_.push_back(FileDialogResult::Chosen(std::move(path))); }
    void Cancel() { answers_.push_back(FileDialogResult::Cancelled()); }
    void Fail(std::string error) { answers_.push_back(FileDialogResult::Failed(std::move(error))); }

    const std::vector<FileDialogRequest>& requests() const { return requests_; }
    size_t pending() const { return answers_.size(); }

    FileDialogResult Run(const FileDialogRequest& request) override {
        requests_.push_back(request);
        if (answers_.empty()) return FileDialogResult::Failed("no scripted answer for this dialog");
        FileDialogResult r = std::move(answers_.front());
        answers_.pop_front();
        return r;
    }

private:
    std::deque<FileDialogResult> answers_;
    std::vector<FileDialogRequest> requests_;
};

} // namespace engine
