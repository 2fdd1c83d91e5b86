/*
 * Reads a text script into checked commands, then plays them against a running Player. One table,
 * Commands(), ties a command's name to its argument kinds, help and handler, and parsing, help and
 * running all go through it. Parsing checks the whole script before the first command runs, so
 * handlers convert their arguments without error handling of their own. Run makes a Session, which
 * takes over the file dialogs and captures the log, and calls the handlers in order; most queue
 * input and step frames. A handler fails by throwing, and Run reports the script line and returns
 * the failure code.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/ExitCodes.h"
#include "app/SceneDump.h"
#include "engine/backend/Player.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScreenRects.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/io/AtomicFile.h"
#include "engine/platform/CommonFileDialogs.h"
#include "engine/platform/ScriptedFileDialogBackend.h"
#include "saves/WorldSaveController.h"
#include "shell/SceneHandoff.h"

namespace mireholt {
namespace {

using engine::InputEvent;
using engine::InputSystem;

// Carries only the cause; Run adds the script's label, the line number and the command. It does
// not derive from std::exception, so Run needs a catch clause of its own for it.
struct ScriptFailure {
    std::string message;
};

// The carriage return is in the set because getline leaves it on lines that end in CR LF.
std::string Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads a double-quoted string (with \" and \\) starting at s[at] == '"'; returns the position
// after the closing quote, or npos when the quote is not closed.
size_t ReadQuoted(std::string_view s, size_t at, std::string& out) {
    for (size_t i = at + 1; i < s.size(); ++i) {
        char c = s[i];
        // A backslash takes the next character as it stands, so \n gives the letter n. A backslash
        // at the very end of the line has nothing to take and is kept as text.
        if (c == '\\' && i + 1 < s.size()) {
            out += s[++i];
        } else if (c == '"') {
            return i + 1;
        } else {
            out += c;
        }
    }
    return std::string_view::npos;
}

// The whole string must be the number: "12" gives 12, while "12a", "+5", an empty string and a
// value too large for int give nothing.
std::optional<int> ToInt(const std::string& s) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> ToFloat(const std::string& s) {
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", so the finite check is what keeps them out of
    // positions and times.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> ToButton(const std::string& s) {
    if (s == "left") return 0;
    if (s == "right") return 1;
    if (s == "middle") return 2;
    return std::nullopt;
}

std::optional<engine::KeyCode> ToKey(const std::string& s) {
    auto k = engine::KeyCodeFromName(s);
    // A name that maps to None is refused like an unknown one, so a key command cannot queue an
    // event without a key.
    if (!k || *k == engine::KeyCode::None) return std::nullopt;
    return k;
}

// What an argument is; the kind decides how the line is read and what is accepted at load.
enum class Kind {
    Count,   // a whole number, zero or more
    Number,  // a finite number
    Button,  // left, right or middle
    Key,     // a KeyCode name
    Flag,    // true or false
    Object,  // an object's name, or a path of names (A/B: a B somewhere below an A)
    Word,    // any single word
    Text,    // the rest of the line: a double-quoted string, or as written
};

// The label appears both in the synopsis and in refusal messages, so one wording serves the help
// and the errors.
struct ArgSpec {
    const char* label;
    Kind kind;
};

// Why an argument is refused at load, or nothing when it reads.
std::optional<std::string> Refusal(const ArgSpec& spec, const std::string& v) {
    switch (spec.kind) {
    case Kind::Count:
        if (auto n = ToInt(v); !n || *n < 0) return std::string(spec.label) + " must be a whole number, zero or more: " + v;
        break;
    case Kind::Number:
        if (!ToFloat(v)) return std::string(spec.label) + " must be a number: " + v;
        break;
    case Kind::Button:
        if (!ToButton(v)) return "a button is left, right or middle, not " + v;
        break;
    case Kind::Key:
        if (!ToKey(v)) return "unknown key name: " + v;
        break;
    case Kind::Flag:
        if (v != "true" && v != "false") return "expected true or false, not " + v;
        break;
    case Kind::Object:
        if (v.empty()) return std::string("an object name is empty");
        break;
    // Nothing is refused here for free-form words and texts; a command with a narrower rule
    // applies it in its own check or in its handler.
    case Kind::Word:
    case Kind::Text:
        break;
    }
    return std::nullopt;
}

// A command's checked arguments, read by its handler. Each was accepted at load, so the
// conversions cannot fail here.
class Args {
public:
    explicit Args(const std::vector<std::string>& a) : a_(a) {}
    bool Has(size_t i) const { return i < a_.size(); }
    const std::string& Str(size_t i) const { return a_.at(i); }
    // Indexes count the required arguments first, then the optional ones. An optional one may be
    // absent, so it is tested before it is converted: "drag 0 0 50 50" has no index 5 and gets the
    // 10 frames its handler passes as otherwise.
    int Count(size_t i, int otherwise = 0) const { return Has(i) ? *ToInt(a_[i]) : otherwise; }
    float Number(size_t i) const { return *ToFloat(a_.at(i)); }
    int Button(size_t i) const { return Has(i) ? *ToButton(a_[i]) : 0; }
    engine::KeyCode Key(size_t i) const { return *ToKey(a_.at(i)); }
    bool Flag(size_t i) const { return a_.at(i) == "true"; }

private:
    // Refers to the arguments of the Command being run. Run builds an Args for one handler call,
    // so a handler must not keep it.
    const std::vector<std::string>& a_;
};

// The object a name or path names, preferring one active in the hierarchy. A whole name is tried
// first, so a name that holds a slash still finds its object.
engine::GameObject* FindObject(const std::string& nameOrPath) {
    std::vector<std::string_view> parts;
    std::string_view rest = nameOrPath;
    // Empty pieces are dropped, so "A//B/" gives A and B. The pieces are views into nameOrPath and
    // hold only while that string does.
    for (size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest.remove_prefix(slash + 1))
        if (slash > 0) parts.push_back(rest.substr(0, slash));
    if (!rest.empty()) parts.push_back(rest);
    auto below = [&](engine::GameObject* g) {
        // Each earlier part is the nearest ancestor of that name above the part after it.
        engine::Transform* t = g->transform();
        // Runs from the last part but one back to the first. For "A/B/C" it climbs from C to a B,
        // then from that B to an A, passing over objects with other names. Taking the nearest
        // match leaves the most ancestors for the parts still to find, so no valid path is missed.
        // It needs at least one part, which the caller's size test ensures.
        for (size_t i = parts.size() - 1; i-- > 0;) {
            // Climbs before it compares, so an object is not its own ancestor: "A/A" needs two
            // objects.
            do t = t->parent(); while (t && t->gameObject()->name() != parts[i]);
            if (!t) return false;
        }
        return true;
    };
    engine::GameObject* active = nullptr;
    engine::GameObject* inactive = nullptr;
    auto search = [&](auto matches) {
        engine::World::Get().ForEachGameObject([&](engine::GameObject* g) {
            // The first active match wins and turns the rest of the walk into empty calls; the
            // first inactive match is kept only as a fallback.
            if (active || g->isTemplate() || !matches(g)) return;
            if (g->activeInHierarchy()) active = g;
            else if (!inactive) inactive = g;
        });
    };
    search([&](engine::GameObject* g) { return g->name() == nameOrPath; });
    // The path is tried only when the whole name found nothing at all. An inactive object really
    // named "A/B" therefore comes before an active B below an A.
    if (!active && !inactive && parts.size() > 1)
        search([&](engine::GameObject* g) { return g->name() == parts.back() && below(g); });
    return active ? active : inactive;
}

// Depth first: the object's own components, then each child's whole subtree in order. Inactive
// children are searched too, and an empty string counts as text, so it ends the search.
const std::string* FirstText(const engine::GameObject& go) {
    for (const auto& c : go.components())
        if (const std::string* t = c->DisplayText()) return t;
    for (engine::Transform* t : go.transform()->children())
        if (const std::string* s = FirstText(*t->gameObject())) return s;
    return nullptr;
}

// Script coordinates are window pixels from the top left; the screen's origin is bottom left.
engine::Vector2 ToScreen(float x, float y) {
    // Pixel rows run from 0 to height - 1, hence the extra 1: with a height of 720, y 0 becomes
    // 719 and y 719 becomes 0.
    return {x, static_cast<float>(engine::Screen::height()) - 1.0f - y};
}

// While a script runs, file dialogs are answered by its `dialog` lines, never by a window that
// would wait for a person.
class Session {
public:
    // The installed backend is read in the initialiser list, before the body replaces it. The
    // destructor puts it back, also when Run returns early after a failure.
    explicit Session(engine::Player& p)
        : player_(p), capture_(false), previousDialogs_(engine::CommonFileDialogs::installedBackend()) {
        engine::CommonFileDialogs::SetBackend(dialogs_);
    }
    ~Session() { engine::CommonFileDialogs::SetBackend(previousDialogs_); }
    // A copy would restore the previous backend when it was destroyed, while the other session
    // still needed its own.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Player& player() { return player_; }
    bool finished() const { return player_.finished(); }

    void Step(int frames = 1) {
        // Frames are stepped one at a time, so a failure ends the wait in the frame it occurs, and
        // a finished player cuts the count short.
        for (int i = 0; i < frames && !player_.finished(); ++i) {
            // Only entries added during this frame are examined; an exception logged earlier, such
            // as during start-up, does not fail the script.
            size_t before = capture_.entries().size();
            player_.Step();
            const auto& e = capture_.entries();
            for (size_t k = before; k < e.size(); ++k)
                if (e[k].type == engine::LogType::Exception)
                    throw ScriptFailure{"an exception reached the frame loop: " + e[k].message};
            CheckDialogsAnswered();
        }
    }

    void QueueDialogAnswer(const std::string& answer, const std::string& value) {
        // A relative path is resolved against the process's working directory, not the script's
        // folder. The command's check has already limited answer to choose, cancel or fail, so the
        // last branch is fail.
        if (answer == "choose") dialogs_->Choose(std::filesystem::absolute(value).string());
        else if (answer == "cancel") dialogs_->Cancel();
        else dialogs_->Fail(value);
        ++dialogAnswers_;
    }

    // Answers queued by `dialog` lines that no dialog asked for by the end of the script.
    size_t unusedDialogAnswers() const { return dialogs_->pending(); }

    void Queue(InputEvent e) { InputSystem::QueueEvent(std::move(e)); }

    // The move is queued ahead of the press so that the press belongs to the new position. Press
    // and release go into separate frames, so the button is down for one whole step.
    void Click(engine::Vector2 p, int button) {
        Queue(InputEvent::MouseMove(p));
        Queue(InputEvent::MouseButtonDown(button));
        Step();
        Queue(InputEvent::MouseButtonUp(button));
        Step();
    }

    // Each change takes its own frame, so the key command, which calls this twice, takes two.
    void Press(engine::KeyCode k, bool down) {
        Queue(down ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
        Step();
    }

    // Throws when nothing is found, so handlers can use the result without a null test. It may
    // still return an inactive object.
    static engine::GameObject& Object(const std::string& name) {
        engine::GameObject* go = FindObject(name);
        if (!go) throw ScriptFailure{"there is no object named " + name};
        return *go;
    }

    // Hands the slot to the editor, loads it and steps until its layout is ready or the load gave
    // up (the editor then clears the hand-off and goes back to the menu, which is given two
    // frames to show its message).
    void OpenSlot(const std::string& name) {
        // The hand-off is set before the scene load is requested, so it is in place when the
        // editor starts. Its disappearance without a ready layout is what the loop below takes as
        // a load that gave up.
        SceneHandoff::SetPendingSave(name);
        SceneHandoff::ClearPendingLoadError();
        if (!engine::SceneManager::LoadSceneAsync(1)) throw ScriptFailure{"there is no editor scene"};
        for (int i = 0; i < kOpenSlotFrames && !finished(); ++i) {
            Step();
            // Readiness is tested before the hand-off, so a finished load counts as one even if
            // the hand-off is already cleared.
            const WorldSaveController* c = WorldSaveController::Instance();
            // One frame more: what waits for the open layout (the hotbar's entries) takes it in
            // its next step, and that may come after the load's own step in the frame it ends.
            if (c && c->isReady()) {
                Step();
                return;
            }
            if (!SceneHandoff::HasPendingSave()) {
                Step(2);
                return;
            }
        }
        throw ScriptFailure{"the slot did not open within " + std::to_string(kOpenSlotFrames) + " frames"};
    }

private:
    // A bound on the wait, so a load that neither finishes nor gives up fails the script rather
    // than holding it forever.
    static constexpr int kOpenSlotFrames = 3600;

    // A dialog that found no answer queued was refused by the backend; the script that let it
    // open has a line missing.
    void CheckDialogsAnswered() {
        const auto& asked = dialogs_->requests();
        // Answers queued so far less those still waiting gives the answers used. With two queued
        // and one pending, one was used; a second request on record then means that a dialog went
        // without.
        size_t answered = dialogAnswers_ - dialogs_->pending();
        if (asked.size() <= answered) return;
        throw ScriptFailure{"a file dialog (\"" + asked.back().title + "\") opened with no dialog answer queued for it"};
    }

    engine::Player& player_;
    engine::LogCapture capture_;
    // Shared with CommonFileDialogs; the session keeps its own pointer to queue answers and to
    // count requests and leftovers.
    std::shared_ptr<engine::ScriptedFileDialogBackend> dialogs_ = std::make_shared<engine::ScriptedFileDialogBackend>();
    std::shared_ptr<engine::FileDialogBackend> previousDialogs_;
    // Counts the answers queued over the whole session and is not lowered when one is used;
    // CheckDialogsAnswered relies on that.
    size_t dialogAnswers_ = 0;
};

// The rows are filled in field order, so a new field belongs at the end with a default. The
// handlers are plain function pointers: a lambda here cannot capture, and works through its
// Session and Args.
struct CommandSpec {
    const char* name;
    std::vector<ArgSpec> required;
    std::vector<ArgSpec> optional;  // after the required ones; a Text argument comes last
    const char* help;
    void (*run)(Session&, const Args&);
    // Checks that need more than one argument; returns why the line is refused.
    std::optional<std::string> (*check)(const std::vector<std::string>&) = nullptr;
    // The synopsis for help and messages, when the argument list does not say it well.
    const char* usage = nullptr;
};

constexpr ArgSpec kX{"X", Kind::Number}, kY{"Y", Kind::Number}, kButton{"BUTTON", Kind::Button},
    kFrames{"N", Kind::Count}, kKey{"KEY", Kind::Key}, kName{"NAME", Kind::Object}, kPath{"PATH", Kind::Word};

// Every script command. Adding one is adding a row.
const std::vector<CommandSpec>& Commands() {
    // Built on the first call and kept until the program ends, so the pointers FindCommand returns
    // stay valid.
    static const std::vector<CommandSpec> commands = {
        {"wait", {kFrames}, {}, "step N frames", [](Session& s, const Args& a) { s.Step(a.Count(0)); }},
        {"waitsec", {{"S", Kind::Number}}, {}, "step frames until S seconds of game time have passed",
         [](Session& s, const Args& a) {
             // The end is fixed in game time before the first step: at 2.5 seconds, "waitsec 1.5"
             // steps until 4.0. Zero or a negative value steps no frame.
             double end = engine::Time::timeAsDouble() + a.Number(0);
             // The guard ends the wait if game time stands still, which would otherwise loop
             // forever.
             for (int guard = 0; engine::Time::timeAsDouble() < end && guard < 1000000 && !s.finished(); ++guard)
                 s.Step();
         }},
        {"move", {kX, kY}, {}, "move the pointer to X Y",
         [](Session& s, const Args& a) {
             s.Queue(InputEvent::MouseMove(ToScreen(a.Number(0), a.Number(1))));
             s.Step();
         }},
        {"down", {}, {kButton}, "press a mouse button",
         [](Session& s, const Args& a) {
             s.Queue(InputEvent::MouseButtonDown(a.Button(0)));
             s.Step();
         }},
        {"up", {}, {kButton}, "release a mouse button",
         [](Session& s, const Args& a) {
             s.Queue(InputEvent::MouseButtonUp(a.Button(0)));
             s.Step();
         }},
        {"click", {kX, kY}, {kButton}, "press and release at X Y",
         [](Session& s, const Args& a) { s.Click(ToScreen(a.Number(0), a.Number(1)), a.Button(2)); }},
        {"click-object", {kName}, {kButton},
         "click the centre of the named object",
         [](Session& s, const Args& a) {
             // FindObject falls back to an inactive object, so being active has to be tested
             // separately.
             engine::GameObject& go = Session::Object(a.Str(0));
             if (!go.activeInHierarchy()) throw ScriptFailure{a.Str(0) + " is not active"};
             auto r = engine::ScreenRects::Of(go);
             if (!r) throw ScriptFailure{a.Str(0) + " has no place on the screen"};
             engine::Vector2 centre = r->center();
             // The rect is already in screen coordinates, so ToScreen must not be applied again.
             // The centre is rounded down to a whole pixel: 15.5 becomes 15.
             s.Click({std::floor(centre.x), std::floor(centre.y)}, a.Button(1));
         }},
        {"drag", {{"X1", Kind::Number}, {"Y1", Kind::Number}, {"X2", Kind::Number}, {"Y2", Kind::Number}},
         {kButton, {"FRAMES", Kind::Count}}, "press at X1 Y1, move to X2 Y2 over FRAMES frames (10), release",
         [](Session& s, const Args& a) {
             engine::Vector2 from = ToScreen(a.Number(0), a.Number(1));
             engine::Vector2 to = ToScreen(a.Number(2), a.Number(3));
             int b = a.Button(4);
             // At least one frame, because with 0 the loop would not run and the button would be
             // released at the start point. To give FRAMES, BUTTON must be given too, as arguments
             // go by position.
             int frames = std::max(1, a.Count(5, 10));
             s.Queue(InputEvent::MouseMove(from));
             s.Queue(InputEvent::MouseButtonDown(b));
             s.Step();
             for (int i = 1; i <= frames; ++i) {
                 // Starts at 1/frames and ends at exactly 1, so the last move lands on the target.
                 // From x 0 to 100 in 10 frames the pointer visits 10, 20 and so on to 100; with
                 // the press and the release the drag takes 12 frames.
                 float t = static_cast<float>(i) / static_cast<float>(frames);
                 s.Queue(InputEvent::MouseMove(engine::Vector2::Lerp(from, to, t)));
                 s.Step();
             }
             s.Queue(InputEvent::MouseButtonUp(b));
             s.Step();
         }},
        {"resize", {{"W", Kind::Count}, {"H", Kind::Count}}, {}, "ask for a window of W x H pixels, then step a frame",
         [](Session& s, const Args& a) {
             engine::Screen::SetResolution(a.Count(0), a.Count(1), engine::FullScreenMode::Windowed);
             s.Step();
         },
         [](const std::vector<std::string>& v) -> std::optional<std::string> {
             // Count alone would let 0 through, so the range is checked here, at load, before the
             // script starts.
             for (const std::string& n : v)
                 if (auto i = ToInt(n); !i || *i < 1 || *i > 32767) return "a size is 1 to 32767 pixels each way: " + n;
             return std::nullopt;
         }},
        {"scroll", {{"DY", Kind::Number}}, {}, "turn the wheel by DY notches",
         [](Session& s, const Args& a) {
             s.Queue(InputEvent::MouseWheel(a.Number(0)));
             s.Step();
         }},
        {"key", {kKey}, {}, "press and release a key",
         [](Session& s, const Args& a) {
             s.Press(a.Key(0), true);
             s.Press(a.Key(0), false);
         }},
        {"keydown", {kKey}, {}, "press a key", [](Session& s, const Args& a) { s.Press(a.Key(0), true); }},
        {"keyup", {kKey}, {}, "release a key", [](Session& s, const Args& a) { s.Press(a.Key(0), false); }},
        {"type", {{"TEXT", Kind::Text}}, {}, "type TEXT into the focused field",
         [](Session& s, const Args& a) {
             s.Queue(InputEvent::TextInput(a.Str(0)));
             s.Step();
         }},
        {"shot", {kPath}, {}, "write the screen as a PNG",
         [](Session& s, const Args& a) {
             std::string error;
             if (!s.player().SaveScreenshot(a.Str(0), &error)) throw ScriptFailure{"the screenshot failed: " + error};
         }},
        {"dump", {kPath}, {}, "write the live scene tree as JSON",
         [](Session&, const Args& a) {
             std::string error;
             // By default the JSON library throws on text that is not valid UTF-8; with replace,
             // one bad name or label does not lose the whole dump.
             std::string json = DumpScenes().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
             if (!engine::AtomicFile::Write(a.Str(0), json, &error)) throw ScriptFailure{"the dump failed: " + error};
         }},
        {"expect-text", {kName, {"TEXT", Kind::Text}}, {},
         "fail unless the first text on NAME or below it is TEXT",
         [](Session&, const Args& a) {
             const std::string& name = a.Str(0);
             const std::string* t = FirstText(Session::Object(name));
             if (!t) throw ScriptFailure{name + " shows no text"};
             // An exact comparison, case and spaces included. It steps no frame, so it sees the
             // state the previous command left; put a wait before it when the text needs time to
             // change.
             if (*t != a.Str(1)) throw ScriptFailure{name + " shows \"" + *t + "\", not \"" + a.Str(1) + "\""};
         }},
        {"expect-active", {kName, {"true|false", Kind::Flag}}, {}, "fail unless NAME is (or is not) active",
         [](Session&, const Args& a) {
             bool want = a.Flag(1);
             // Looks at the whole hierarchy, so an object below an inactive parent counts as
             // inactive. An object that does not exist fails the script even when false is
             // expected.
             if (Session::Object(a.Str(0)).activeInHierarchy() != want)
                 throw ScriptFailure{a.Str(0) + (want ? " is not active" : " is active")};
         }},
        {"scene", {{"NAME|INDEX", Kind::Word}}, {}, "load a scene by name or build index",
         [](Session& s, const Args& a) {
             const std::string& which = a.Str(0);
             // Whatever reads as a whole number is taken as a build index, so a scene named "2"
             // cannot be reached by its name.
             auto index = ToInt(which);
             bool known = index ? engine::SceneManager::LoadSceneAsync(*index) != nullptr
                                : engine::SceneManager::LoadSceneAsync(which) != nullptr;
             if (!known) throw ScriptFailure{"there is no scene " + which};
             s.Step();
         }},
        {"open-slot", {{"NAME", Kind::Text}}, {},
         "hand the save slot NAME to the editor, load it and wait until its layout is open or the load gave up",
         [](Session& s, const Args& a) { s.OpenSlot(a.Str(0)); }},
        {"dialog", {{"choose|cancel|fail", Kind::Word}}, {{"PATH|TEXT", Kind::Text}},
         "answer the next file dialog: choose the file PATH, cancel it, or make it fail with TEXT",
         [](Session& s, const Args& a) { s.QueueDialogAnswer(a.Str(0), a.Has(1) ? a.Str(1) : std::string()); },
         [](const std::vector<std::string>& v) -> std::optional<std::string> {
             const std::string& answer = v[0];
             // A quoted empty string is an argument that is present but empty. It does not satisfy
             // choose or fail, and cancel refuses it as well.
             bool hasValue = v.size() > 1 && !v[1].empty();
             if (answer == "choose") {
                 if (!hasValue) return std::string("dialog choose needs the PATH to choose");
             } else if (answer == "cancel") {
                 if (v.size() > 1) return std::string("dialog cancel takes nothing after it");
             } else if (answer == "fail") {
                 if (!hasValue) return std::string("dialog fail needs the TEXT of its error");
             } else {
                 return "a dialog answer is choose, cancel or fail, not " + answer;
             }
             return std::nullopt;
         },
         "dialog choose PATH | cancel | fail TEXT"},
        {"quit", {}, {}, "quit the program",
         [](Session& s, const Args&) {
             engine::Application::Quit(0);
             s.Step();
         }},
    };
    return commands;
}

const CommandSpec* FindCommand(std::string_view name) {
    for (const CommandSpec& c : Commands())
        if (name == c.name) return &c;
    return nullptr;
}

// Gives for example "click X Y [BUTTON]"; a row's own usage string replaces the built text.
std::string Synopsis(const CommandSpec& c) {
    if (c.usage) return c.usage;
    std::string s = c.name;
    for (const ArgSpec& a : c.required) s += std::string(" ") + a.label;
    for (const ArgSpec& a : c.optional) s += std::string(" [") + a.label + "]";
    return s;
}

// Reads one line's arguments by its command's specs; returns why the line is refused.
std::optional<std::string> ReadArguments(const CommandSpec& spec, std::string_view line, size_t at,
                                         std::vector<std::string>& args) {
    size_t count = spec.required.size() + spec.optional.size();
    auto usage = [&] { return " (" + Synopsis(spec) + ")"; };
    for (size_t i = 0; i < count; ++i) {
        const ArgSpec& a = i < spec.required.size() ? spec.required[i] : spec.optional[i - spec.required.size()];
        while (at < line.size() && IsSpace(line[at])) ++at;
        // The first absent optional argument ends the reading, so a later one cannot be given
        // without those before it.
        if (at >= line.size()) {
            if (i < spec.required.size()) return std::string("missing ") + a.label + usage();
            break;
        }
        std::string value;
        if (line[at] == '"') {
            size_t end = ReadQuoted(line, at, value);
            if (end == std::string_view::npos) {
                // An unclosed quote in a text is taken as written.
                if (a.kind != Kind::Text) return "a quote is not closed";
                // ReadQuoted has already put part of the text into value, so it is replaced,
                // opening quote included: a line with type "hello types the quote too.
                value = Trim(line.substr(at));
                end = line.size();
            } else if (end < line.size() && !IsSpace(line[end])) {
                return "a quoted argument runs on after its closing quote";
            }
            // A text is the last argument, so anything but spaces after its closing quote has
            // nowhere to go.
            if (a.kind == Kind::Text && !Trim(line.substr(end)).empty()) return "text after the closing quote";
            at = end;
        } else if (a.kind == Kind::Text) {
            // Takes the rest of the line without its outer spaces; a text that must begin or end
            // with a space has to be quoted.
            value = Trim(line.substr(at));
            at = line.size();
        } else {
            size_t end = at;
            while (end < line.size() && !IsSpace(line[end])) ++end;
            value = std::string(line.substr(at, end - at));
            at = end;
        }
        if (auto why = Refusal(a, value)) return why;
        args.push_back(std::move(value));
    }
    while (at < line.size() && IsSpace(line[at])) ++at;
    if (at < line.size()) return "too many arguments" + usage();
    // Runs only after the required arguments are present and each one has passed Refusal, so a
    // check may use v[0] of a required argument directly.
    if (spec.check) return spec.check(args);
    return std::nullopt;
}

} // namespace

std::optional<ScriptRunner> ScriptRunner::Load(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    // Scripts are limited to 4 MiB. The read's own reason arrives in error and is then wrapped
    // with the path.
    if (!engine::AtomicFile::ReadAll(path, bytes, 4 * 1024 * 1024, &error)) {
        error = "cannot read the script " + path + ": " + error;
        return std::nullopt;
    }
    return Parse(std::string(bytes.begin(), bytes.end()), path, error);
}

std::optional<ScriptRunner> ScriptRunner::Parse(const std::string& source, const std::string& label, std::string& error) {
    ScriptRunner s;
    s.label_ = label;
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = Trim(line);
        // Only a line that starts with # is a comment; in "type a # b" the # is typed. Skipped
        // lines are still counted, so messages give the line number of the file.
        if (t.empty() || t[0] == '#') continue;
        Command c;
        c.line = number;
        c.text = t;
        size_t nameEnd = 0;
        while (nameEnd < t.size() && !IsSpace(t[nameEnd])) ++nameEnd;
        c.name = t.substr(0, nameEnd);
        std::optional<std::string> why;
        if (const CommandSpec* spec = FindCommand(c.name)) {
            why = ReadArguments(*spec, t, nameEnd, c.args);
        } else {
            why = "unknown command " + c.name + " (mireholt --help lists the commands)";
        }
        if (why) {
            error = label + ":" + std::to_string(number) + ": " + t + ": " + *why;
            return std::nullopt;
        }
        s.commands_.push_back(std::move(c));
    }
    return s;
}

std::string ScriptRunner::CommandHelp() {
    std::vector<std::string> synopses;
    size_t width = 0;
    for (const CommandSpec& c : Commands()) {
        synopses.push_back(Synopsis(c));
        // The longest synopsis sets the column: with a width of 10, a synopsis of 4 characters
        // gets 8 spaces before its help.
        width = std::max(width, synopses.back().size());
    }
    std::string out = "script commands (one a line, '#' starts a comment):\n";
    for (size_t i = 0; i < synopses.size(); ++i)
        out += "  " + synopses[i] + std::string(width - synopses[i].size() + 2, ' ') + Commands()[i].help + "\n";
    out += "\nX and Y are window pixels from the top left; BUTTON is left (the default), right or middle;\n"
           "KEY is a key code name (LeftControl, Z, Escape); TEXT and PATH are the rest of the line or a\n"
           "quoted string; NAME is an object's name, quoted when it holds spaces, or a path A/B naming a B\n"
           "somewhere below an A. File dialogs never open a window while a script runs: each takes the\n"
           "next dialog answer, in order; a dialog with none queued, or an answer no dialog took, fails\n"
           "the script.\n";
    return out;
}

int ScriptRunner::Run(engine::Player& player) {
    Session session(player);
    for (const Command& c : commands_) {
        // Once the player has finished, the remaining commands are skipped without counting as
        // failures.
        if (session.finished()) break;
        try {
            // The lookup cannot fail, because Parse keeps only commands whose names are in the
            // table.
            FindCommand(c.name)->run(session, Args(c.args));
        } catch (const ScriptFailure& f) {
            std::cerr << label_ << ":" << c.line << ": " << c.text << ": " << f.message << "\n";
            return kExitFailed;
        } catch (const std::exception& e) {
            std::cerr << label_ << ":" << c.line << ": " << c.text << ": " << e.what() << "\n";
            return kExitFailed;
        }
    }
    // Also reached when the player finished early, so an answer left over by a skipped part of the
    // script fails the run too.
    if (size_t unused = session.unusedDialogAnswers()) {
        std::cerr << label_ << ": " << unused << (unused == 1 ? " dialog answer was" : " dialog answers were")
                  << " never asked for by a file dialog\n";
        return kExitFailed;
    }
    return kExitNormal;
}

} // namespace mireholt
