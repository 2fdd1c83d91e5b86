/*
 * Tests the file dialogs in layers, from the caller's record down to the helper process. A record
 * becomes a request in ToRequest, a backend answers the request, and the answer comes back as a
 * result and, when a path was chosen, in the record's own buffer. The helper-program backend is
 * taken apart the same way: BuildArguments and Interpret are checked as plain functions on
 * hand-made input, then Run is checked against small shell scripts in a temporary folder. The
 * scripted backend stands in for the whole lower half with queued answers, so no real dialog opens
 * here.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/CommonFileDialogs.h"
#include "engine/platform/HelperFileDialogBackend.h"
#include "engine/platform/ScriptedFileDialogBackend.h"

namespace engine {
namespace {

using Helper = HelperFileDialogBackend::Helper;
using Filter = FileDialogRequest::Filter;

// A literal with its NULs, without the one that ends it.
template <size_t N>
std::string Bytes(const char (&s)[N]) {
    // The length is passed because construction from a bare pointer would stop at the first NUL.
    // For "Lonely\0" N is 8 and the result has 7 characters, the written NUL included.
    return std::string(s, N - 1);
}

// Two pairs of description and patterns, each text closed by one NUL. No second NUL follows the
// last one, so the parser also has to take the end of the string as the end of the list.
const std::string kFilter = Bytes("Layouts (*.mhs)\0*.mhs\0All files\0*.*\0");

// A record filled the way the program's save and open dialogs fill it.
OpenFileName Record(bool save, const std::string& initialFile = "") {
    OpenFileName r;
    r.lpstrFilter = kFilter;
    // NULs fill the buffer to exactly 1024 characters: "Castle.mhs" is 10 long and gets 1014
    // behind it. The name passed in must not exceed 1024, because the unsigned subtraction would
    // wrap to a huge length. Tests of longer names therefore assign lpstrFile afterwards.
    r.lpstrFile = initialFile.empty() ? std::string(1024, '\0') : initialFile + std::string(1024 - initialFile.size(), '\0');
    r.nMaxFile = 1024;
    r.lpstrFileTitle = std::string(256, '\0');
    r.nMaxFileTitle = 256;
    r.lpstrInitialDir = "/home/someone/Documents";
    r.lpstrTitle = "Export layout";
    r.lpstrDefExt = "mhs";
    r.Flags = save ? OpenFileName::kSaveFlags : OpenFileName::kOpenFlags;
    return r;
}

// ---------------------------------------------------------------- the record

TEST(OpenFileNameRecord, FlagsAreTheDialogsOwnValues) {
    // The two values differ in two bits: 0x1000 is set only for opening and 0x2 only for saving.
    // Written-out literals make a change to either constant fail here.
    EXPECT_EQ(OpenFileName::kOpenFlags, 0x81808u);
    EXPECT_EQ(OpenFileName::kSaveFlags, 0x8080Au);
    EXPECT_EQ(OpenFileName{}.lStructSize, 152u);
}

// Texts are read in pairs and an empty text ends the list, so what follows the two NULs after "*"
// is never parsed. Within a pair the patterns are split at semicolons and the blank before "*.jpg"
// is dropped.
TEST(CommonFileDialogsFilter, ParsesPairsUpToTheDoubleNul) {
    auto filters = CommonFileDialogs::ParseFilter(Bytes("Pictures\0*.png; *.jpg;*.jpeg\0All\0*\0\0Ignored\0*.x\0"));
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Pictures");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.png", "*.jpg", "*.jpeg"}));
    EXPECT_EQ(filters[1].patterns, std::vector<std::string>{"*"});
    // A description without a pattern text after it gives no filter at all, rather than one with
    // an empty pattern list.
    EXPECT_EQ(CommonFileDialogs::ParseFilter(Bytes("Lonely\0")).size(), 0u);
    EXPECT_EQ(CommonFileDialogs::ParseFilter("").size(), 0u);
}

TEST(CommonFileDialogsRequest, TakesTheRecordsTextsUpToTheirNul) {
    OpenFileName r = Record(true, "Castle.mhs");
    // The junk behind the NUL has to disappear. The strings carry their full length, so copying
    // one whole would take the junk and the buffer's padding along.
    r.lpstrTitle = Bytes("Export layout\0junk");
    FileDialogRequest q;
    std::string error;
    ASSERT_TRUE(CommonFileDialogs::ToRequest(r, true, q, error)) << error;
    EXPECT_TRUE(q.save);
    EXPECT_TRUE(q.overwritePrompt);
    EXPECT_FALSE(q.fileMustExist);
    EXPECT_EQ(q.title, "Export layout");
    EXPECT_EQ(q.initialFile, "Castle.mhs");
    EXPECT_EQ(q.initialDirectory, "/home/someone/Documents");
    EXPECT_EQ(q.defaultExtension, "mhs");
    EXPECT_EQ(q.filters.size(), 2u);
    EXPECT_EQ(q.filterIndex, 0u);
}

// One row of the length test. The name becomes part of the test's name, so it must be unique and
// made of letters and digits only.
struct InitialNameCase {
    const char* name;
    std::string file;
    bool accepted;
};

class InitialNameLength : public testing::TestWithParam<InitialNameCase> {};

// The limit is nMaxFile, which Record sets to 1024, and a name of exactly that length still passes
// without a closing NUL. The error text has to be empty exactly when the name is accepted, so a
// refusal always carries a reason.
TEST_P(InitialNameLength, FitsTheBufferOrFails) {
    OpenFileName r = Record(true);
    r.lpstrFile = GetParam().file;  // exactly as long as the name: no padding left
    FileDialogRequest q;
    std::string error;
    EXPECT_EQ(CommonFileDialogs::ToRequest(r, true, q, error), GetParam().accepted);
    EXPECT_EQ(error.empty(), GetParam().accepted) << error;
}

// "é" is one character in two bytes; a character beyond the basic plane takes two.
INSTANTIATE_TEST_SUITE_P(Names, InitialNameLength,
                         testing::Values(InitialNameCase{"Exactly1024", std::string(1024, 'a'), true},
                                         InitialNameCase{"Over1024", std::string(1025, 'a'), false},
                                         InitialNameCase{"TwoByteLetters", [] {
                                             std::string s;
                                             // This makes 2048 bytes but only 1024 characters, and
                                             // it must pass, so the limit cannot be counting
                                             // bytes. The astral row is the opposite case: 1023
                                             // letters plus one character that counts as two make
                                             // 1025, which is one too many.
                                             for (int i = 0; i < 1024; ++i) s += "\xC3\xA9";
                                             return s;
                                         }(), true},
                                         InitialNameCase{"AstralOver", std::string(1023, 'a') + "\xF0\x9F\x98\x80", false}),
                         [](const testing::TestParamInfo<InitialNameCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- through a scripted backend

class ScriptedDialogs : public PlatformFixture {
protected:
    void SetUp() override {
        // The base set-up goes first because it puts the defaults in place; a backend installed
        // before it could be replaced again.
        PlatformFixture::SetUp();
        script_ = std::make_shared<ScriptedFileDialogBackend>();
        CommonFileDialogs::SetBackend(script_);
    }
    // Shared with CommonFileDialogs, so a test can queue answers before a call and read the
    // recorded requests after it.
    std::shared_ptr<ScriptedFileDialogBackend> script_;
};

// Answers are handed out in the order they were queued, one for each dialog call. The three calls
// below therefore have to stay in the same order as the three lines that script them.
TEST_F(ScriptedDialogs, ChosenCancelledAndFailedReachTheCaller) {
    script_->Choose("/home/someone/Documents/Castle.mhs");
    script_->Cancel();
    script_->Fail("the dialog broke");

    OpenFileName open = Record(false);
    FileDialogResult chosen = CommonFileDialogs::GetOpenFileName(open);
    EXPECT_EQ(chosen.Status, FileDialogStatus::Chosen);
    EXPECT_EQ(chosen.Path, "/home/someone/Documents/Castle.mhs");
    EXPECT_EQ(chosen.Error, "");
    // The comparison covers the whole string: after a choice the buffer holds just the path,
    // without the NUL padding it had before.
    EXPECT_EQ(open.lpstrFile, chosen.Path);

    OpenFileName again = Record(false);
    FileDialogResult cancelled = CommonFileDialogs::GetOpenFileName(again);
    EXPECT_EQ(cancelled.Status, FileDialogStatus::Cancelled);
    EXPECT_EQ(cancelled.Path, "");
    EXPECT_EQ(cancelled.Error, "");

    OpenFileName save = Record(true, "Castle.mhs");
    FileDialogResult failed = CommonFileDialogs::GetSaveFileName(save);
    EXPECT_EQ(failed.Status, FileDialogStatus::Failed);
    EXPECT_EQ(failed.Error, "the dialog broke");
    EXPECT_EQ(failed.Path, "");

    // All three calls are recorded, whatever their answer was. The indexes follow the call order,
    // so entry 2 is the save dialog that failed.
    ASSERT_EQ(script_->requests().size(), 3u);
    EXPECT_FALSE(script_->requests()[0].save);
    EXPECT_TRUE(script_->requests()[0].fileMustExist);
    EXPECT_TRUE(script_->requests()[2].save);
    EXPECT_EQ(script_->requests()[2].initialFile, "Castle.mhs");
}

// The default extension is added only when saving and only when the file name has none: "Castle"
// becomes "Castle.mhs", while "Castle.v2" already has one and stays as it is.
TEST_F(ScriptedDialogs, SavedNameWithoutExtensionGetsTheDefaultOne) {
    script_->Choose("/tmp/out/Castle");
    script_->Choose("/tmp/out.d/Castle.v2");
    script_->Choose("/tmp/out/Castle");
    OpenFileName save = Record(true);
    EXPECT_EQ(CommonFileDialogs::GetSaveFileName(save).Path, "/tmp/out/Castle.mhs");
    // The record is used a second time, so its buffer now holds the first answer and goes in as
    // the initial name. The scripted answer does not depend on that.
    EXPECT_EQ(CommonFileDialogs::GetSaveFileName(save).Path, "/tmp/out.d/Castle.v2");
    OpenFileName open = Record(false);
    EXPECT_EQ(CommonFileDialogs::GetOpenFileName(open).Path, "/tmp/out/Castle") << "opening never adds one";
}

TEST_F(ScriptedDialogs, TooLongInitialNameFailsBeforeAnyDialogOpens) {
    OpenFileName save = Record(true);
    // One character over the limit. Nothing is scripted, so a Failed status alone could also come
    // from the backend; the limit named in the error and the empty request list show that the
    // conversion refused it.
    save.lpstrFile = std::string(1025, 'x');
    FileDialogResult r = CommonFileDialogs::GetSaveFileName(save);
    EXPECT_EQ(r.Status, FileDialogStatus::Failed);
    EXPECT_NE(r.Error.find("1024"), std::string::npos) << r.Error;
    EXPECT_TRUE(script_->requests().empty());
}

TEST_F(ScriptedDialogs, PathThatDoesNotFitTheBufferFails) {
    // The slash and 1023 letters make 1024 characters, which leaves no room for a closing NUL in a
    // buffer of 1024. An initial name of that length is accepted, but a returned path is not.
    script_->Choose("/" + std::string(1023, 'p'));
    OpenFileName open = Record(false);
    FileDialogResult r = CommonFileDialogs::GetOpenFileName(open);
    EXPECT_EQ(r.Status, FileDialogStatus::Failed);
    EXPECT_EQ(open.lpstrFile, std::string(1024, '\0')) << "the record keeps what it had";
}

// A test that forgets to queue an answer gets a failure result at once instead of a wait for a
// user.
TEST_F(ScriptedDialogs, NothingScriptedFailsInsteadOfHanging) {
    OpenFileName open = Record(false);
    EXPECT_EQ(CommonFileDialogs::GetOpenFileName(open).Status, FileDialogStatus::Failed);
}

// ---------------------------------------------------------------- helper programs

TEST(HelperArguments, ZenityGetsEveryTextAsOneArgument) {
    FileDialogRequest q;
    q.save = true;
    q.overwritePrompt = true;
    // The title starts like an option and is full of shell characters. Joined to "--title=" it
    // stays a single argument, so zenity cannot take it for an option, and nothing in it is
    // escaped or removed.
    q.title = "--help $(touch /tmp/x); `id` | cat";
    q.initialDirectory = "/home/someone/My Documents";
    q.initialFile = "Castle 'one'.mhs";
    // Zenity separates a filter's name from its patterns with a bar, so a bar inside the
    // description is replaced by a space. "Layouts | saved" comes out with three spaces in the
    // middle.
    q.filters = {Filter{"Layouts | saved", {"*.mhs"}}, Filter{"All files", {"*"}}};
    EXPECT_EQ(HelperFileDialogBackend::BuildArguments(Helper::Zenity, q),
              (std::vector<std::string>{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                        "--title=--help $(touch /tmp/x); `id` | cat",
                                        "--filename=/home/someone/My Documents/Castle 'one'.mhs",
                                        "--file-filter=Layouts   saved | *.mhs", "--file-filter=All files | *"}));
}

TEST(HelperArguments, OpenDialogStartsInTheFolderWithTheChosenFilterFirst) {
    FileDialogRequest q;
    q.title = "Import layout";
    // Without an initial file the folder is passed with a slash at its end, which makes the dialog
    // start inside it instead of selecting it in its parent.
    q.initialDirectory = "/home/someone/Documents";
    q.filters = {Filter{"Layouts", {"*.mhs"}}, Filter{"Pictures", {"*.png", "*.jpg"}}};
    // The index counts from zero, so 1 means "Pictures". That filter is moved to the front and the
    // others keep their order behind it.
    q.filterIndex = 1;
    EXPECT_EQ(HelperFileDialogBackend::BuildArguments(Helper::Zenity, q),
              (std::vector<std::string>{"zenity", "--file-selection", "--title=Import layout",
                                        "--filename=/home/someone/Documents/", "--file-filter=Pictures | *.png *.jpg",
                                        "--file-filter=Layouts | *.mhs"}));
    // KDialog takes the same request in another form: the title is an argument of its own, and all
    // filters share one argument, a line for each, with the patterns before the description.
    EXPECT_EQ(HelperFileDialogBackend::BuildArguments(Helper::KDialog, q),
              (std::vector<std::string>{"kdialog", "--title", "Import layout", "--getopenfilename",
                                        "/home/someone/Documents/", "*.png *.jpg|Pictures\n*.mhs|Layouts"}));
}

// An initial file that is already an absolute path replaces the initial directory; joining the two
// would give a path that does not exist.
TEST(HelperArguments, InitialFullPathIsUsedAsItStands) {
    FileDialogRequest q;
    q.save = true;
    q.initialDirectory = "/home/someone/Documents";
    q.initialFile = "/srv/elsewhere/Castle.mhs";
    auto args = HelperFileDialogBackend::BuildArguments(Helper::KDialog, q);
    // The positions count the program name, "--title" and its text first, so the title pair is
    // there even though this request sets no title.
    EXPECT_EQ(args[3], "--getsavefilename");
    EXPECT_EQ(args[4], "/srv/elsewhere/Castle.mhs");
}

// One row of the outcome table: what the process did, and the status and path that must come of
// it. The path is empty unless the status is Chosen.
struct OutputCase {
    const char* name;
    ChildProcess::Outcome outcome;
    FileDialogStatus status;
    std::string path;
};

// Builds the outcome of a process that started and ended by itself. Rows for a kill, a failed
// start or cut output set the fields directly, since those differ in more than code and text.
ChildProcess::Outcome Exited(int code, std::string out, std::string err = "") {
    ChildProcess::Outcome o;
    o.started = true;
    o.exited = true;
    o.exitCode = code;
    o.out = std::move(out);
    o.err = std::move(err);
    return o;
}

class HelperOutput : public testing::TestWithParam<OutputCase> {};

// An error text must be there for Failed and for no other status, so a cancelled dialog is never
// reported as a problem.
TEST_P(HelperOutput, IsAPathOnlyWhenItIsExactlyOneAbsolutePath) {
    const OutputCase& c = GetParam();
    FileDialogResult r = HelperFileDialogBackend::Interpret(c.outcome);
    EXPECT_EQ(r.Status, c.status);
    EXPECT_EQ(r.Path, c.path);
    EXPECT_EQ(r.Error.empty(), c.status != FileDialogStatus::Failed) << r.Error;
}

// Exit code 0 needs one absolute path, with at most one newline removed from its end:
// "/home/a/x\n\n" still contains a newline afterwards and fails. No output with code 0 or 1 means
// cancelled, but code 1 together with output is contradictory and fails. Any other code, a signal,
// a failed start or cut output is a failure too, even where the text looks like a path.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, HelperOutput,
    testing::Values(
        OutputCase{"PathAndNewline", Exited(0, "/home/a/Castle.mhs\n"), FileDialogStatus::Chosen, "/home/a/Castle.mhs"},
        OutputCase{"PathWithoutNewline", Exited(0, "/home/a/b c.mhs"), FileDialogStatus::Chosen, "/home/a/b c.mhs"},
        OutputCase{"OnlyOneNewlineStripped", Exited(0, "/home/a/x\n\n"), FileDialogStatus::Failed, ""},
        OutputCase{"TwoPaths", Exited(0, "/a\n/b\n"), FileDialogStatus::Failed, ""},
        OutputCase{"RelativePath", Exited(0, "Castle.mhs\n"), FileDialogStatus::Failed, ""},
        OutputCase{"Nul", Exited(0, Bytes("/a\0/b\n")), FileDialogStatus::Failed, ""},
        OutputCase{"EmptyOutput", Exited(0, ""), FileDialogStatus::Cancelled, ""},
        OutputCase{"Cancel", Exited(1, ""), FileDialogStatus::Cancelled, ""},
        OutputCase{"ExitOneWithOutput", Exited(1, "/a\n"), FileDialogStatus::Failed, ""},
        OutputCase{"TimedOut", Exited(5, "", "timeout"), FileDialogStatus::Failed, ""},
        OutputCase{"NoDisplay", Exited(255, "", "cannot open display"), FileDialogStatus::Failed, ""},
        OutputCase{"Killed", [] { ChildProcess::Outcome o; o.started = true; o.signal = SIGTERM; return o; }(),
                   FileDialogStatus::Failed, ""},
        OutputCase{"NotStarted", [] { ChildProcess::Outcome o; o.startError = "No such file"; return o; }(),
                   FileDialogStatus::Failed, ""},
        OutputCase{"Truncated", [] { auto o = Exited(0, "/a/b"); o.outputTruncated = true; return o; }(),
                   FileDialogStatus::Failed, ""}),
    [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

// Both the code and the helper's own error output have to survive into the message, because the
// status alone does not tell a missing display from other failures.
TEST(HelperFailures, ExitCodeAndMessageAreInTheError) {
    FileDialogResult r = HelperFileDialogBackend::Interpret(Exited(255, "", "Gtk: cannot open display\n"));
    EXPECT_NE(r.Error.find("255"), std::string::npos);
    EXPECT_NE(r.Error.find("cannot open display"), std::string::npos);
}

// ---------------------------------------------------------------- processes

// A folder of stand-in helper programs, removed at the end.
class HelperFolder : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mireholt-dialog-XXXXXX").string();
        // mkdtemp writes the final name over the six X characters in place, so it needs a writable
        // string. A failure here is fatal and the test body does not run.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error code overload keeps a failed removal from throwing out of the tear-down.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void WriteScript(const std::string& name, const std::string& body) {
        std::string path = dir_ + "/" + name;
        // The temporary stream is closed at the end of this statement, so the script is completely
        // written before it is made executable and run. Writing the same name again replaces the
        // earlier script.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0755);
    }
    // Helpers are looked for only in the test's folder. A zenity installed on the machine is
    // therefore never started, and a helper counts as missing until WriteScript creates it.
    HelperFileDialogBackend Backend(std::vector<Helper> helpers = {Helper::Zenity, Helper::KDialog}) {
        HelperFileDialogBackend::Options o;
        o.helpers = std::move(helpers);
        o.searchPath = dir_;
        return HelperFileDialogBackend(o);
    }
    std::string dir_;
};

TEST(ChildProcessRun, ArgumentsArriveVerbatimWithoutAShell) {
    // The printf program repeats its arguments unchanged. A shell would have run the substitutions
    // and expanded the star.
    auto o = ChildProcess::Run({"printf", "%s|%s", "$(echo no); `id` > /tmp/nope", "*"});
    ASSERT_TRUE(o.started) << o.startError;
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, "$(echo no); `id` > /tmp/nope|*");
}

TEST(ChildProcessRun, ReportsExitCodesSignalsAndMissingPrograms) {
    auto f = ChildProcess::Run({"false"});
    EXPECT_TRUE(f.exited);
    EXPECT_EQ(f.exitCode, 1);

    // The callback receives the process id once the child runs and ends it from there. If it were
    // not called, sleep would end normally after 20 seconds and the check on exited would fail.
    auto killed = ChildProcess::Run({"sleep", "20"}, [](pid_t pid) { ::kill(pid, SIGTERM); });
    EXPECT_FALSE(killed.exited);
    EXPECT_EQ(killed.signal, SIGTERM);

    // A program that cannot be found is a failed start with a text, not an exit code.
    auto missing = ChildProcess::Run({"mireholt-no-such-program"});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.startError.empty());
}

TEST(ChildProcessRun, OutputBeyondTheLimitIsCutAndFlagged) {
    // Only 1000 of the 100000 bytes are kept, yet the child must end normally. Run therefore has
    // to go on reading past the limit: the output is larger than a default Linux pipe, and closing
    // the pipe early would end head with a signal.
    auto o = ChildProcess::Run({"head", "-c", "100000", "/dev/zero"}, {}, 1000);
    EXPECT_TRUE(o.exited);
    EXPECT_EQ(o.out.size(), 1000u);
    EXPECT_TRUE(o.outputTruncated);
}

TEST_F(HelperFolder, HelperProgramsAnswerThroughTheirOutputAndExitCode) {
    // The script writes each argument on its own line to a file beside itself, named after $0, and
    // then prints a path as its answer. The loop leaves out the program name, so the expected text
    // starts with the first option.
    WriteScript("zenity", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\nprintf '/chosen/Castle one.mhs\\n'\n");
    FileDialogRequest q;
    q.title = "Import; rm -rf";
    FileDialogResult r = Backend().Run(q);
    EXPECT_EQ(r.Status, FileDialogStatus::Chosen) << r.Error;
    EXPECT_EQ(r.Path, "/chosen/Castle one.mhs");
    std::ifstream args(dir_ + "/zenity.args");
    std::string all((std::istreambuf_iterator<char>(args)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "--file-selection\n--title=Import; rm -rf\n");

    WriteScript("zenity", "exit 1\n");
    EXPECT_EQ(Backend().Run(q).Status, FileDialogStatus::Cancelled);
    WriteScript("zenity", "echo broken >&2; exit 4\n");
    EXPECT_EQ(Backend().Run(q).Status, FileDialogStatus::Failed);
}

TEST_F(HelperFolder, SecondHelperIsUsedWhenTheFirstIsMissing) {
    // Only the second helper in the list exists, so the search has to move on after the first is
    // not found.
    WriteScript("kdialog", "printf '/from/kdialog\\n'\n");
    EXPECT_EQ(Backend().Run(FileDialogRequest{}).Path, "/from/kdialog");
}

TEST_F(HelperFolder, NoHelperInstalledFails) {
    FileDialogResult r = Backend().Run(FileDialogRequest{});
    EXPECT_EQ(r.Status, FileDialogStatus::Failed);
    // The error names the program that was looked for, so the user can tell what to install.
    EXPECT_NE(r.Error.find("zenity"), std::string::npos) << r.Error;
}

} // namespace
} // namespace engine
