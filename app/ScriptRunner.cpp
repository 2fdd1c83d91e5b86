#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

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

namespace mireholt {
namespace {

using engine::InputEvent;
using engine::InputSystem;

struct ScriptFailure {
    std::string message;
};

std::string Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// A text argument: a double-quoted string (with \" and \\) or the rest of the line as written.
std::string TextArgument(const std::string& rest) {
    std::string r = Trim(rest);
    if (r.size() < 2 || r.front() != '"') return r;
    std::string out;
    for (size_t i = 1; i < r.size(); ++i) {
        char c = r[i];
        if (c == '\\' && i + 1 < r.size()) {
            out += r[++i];
        } else if (c == '"') {
            return out;
        } else {
            out += c;
        }
    }
    return r;  // no closing quote: take it as written
}

int ParseInt(const std::string& s, const char* what) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) throw ScriptFailure{std::string(what) + " must be a whole number: " + s};
    return v;
}

float ParseFloat(const std::string& s, const char* what) {
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        throw ScriptFailure{std::string(what) + " must be a number: " + s};
    return v;
}

int ParseButton(const std::string& s) {
    if (s == "left") return 0;
    if (s == "right") return 1;
    if (s == "middle") return 2;
    throw ScriptFailure{"a button is left, right or middle, not " + s};
}

engine::KeyCode ParseKey(const std::string& s) {
    auto k = engine::KeyCodeFromName(s);
    if (!k || *k == engine::KeyCode::None) throw ScriptFailure{"unknown key name: " + s};
    return *k;
}

// Script coordinates are window pixels from the top left; the screen's origin is bottom left.
engine::Vector2 ToScreen(float x, float y) {
    return {x, static_cast<float>(engine::Screen::height()) - 1.0f - y};
}

// The object of that name, preferring one active in the hierarchy.
engine::GameObject* FindByName(const std::string& name) {
    if (engine::GameObject* g = engine::GameObject::Find(name)) return g;
    engine::GameObject* found = nullptr;
    engine::World::Get().ForEachGameObject([&](engine::GameObject* g) {
        if (!found && !g->isTemplate() && g->name() == name) found = g;
    });
    return found;
}

const std::string* FirstText(const engine::GameObject& go) {
    for (const auto& c : go.components())
        if (const std::string* t = c->DisplayText()) return t;
    for (engine::Transform* t : go.transform()->children())
        if (const std::string* s = FirstText(*t->gameObject())) return s;
    return nullptr;
}

class Session {
public:
    explicit Session(engine::Player& p) : player_(p), capture_(false) {}

    bool finished() const { return player_.finished(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames && !player_.finished(); ++i) {
            size_t before = capture_.entries().size();
            player_.Step();
            const auto& e = capture_.entries();
            for (size_t k = before; k < e.size(); ++k)
                if (e[k].type == engine::LogType::Exception)
                    throw ScriptFailure{"an exception reached the frame loop: " + e[k].message};
        }
    }

    void Queue(InputEvent e) { InputSystem::QueueEvent(std::move(e)); }

    void Click(engine::Vector2 p, int button) {
        Queue(InputEvent::MouseMove(p));
        Queue(InputEvent::MouseButtonDown(button));
        Step();
        Queue(InputEvent::MouseButtonUp(button));
        Step();
    }

    void Execute(const ScriptRunner::Command& c) {
        const auto& a = c.args;
        auto need = [&](size_t lo, size_t hi) {
            if (a.size() < lo || a.size() > hi) throw ScriptFailure{"wrong number of arguments"};
        };
        const std::string& n = c.name;
        if (n == "wait") {
            need(1, 1);
            Step(ParseInt(a[0], "the frame count"));
        } else if (n == "waitsec") {
            need(1, 1);
            float s = ParseFloat(a[0], "the seconds");
            double end = engine::Time::timeAsDouble() + s;
            for (int guard = 0; engine::Time::timeAsDouble() < end && guard < 1000000 && !finished(); ++guard) Step();
        } else if (n == "move") {
            need(2, 2);
            Queue(InputEvent::MouseMove(ToScreen(ParseFloat(a[0], "X"), ParseFloat(a[1], "Y"))));
            Step();
        } else if (n == "down" || n == "up") {
            need(0, 1);
            int b = a.empty() ? 0 : ParseButton(a[0]);
            Queue(n == "down" ? InputEvent::MouseButtonDown(b) : InputEvent::MouseButtonUp(b));
            Step();
        } else if (n == "click") {
            need(2, 3);
            Click(ToScreen(ParseFloat(a[0], "X"), ParseFloat(a[1], "Y")), a.size() > 2 ? ParseButton(a[2]) : 0);
        } else if (n == "click-object") {
            need(1, 2);
            engine::GameObject* go = FindByName(a[0]);
            if (!go) throw ScriptFailure{"there is no object named " + a[0]};
            if (!go->activeInHierarchy()) throw ScriptFailure{a[0] + " is not active"};
            auto r = engine::ScreenRects::Of(*go);
            if (!r) throw ScriptFailure{a[0] + " has no place on the screen"};
            engine::Vector2 centre = r->center();
            Click({std::floor(centre.x), std::floor(centre.y)}, a.size() > 1 ? ParseButton(a[1]) : 0);
        } else if (n == "drag") {
            need(4, 6);
            engine::Vector2 from = ToScreen(ParseFloat(a[0], "X1"), ParseFloat(a[1], "Y1"));
            engine::Vector2 to = ToScreen(ParseFloat(a[2], "X2"), ParseFloat(a[3], "Y2"));
            int b = a.size() > 4 ? ParseButton(a[4]) : 0;
            int frames = a.size() > 5 ? ParseInt(a[5], "the frame count") : 10;
            if (frames < 1) frames = 1;
            Queue(InputEvent::MouseMove(from));
            Queue(InputEvent::MouseButtonDown(b));
            Step();
            for (int i = 1; i <= frames; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(frames);
                Queue(InputEvent::MouseMove(engine::Vector2::Lerp(from, to, t)));
                Step();
            }
            Queue(InputEvent::MouseButtonUp(b));
            Step();
        } else if (n == "scroll") {
            need(1, 1);
            Queue(InputEvent::MouseWheel(ParseFloat(a[0], "DY")));
            Step();
        } else if (n == "key") {
            need(1, 1);
            engine::KeyCode k = ParseKey(a[0]);
            Queue(InputEvent::KeyDown(k));
            Step();
            Queue(InputEvent::KeyUp(k));
            Step();
        } else if (n == "keydown" || n == "keyup") {
            need(1, 1);
            engine::KeyCode k = ParseKey(a[0]);
            Queue(n == "keydown" ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
            Step();
        } else if (n == "type") {
            std::string text = TextArgument(c.text.substr(c.text.find("type") + 4));
            Queue(InputEvent::TextInput(text));
            Step();
        } else if (n == "shot") {
            need(1, 1);
            std::string error;
            if (!player_.SaveScreenshot(a[0], &error)) throw ScriptFailure{"the screenshot failed: " + error};
        } else if (n == "dump") {
            need(1, 1);
            std::string error;
            if (!engine::AtomicFile::Write(a[0], DumpScenes().dump(2, ' ', false, nlohmann::json::error_handler_t::replace), &error))
                throw ScriptFailure{"the dump failed: " + error};
        } else if (n == "expect-text") {
            if (a.empty()) throw ScriptFailure{"wrong number of arguments"};
            size_t at = c.text.find(a[0], c.text.find("expect-text") + 11);
            std::string expected = TextArgument(c.text.substr(at + a[0].size()));
            engine::GameObject* go = FindByName(a[0]);
            if (!go) throw ScriptFailure{"there is no object named " + a[0]};
            const std::string* t = FirstText(*go);
            if (!t) throw ScriptFailure{a[0] + " shows no text"};
            if (*t != expected) throw ScriptFailure{a[0] + " shows \"" + *t + "\", not \"" + expected + "\""};
        } else if (n == "expect-active") {
            need(2, 2);
            if (a[1] != "true" && a[1] != "false") throw ScriptFailure{"expect-active takes true or false"};
            bool want = a[1] == "true";
            engine::GameObject* go = FindByName(a[0]);
            if (!go) throw ScriptFailure{"there is no object named " + a[0]};
            if (go->activeInHierarchy() != want)
                throw ScriptFailure{a[0] + (want ? " is not active" : " is active")};
        } else if (n == "scene") {
            need(1, 1);
            int index = 0;
            auto r = std::from_chars(a[0].data(), a[0].data() + a[0].size(), index);
            bool known = true;
            if (r.ec == std::errc() && r.ptr == a[0].data() + a[0].size()) {
                known = engine::SceneManager::LoadSceneAsync(index) != nullptr;
            } else {
                known = engine::SceneManager::LoadSceneAsync(a[0]) != nullptr;
            }
            if (!known) throw ScriptFailure{"there is no scene " + a[0]};
            Step();
        } else if (n == "quit") {
            need(0, 0);
            engine::Application::Quit(0);
            Step();
        } else {
            throw ScriptFailure{"unknown command"};
        }
    }

private:
    engine::Player& player_;
    engine::LogCapture capture_;
};

} // namespace

std::optional<ScriptRunner> ScriptRunner::Load(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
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
        if (t.empty() || t[0] == '#') continue;
        Command c;
        c.line = number;
        c.text = t;
        std::istringstream words(t);
        words >> c.name;
        std::string w;
        while (words >> w) c.args.push_back(w);
        s.commands_.push_back(std::move(c));
    }
    (void)error;
    return s;
}

int ScriptRunner::Run(engine::Player& player) {
    Session session(player);
    for (const Command& c : commands_) {
        if (session.finished()) return 0;
        try {
            session.Execute(c);
        } catch (const ScriptFailure& f) {
            std::cerr << label_ << ":" << c.line << ": " << c.text << ": " << f.message << "\n";
            return 3;
        } catch (const std::exception& e) {
            std::cerr << label_ << ":" << c.line << ": " << c.text << ": " << e.what() << "\n";
            return 3;
        }
    }
    return 0;
}

} // namespace mireholt
