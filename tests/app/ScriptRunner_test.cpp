/*
 * Tests how scripts are read and run. The reader's tests need only source text: they look at the
 * commands Parse returns or at the error it fills in. The runner's tests build objects with the UI
 * fixture, run a script against them and judge it by its exit code. In the dialog test one
 * component serves several runs in turn, so the order of those runs matters.
 */
#include <filesystem>
#include <sstream>
#include <string>

#include "app/ExitCodes.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/platform/CommonFileDialogs.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/UiFixture.h"

namespace mireholt {
namespace {

// Gives the error for a refused source and an empty string for an accepted one, so a row whose
// source is wrongly accepted finds no message and fails. The "s" passed as the script's name is
// what leads errors such as "s:3:".
std::string Refusal(const std::string& source) {
    std::string error;
    auto script = ScriptRunner::Parse(source, "s", error);
    return script ? "" : error;
}

// A script is read whole before it runs: every refused line names the line, and why.
TEST(ScriptRunnerLoad, RefusesBadLinesWithTheLineAndTheReason) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\n# note\nwiat 3\n", "s:3: wiat 3: unknown command wiat"},
        {"wait\n", "s:1: wait: missing N (wait N)"},
        {"wait 1 2\n", "s:1: wait 1 2: too many arguments (wait N)"},
        {"wait -1\n", "N must be a whole number, zero or more: -1"},
        {"wait 1.5\n", "N must be a whole number"},
        {"move 1 y\n", "Y must be a number: y"},
        {"click 1 2 centre\n", "a button is left, right or middle, not centre"},
        {"key Enterr\n", "unknown key name: Enterr"},
        {"expect-active Foo yes\n", "expected true or false, not yes"},
        {"expect-active \"Foo true\n", "a quote is not closed"},
        {"click-object \"Stone\"Wall\n", "runs on after its closing quote"},
        {"expect-text Foo \"a\" b\n", "text after the closing quote"},
        {"expect-text Foo\n", "missing TEXT"},
        {"drag 1 2 3 4 left 5 6\n", "too many arguments"},
        {"dialog\n", "missing choose|cancel|fail (dialog choose PATH | cancel | fail TEXT)"},
        {"dialog choose\n", "dialog choose needs the PATH"},
        {"dialog choose \"\"\n", "dialog choose needs the PATH"},
        {"dialog cancel now\n", "dialog cancel takes nothing after it"},
        {"dialog fail\n", "dialog fail needs the TEXT"},
        {"dialog pick a.png\n", "a dialog answer is choose, cancel or fail, not pick"},
    };
    // The expected text may stand anywhere in the error. Each source ends in a line break, so a
    // failure prints the source and then the real error on the next line.
    for (const Case& c : cases) EXPECT_NE(Refusal(c.source).find(c.error), std::string::npos) << c.source << Refusal(c.source);
}

TEST(ScriptRunnerLoad, ReadsQuotedNamesAndTexts) {
    std::string error;
    // Two levels of escaping meet here: the C++ literal \\\"2\\\" puts \"2\" into the script, and
    // the reader turns that into "2" with plain quotes.
    auto s = ScriptRunner::Parse("click-object \"Stone Wall\" right\n"
                                 "expect-text \"Stone Wall\" \"Total: \\\"2\\\"\"\n"
                                 "expect-text Row1Field1 Total: 0\n"
                                 "type \"\"\n"
                                 "click-object Tab4Panel/DigitKey1\n",
                                 "s", error);
    ASSERT_TRUE(s) << error;
    const auto& c = s->commands();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].args, (std::vector<std::string>{"Stone Wall", "right"}));
    EXPECT_EQ(c[1].args, (std::vector<std::string>{"Stone Wall", "Total: \"2\""}));
    // A text without quotes runs to the end of its line, so "Total: 0" stays one argument in spite
    // of its space.
    EXPECT_EQ(c[2].args, (std::vector<std::string>{"Row1Field1", "Total: 0"}));
    // An empty quoted text still counts as an argument; it is not the same as a missing one.
    EXPECT_EQ(c[3].args, (std::vector<std::string>{""}));
    // The reader hands a path on as a single argument; its parts matter only when the object is
    // looked up.
    EXPECT_EQ(c[4].args, (std::vector<std::string>{"Tab4Panel/DigitKey1"}));
}

// The help and the reader come from one table: every command the help names is one the reader knows.
TEST(ScriptRunnerLoad, HelpNamesEveryCommandTheReaderKnows) {
    std::istringstream help(ScriptRunner::CommandHelp());
    std::string line;
    // The first line of the help is not a command, so it is read and dropped.
    std::getline(help, line);
    int commands = 0;
    while (std::getline(help, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name.empty()) break;  // the notes under the list
        ++commands;
        // A bare name may well be refused for its missing arguments. Only the unknown-command
        // error would show that the help and the reader disagree.
        EXPECT_EQ(Refusal(name + "\n").find("unknown command"), std::string::npos) << name;
    }
    // Without a lower bound the loop would pass on a help text that lists nothing. More commands
    // may be added without touching this number.
    EXPECT_GE(commands, 19);
    // Shows that the searched wording is still the one the reader uses; if it changed, the check
    // in the loop could no longer fail.
    EXPECT_NE(Refusal("frobnicate\n").find("unknown command"), std::string::npos);
}

class ScriptRunnerObjects : public engine::UiFixture {
protected:
    engine::Transform* Labelled(const std::string& name, engine::Transform* parent, const std::string& text) {
        engine::RectTransform* rt = Box(name, parent, 0, 0, 40, 20);
        rt->gameObject()->AddComponent<engine::TMP_Text>()->SetText(text);
        return rt;
    }
    // Parses and runs in one step. A source that does not parse fails the test and gives -1, so
    // the missing script is not dereferenced.
    int Run(const std::string& source) {
        std::string error;
        auto script = ScriptRunner::Parse(source, "s", error);
        EXPECT_TRUE(script) << error;
        return script ? script->Run(player()) : -1;
    }
};

// Objects that share a name are told apart by a path of names above them; a quoted name may hold
// spaces.
TEST_F(ScriptRunnerObjects, FindsObjectsByQuotedNameAndByPath) {
    engine::Transform* canvas = MakeCanvas()->transform();
    Labelled("Stone Wall", canvas, "wall");
    engine::Transform* value = Box("ValuePanel", canvas, 0, 0, 100, 100);
    engine::Transform* tier = Box("TierPanel", canvas, 0, 0, 100, 100);
    // Both fields are called Field and both sit in a Row, so only the panel two levels up tells
    // them apart.
    Labelled("Field", Box("Row", value, 0, 0, 50, 50), "value");
    Labelled("Field", Box("Row", tier, 0, 0, 50, 50), "tier");
    Frame();
    // The bare name Field is expected to give the one under ValuePanel, which was made first. A
    // path may leave out levels between its names: TierPanel/Field and TierPanel/Row/Field both
    // reach the same object.
    EXPECT_EQ(Run("expect-text \"Stone Wall\" wall\n"
                  "expect-text Field value\n"
                  "expect-text ValuePanel/Field value\n"
                  "expect-text TierPanel/Field tier\n"
                  "expect-text TierPanel/Row/Field tier\n"
                  "expect-text Canvas/TierPanel/Field tier\n"),
              kExitNormal);
    // The names must come in order from the outside in: Row lies under TierPanel, not above it, so
    // this path finds nothing.
    EXPECT_EQ(Run("expect-text Row/TierPanel/Field tier\n"), kExitFailed);
    // Here the path does find an object, but its text is "tier"; the script must fail rather than
    // fall back on the other Field.
    EXPECT_EQ(Run("expect-text TierPanel/Field value\n"), kExitFailed);
}

// Opens one file dialog a frame while it has some to open, and keeps what each gave.
class DialogOpener : public engine::MonoBehaviour {
public:
    // Dialogs still to open. Update takes one off each frame, so three dialogs need three frames.
    int toOpen = 0;
    std::vector<engine::FileDialogResult> results;
    void Update() override {
        if (toOpen <= 0) return;
        --toOpen;
        engine::OpenFileName record;
        record.lpstrTitle = "Pick";
        record.nMaxFile = 1024;
        results.push_back(engine::CommonFileDialogs::GetOpenFileName(record));
    }
};

// Dialogs take the script's answers in order, a relative path made absolute; a dialog with no
// answer, or an answer no dialog took, fails the run; the program's own dialogs come back after.
TEST_F(ScriptRunnerObjects, DialogLinesAnswerTheNextDialogs) {
    auto* opener = engine::GameObject::New("Opener")->AddComponent<DialogOpener>();
    // The dialog lines come before the wait, so the answers are ready when the dialogs open; the
    // four frames of the wait leave room for three dialogs at one a frame.
    opener->toOpen = 3;
    EXPECT_EQ(Run("dialog choose pics/my picture.png\n"
                  "dialog cancel\n"
                  "dialog fail \"no helper program\"\n"
                  "wait 4\n"),
              kExitNormal);
    ASSERT_EQ(opener->results.size(), 3u);
    EXPECT_EQ(opener->results[0].Status, engine::FileDialogStatus::Chosen);
    // The path was written without quotes, so this also checks that its space survives.
    EXPECT_EQ(opener->results[0].Path, (std::filesystem::current_path() / "pics/my picture.png").string());
    EXPECT_EQ(opener->results[1].Status, engine::FileDialogStatus::Cancelled);
    EXPECT_EQ(opener->results[2].Status, engine::FileDialogStatus::Failed);
    EXPECT_EQ(opener->results[2].Error, "no helper program");
    EXPECT_EQ(engine::CommonFileDialogs::installedBackend(), nullptr);

    opener->toOpen = 1;
    // One dialog opens during the wait and the script holds no answer for it.
    EXPECT_EQ(Run("wait 2\n"), kExitFailed);
    // The run before has already counted toOpen down to 0, so no dialog opens and the cancel is
    // left over.
    EXPECT_EQ(Run("dialog cancel\nwait 2\n"), kExitFailed);
}

} // namespace
} // namespace mireholt
