/*
 * Shows a file dialog by running the first helper program found on the search path and reading its
 * answer. Run builds the arguments, starts the program through ChildProcess and passes the outcome
 * to Interpret. The two helpers take the same request in different shapes, so start path and
 * filter order are worked out once and only the formatting differs.
 */
#include "engine/platform/HelperFileDialogBackend.h"

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// The helpers split a filter at these characters.
std::string Clean(std::string text, const char* separators) {
    // strchr also matches the terminator of `separators`, so a NUL in the text becomes a space too
    // and cannot cut the argument short.
    for (char& c : text)
        if (std::strchr(separators, c) || c == '\n' || c == '\r') c = ' ';
    return text;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

// Where the dialog starts: the initial file (joined to the folder when it is a bare name), or
// the folder itself.
std::string StartPath(const FileDialogRequest& r) {
    // "/home/a" with "x.png" gives "/home/a/x.png". With no file the result keeps its trailing
    // slash, which marks it as a folder, and an absolute initial file ignores the folder.
    std::string dir = r.initialDirectory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (r.initialFile.empty()) return dir;
    if (r.initialFile.front() == '/' || dir.empty()) return r.initialFile;
    return dir + r.initialFile;
}

// Filters in their order, the one to apply first moved to the front.
std::vector<FileDialogRequest::Filter> Ordered(const FileDialogRequest& r) {
    std::vector<FileDialogRequest::Filter> filters = r.filters;
    // Index 2 of A, B, C gives C, A, B. An index past the end leaves the order alone, and index 0
    // needs no move.
    if (r.filterIndex > 0 && r.filterIndex < filters.size()) {
        auto chosen = filters[r.filterIndex];
        filters.erase(filters.begin() + static_cast<std::ptrdiff_t>(r.filterIndex));
        filters.insert(filters.begin(), chosen);
    }
    return filters;
}

} // namespace

const char* HelperFileDialogBackend::ProgramName(Helper helper) {
    return helper == Helper::Zenity ? "zenity" : "kdialog";
}

HelperFileDialogBackend::Options HelperFileDialogBackend::DefaultOptions() {
    Options o;
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // The variable can hold several names separated by colons, so KDE is looked for anywhere in
    // it.
    bool kde = desktop && std::strstr(desktop, "KDE");
    o.helpers = kde ? std::vector<Helper>{Helper::KDialog, Helper::Zenity} : std::vector<Helper>{Helper::Zenity, Helper::KDialog};
    const char* path = std::getenv("PATH");
    o.searchPath = path ? path : "/usr/local/bin:/usr/bin:/bin";
    return o;
}

std::vector<std::string> HelperFileDialogBackend::BuildArguments(Helper helper, const FileDialogRequest& r) {
    // The bare name is a placeholder for Run, which puts the full path here.
    std::vector<std::string> args{ProgramName(helper)};
    std::string start = StartPath(r);
    if (helper == Helper::Zenity) {
        args.push_back("--file-selection");
        if (r.save) args.push_back("--save");
        if (r.save && r.overwritePrompt) args.push_back("--confirm-overwrite");
        // The "--name=value" form keeps a value that starts with a dash a value.
        args.push_back("--title=" + r.title);
        if (!start.empty()) args.push_back("--filename=" + start);
        for (const auto& f : Ordered(r))
            args.push_back("--file-filter=" + Clean(f.description, "|") + " | " + Joined(f.patterns, " "));
        return args;
    }
    // Here the title is an argument of its own after the option, while the start path and filters
    // are recognised by position.
    args.push_back("--title");
    args.push_back(r.title);
    args.push_back(r.save ? "--getsavefilename" : "--getopenfilename");
    // The filters follow the start path, so its place must be filled even when the request names
    // none.
    args.push_back(start.empty() ? std::string("/") : start);
    std::vector<std::string> filters;
    // The patterns come first and the description after the bar, the reverse of the zenity form:
    // "*.png *.jpg|Pictures". Filters are separated by newlines, which is why Clean removes them
    // from descriptions.
    for (const auto& f : Ordered(r)) filters.push_back(Joined(f.patterns, " ") + "|" + Clean(f.description, "|"));
    if (!filters.empty()) args.push_back(Joined(filters, "\n"));
    return args;
}

// The checks run from the outside in: started, exited, exit code, then the text. The exit code
// means nothing unless the earlier ones passed.
FileDialogResult HelperFileDialogBackend::Interpret(const ChildProcess::Outcome& o) {
    if (!o.started) return FileDialogResult::Failed("the file dialog could not be started: " + o.startError);
    if (!o.exited) return FileDialogResult::Failed("the file dialog ended by signal " + std::to_string(o.signal));
    std::string out = o.out;
    // Removes just one newline; a further one is part of the output and makes the path check below
    // refuse it.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    // Tests the untrimmed output, so exit code 1 with even a lone newline is reported as a
    // failure.
    if (o.exitCode == 1 && o.out.empty()) return FileDialogResult::Cancelled();
    if (o.exitCode != 0) {
        // Keeps at most 300 bytes of the helper's error output, so the message stays short enough
        // to show.
        std::string detail = o.err.substr(0, 300);
        while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
        return FileDialogResult::Failed("the file dialog failed with exit code " + std::to_string(o.exitCode) +
                                        (detail.empty() ? "" : ": " + detail));
    }
    if (out.empty()) return FileDialogResult::Cancelled();
    // Truncated output could look like a valid but wrong path, so it is refused along with
    // relative and multi-line answers.
    if (o.outputTruncated || out.front() != '/' || out.find('\0') != std::string::npos ||
        out.find('\n') != std::string::npos)
        return FileDialogResult::Failed("the file dialog did not give one absolute path");
    return FileDialogResult::Chosen(out);
}

FileDialogResult HelperFileDialogBackend::Run(const FileDialogRequest& request) {
    for (Helper helper : options_.helpers) {
        std::optional<std::string> program = ChildProcess::FindInPath(ProgramName(helper), options_.searchPath);
        if (!program) continue;
        std::vector<std::string> args = BuildArguments(helper, request);
        args[0] = *program;
        // Only a helper that is not found leads to the next one. Once one is run its result is
        // final, so a cancel does not open a second dialog.
        return Interpret(ChildProcess::Run(args, options_.onStarted));
    }
    return FileDialogResult::Failed("no file dialog program (zenity or kdialog) is installed");
}

} // namespace engine
