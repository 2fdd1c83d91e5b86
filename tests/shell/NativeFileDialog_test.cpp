// The file dialogs on a scripted dialog backend, with the user's folders in a temporary home.
#include "shell/NativeFileDialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/CommonFileDialogs.h"
#include "engine/platform/ScriptedFileDialogBackend.h"
#include "shell/PictureFileDialog.h"
#include "shell/UserFolders.h"

namespace mireholt {
namespace {

using engine::FileDialogRequest;
using engine::FileDialogResult;
using engine::FileDialogStatus;
namespace fs = std::filesystem;

// Keeps an environment variable changed for a scope.
class EnvScope {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. The
    // name is kept only as a pointer, so it has to outlive the scope, as a string literal does.
    EnvScope(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvScope() {
        // A variable that was not set before is removed again, not left behind as an empty string.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Reports trouble by an exception instead of a result, which the dialog code has to turn into a
// failed result.
class ThrowingBackend : public engine::FileDialogBackend {
public:
    FileDialogResult Run(const FileDialogRequest&) override { throw std::runtime_error("no dialog helper installed"); }
};

class NativeFileDialogTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "h-sh2-dialogs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the real folder name is in pattern only
        // after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        fs::create_directories(home_ + "/Documents");
        fs::create_directories(home_ + "/Pictures");
        fs::create_directories(home_ + "/config");
        // emplace builds the scope in place; the destructor of a temporary copy would put the old
        // value back at once.
        homeEnv_.emplace("HOME", home_);
        // Points the lookup of folder names at the temporary home, so the settings of the user
        // running the tests have no influence.
        configEnv_.emplace("XDG_CONFIG_HOME", home_ + "/config");
        engine::CommonFileDialogs::SetBackend(dialog_);
    }
    void TearDown() override {
        engine::CommonFileDialogs::SetBackend(nullptr);
        configEnv_.reset();
        homeEnv_.reset();
        // With an error code remove_all does not throw, so a failed clean-up cannot break the
        // tear-down.
        std::error_code ec;
        fs::remove_all(home_, ec);
    }
    // The reference points into the backend's own list, so read it before another dialog runs or
    // the backend is replaced.
    const FileDialogRequest& OnlyRequest() const {
        EXPECT_EQ(dialog_->requests().size(), 1u);
        return dialog_->requests().back();
    }

    std::shared_ptr<engine::ScriptedFileDialogBackend> dialog_ = std::make_shared<engine::ScriptedFileDialogBackend>();
    std::string home_;
    std::optional<EnvScope> homeEnv_, configEnv_;
};

TEST_F(NativeFileDialogTest, ImportOpensAnExistingSlotFileFromDocuments) {
    // The answer is scripted beforehand, because OpenFile returns only once the dialog has been
    // answered.
    dialog_->Choose(home_ + "/Documents/Slot 1.mhsave");
    const fs::path cwd = fs::current_path();
    FileDialogResult r = NativeFileDialog::OpenFile();
    EXPECT_EQ(r.Status, FileDialogStatus::Chosen);
    EXPECT_EQ(r.Path, home_ + "/Documents/Slot 1.mhsave");
    EXPECT_TRUE(r.Error.empty());
    // Showing a dialog must leave the process's working directory alone, since relative paths
    // elsewhere depend on it.
    EXPECT_EQ(fs::current_path(), cwd);

    const FileDialogRequest& q = OnlyRequest();
    EXPECT_FALSE(q.save);
    EXPECT_EQ(q.title, NativeFileDialog::ImportTitle);
    EXPECT_EQ(q.initialDirectory, home_ + "/Documents");
    EXPECT_EQ(q.initialFile, "");
    EXPECT_EQ(q.defaultExtension, "mhsave");
    EXPECT_TRUE(q.fileMustExist);
    EXPECT_FALSE(q.overwritePrompt);
    ASSERT_EQ(q.filters.size(), 2u);
    EXPECT_EQ(q.filters[0].patterns, std::vector<std::string>{"*.mhsave"});
    EXPECT_EQ(q.filters[1].patterns, std::vector<std::string>{"*"});
}

TEST_F(NativeFileDialogTest, ExportStartsFromTheNameInDocumentsAndAsksBeforeOverwriting) {
    // The scripted answer has no extension, so the test can see one being added to the result.
    dialog_->Choose(home_ + "/Documents/Renamed");
    FileDialogResult r = NativeFileDialog::SaveFile("Slot 1.mhsave");
    EXPECT_EQ(r.Status, FileDialogStatus::Chosen);
    EXPECT_EQ(r.Path, home_ + "/Documents/Renamed.mhsave") << "a bare name gets the slot extension";
    const FileDialogRequest& q = OnlyRequest();
    EXPECT_TRUE(q.save);
    EXPECT_EQ(q.title, NativeFileDialog::ExportTitle);
    // The suggested name is passed on as a full path, joined to the documents folder.
    EXPECT_EQ(q.initialFile, home_ + "/Documents/Slot 1.mhsave");
    EXPECT_TRUE(q.overwritePrompt);
    EXPECT_FALSE(q.fileMustExist);
}

TEST_F(NativeFileDialogTest, EveryOutcomeIsAResultAndOnlyACancelIsCancelled) {
    const struct {
        const char* name;
        // Each row scripts its own answer. An empty chosen path counts as a cancel, while a
        // failure without a text and a missing answer must still come back with an error text.
        std::function<void(engine::ScriptedFileDialogBackend&)> script;
        FileDialogStatus status;
        std::string path;
        bool hasError;
    } cases[] = {
        {"a file", [](auto& d) { d.Choose("/data/a.mhsave"); }, FileDialogStatus::Chosen, "/data/a.mhsave", false},
        {"the user cancels", [](auto& d) { d.Cancel(); }, FileDialogStatus::Cancelled, "", false},
        {"an empty path", [](auto& d) { d.Choose(""); }, FileDialogStatus::Cancelled, "", false},
        {"the dialog fails", [](auto& d) { d.Fail("the helper crashed"); }, FileDialogStatus::Failed, "", true},
        {"a failure without a text", [](auto& d) { d.Fail(""); }, FileDialogStatus::Failed, "", true},
        {"no answer at all", [](auto&) {}, FileDialogStatus::Failed, "", true},
    };
    // The backend is not replaced between rows, so each call must use up its answer; a leftover
    // one would spoil the last row, which expects none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(*dialog_);
        // A fresh capture for each row starts the count at zero: a failure logs exactly one
        // warning, a cancel none.
        engine::LogCapture capture;
        FileDialogResult r = NativeFileDialog::Show(false, "Title", NativeFileDialog::SaveFileFilter(), "mhsave", "");
        EXPECT_EQ(r.Status, c.status);
        EXPECT_EQ(r.Path, c.path);
        EXPECT_EQ(!r.Error.empty(), c.hasError);
        EXPECT_EQ(capture.Count(engine::LogType::Warning), c.hasError ? 1 : 0);
    }
}

TEST_F(NativeFileDialogTest, ABackendThatThrowsFails) {
    engine::CommonFileDialogs::SetBackend(std::make_shared<ThrowingBackend>());
    engine::LogCapture capture;
    FileDialogResult r = NativeFileDialog::OpenFile();
    EXPECT_EQ(r.Status, FileDialogStatus::Failed);
    // The exception's own text has to survive in the result, so the user can learn the cause.
    EXPECT_NE(r.Error.find("no dialog helper installed"), std::string::npos);
}

TEST_F(NativeFileDialogTest, AnInitialNameMustFitTheBufferOf1024Characters) {
    const std::string e = "\xc3\xa9";               // one UTF-16 unit
    const std::string clef = "\xf0\x9d\x84\x9e";    // two UTF-16 units
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // The limit counts UTF-16 units, not bytes or characters. 1024 accented letters take 2048
    // bytes in UTF-8 and still fit; 512 clefs make 512 x 2 = 1024 units and fit, while 513 make
    // 1026 and do not.
    const struct {
        const char* name;
        std::string initial;
        bool shown;
    } cases[] = {
        {"1024 characters", std::string(1024, 'a'), true},
        {"1025 characters", std::string(1025, 'a'), false},
        {"1024 two-byte characters", times(e, 1024), true},
        {"512 characters of two units each", times(clef, 512), true},
        {"513 characters of two units each", times(clef, 513), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *dialog_ = engine::ScriptedFileDialogBackend();
        // The backend's contents were replaced and not the pointer, so it stays registered, its
        // request list is empty, and a cancel left unused by a refused row is dropped.
        dialog_->Cancel();
        engine::LogCapture capture;
        FileDialogResult r = NativeFileDialog::Show(true, "Title", NativeFileDialog::SaveFileFilter(), "mhsave", c.initial);
        if (c.shown) {
            EXPECT_EQ(r.Status, FileDialogStatus::Cancelled);
            ASSERT_EQ(dialog_->requests().size(), 1u);
            // A name that exactly fills the limit must arrive whole, not shortened.
            EXPECT_EQ(dialog_->requests()[0].initialFile, c.initial);
        } else {
            EXPECT_EQ(r.Status, FileDialogStatus::Failed);
            EXPECT_FALSE(r.Error.empty());
            EXPECT_TRUE(dialog_->requests().empty()) << "no dialog opens";
        }
    }
}

TEST_F(NativeFileDialogTest, TheRecordIsFilledAsTheCommonDialogsTakeIt) {
    engine::OpenFileName r =
        NativeFileDialog::MakeRecord(true, "T", NativeFileDialog::SaveFileFilter(), "mhsave", "/home/u", "name");
    EXPECT_EQ(r.lStructSize, 152u);
    EXPECT_EQ(r.Flags, 0x8080Au);
    EXPECT_EQ(r.nMaxFile, 1024u);
    // The text buffer has its full length whatever the name: the name stands at the front and NULs
    // fill the other 1020 places.
    EXPECT_EQ(r.lpstrFile.size(), 1024u);
    EXPECT_EQ(r.lpstrFile.substr(0, 4), "name");
    EXPECT_EQ(r.lpstrFile.find_first_not_of('\0', 4), std::string::npos) << "padded with NULs";
    EXPECT_EQ(r.nMaxFileTitle, 256u);
    EXPECT_EQ(r.lpstrFileTitle, std::string(256, '\0'));
    // Built from a count and a character, because a literal would end at its first NUL.
    EXPECT_EQ(r.lpstrFilter.substr(r.lpstrFilter.size() - 2), std::string(2, '\0')) << "the list ends with two NULs";
    EXPECT_EQ(r.hwndOwner, 0u);
    EXPECT_EQ(r.nFilterIndex, 0u);
    EXPECT_EQ(NativeFileDialog::MakeRecord(false, "T", "", "", "", "").Flags, 0x81808u);
}

TEST_F(NativeFileDialogTest, TheBoardPictureOpensInPicturesAndOffersWhatTheDecoderReads) {
    dialog_->Choose(home_ + "/Pictures/board.png");
    FileDialogResult r = PictureFileDialog::OpenPicture();
    EXPECT_EQ(r.Status, FileDialogStatus::Chosen);
    const FileDialogRequest& q = OnlyRequest();
    EXPECT_FALSE(q.save);
    EXPECT_TRUE(q.fileMustExist);
    EXPECT_EQ(q.title, PictureFileDialog::BoardPictureTitle);
    EXPECT_EQ(q.initialDirectory, home_ + "/Pictures");
    EXPECT_EQ(q.initialFile, "");
    EXPECT_EQ(q.defaultExtension, "png");
    // Stops the test here if the list is empty, since the next line reads its first entry.
    ASSERT_FALSE(q.filters.empty());
    // One filter holds all three patterns, so both picture formats are listed without changing the
    // filter.
    EXPECT_EQ(q.filters[0].patterns, (std::vector<std::string>{"*.png", "*.jpg", "*.jpeg"}));
}

TEST_F(NativeFileDialogTest, UserFoldersFollowTheDesktopsNames) {
    const std::string dirs = home_ + "/config/user-dirs.dirs";
    // Expected folders are relative to the temporary home, so an empty text means home itself; a
    // leading @ marks an absolute path. Without a file text, no names file exists for that row.
    const struct {
        const char* name;
        std::optional<std::string> file;
        bool makeDefaults;
        std::string documents, pictures;
    } cases[] = {
        {"no names: the usual folders", std::nullopt, true, "/Documents", "/Pictures"},
        {"no names, no folders: home", std::nullopt, false, "", ""},
        {"named below home", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", true,
         "/Docs", "/Bilder"},
        {"named as home", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", true, "", "/Pictures"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/pictures\"\n", true, "/Documents", "@/srv/pictures"},
        {"a relative name is ignored", "XDG_DOCUMENTS_DIR=\"Docs\"\n", true, "/Documents", "/Pictures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(dirs, ec);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the folders are looked up.
        if (c.file) std::ofstream(dirs) << *c.file;
        // The usual folders are removed in every row, so the second row really has none and falls
        // back to home.
        fs::remove_all(home_ + "/Documents", ec);
        fs::remove_all(home_ + "/Pictures", ec);
        if (c.makeDefaults) {
            fs::create_directories(home_ + "/Documents");
            fs::create_directories(home_ + "/Pictures");
        }
        // "/Docs" becomes the temporary home plus "/Docs", while "@/srv/pictures" loses its mark
        // and stays "/srv/pictures". The test creates neither folder, so a named folder is
        // returned without having to exist.
        auto expected = [&](const std::string& e) { return e.rfind('@', 0) == 0 ? e.substr(1) : home_ + e; };
        EXPECT_EQ(UserFolders::Documents(), expected(c.documents));
        EXPECT_EQ(UserFolders::Pictures(), expected(c.pictures));
    }
}

} // namespace
} // namespace mireholt
