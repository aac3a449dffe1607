#pragma once
// Timed input for tests and tools (--script FILE): one event a line,
//     AT tap NAME | AT key KEY | AT pad BUTTON | AT screenshot FILE.png | AT social hide|show |
//     AT quit | AT set TYPE.FIELD VALUE
// KEY is one of kScriptKeys, BUTTON one of a game controller's (a, b, start, up, down, left,
// right), each doing what that key or button does for a player.
// AT in seconds from the start of the run; '#' starts a comment; blank lines are skipped.
// Kept in a header so that tests can drive it on a small scene.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"

namespace bv {

struct ScriptCommand {
    enum class Kind { Tap, Back, Key, Confirm, Focus, Pad, Fullscreen, Screenshot, Social, Quit, Set };
    std::int64_t atMicros = 0;
    Kind kind = Kind::Quit;
    std::string argument;  // the object for tap, the file for screenshot, TYPE.FIELD for set
    ButtonKey key{};       // for Key
    FocusMove move{};      // for Focus
    PadButton pad{};       // for Pad
    Json value;            // what set writes
    int line = 0;
};

/// A script line that cannot be run; the game prints it and exits 2.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace script_detail {

inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

/// The next word, and the rest after it.
inline std::string_view NextWord(std::string_view& s) {
    s = Trim(s);
    size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    std::string_view word = s.substr(0, end);
    s = Trim(s.substr(end));
    return word;
}

}  // namespace script_detail

/// A key a script can press, and what it does.
struct ScriptKey {
    const char* name;
    ScriptCommand::Kind kind;
    ButtonKey key = ButtonKey::None;
    FocusMove move = FocusMove::Next;
};
inline constexpr ScriptKey kScriptKeys[] = {
    {"back", ScriptCommand::Kind::Back},
    {"escape", ScriptCommand::Kind::Back},
    {"space", ScriptCommand::Kind::Confirm},
    {"enter", ScriptCommand::Kind::Confirm},
    {"tab", ScriptCommand::Kind::Focus, ButtonKey::None, FocusMove::Next},
    {"shift+tab", ScriptCommand::Kind::Focus, ButtonKey::None, FocusMove::Previous},
    {"up", ScriptCommand::Kind::Focus, ButtonKey::None, FocusMove::Up},
    {"down", ScriptCommand::Kind::Focus, ButtonKey::None, FocusMove::Down},
    {"left", ScriptCommand::Kind::Focus, ButtonKey::None, FocusMove::Left},
    {"right", ScriptCommand::Kind::Focus, ButtonKey::None, FocusMove::Right},
    {"1", ScriptCommand::Kind::Key, ButtonKey::Choice1},
    {"2", ScriptCommand::Kind::Key, ButtonKey::Choice2},
    {"3", ScriptCommand::Kind::Key, ButtonKey::Choice3},
    {"f11", ScriptCommand::Kind::Fullscreen},
};

namespace script_detail {

inline bool EndsWithPng(std::string_view s) {
    if (s.size() < 5) return false;
    std::string ext(s.substr(s.size() - 4));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

}  // namespace script_detail

/// Reads a script; `file` names it in errors ("<file>:<line>: <problem>"). Commands come out
/// in time order, lines with the same time in file order. A UTF-8 byte-order mark at the
/// start (some editors write one) is not part of the first line.
inline std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& file) {
    using namespace script_detail;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<ScriptCommand> commands;
    int lineNo = 0;
    for (size_t pos = 0; pos <= text.size();) {
        ++lineNo;
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        auto fail = [&](const std::string& problem) -> ScriptError {
            return ScriptError(file + ":" + std::to_string(lineNo) + ": " + problem + " in '" + std::string(line) + "'");
        };
        std::string_view rest = line;
        std::string_view at = NextWord(rest);
        double seconds = 0;
        auto [end, ec] = std::from_chars(at.data(), at.data() + at.size(), seconds, std::chars_format::fixed);
        if (ec != std::errc() || end != at.data() + at.size() || !std::isfinite(seconds) || seconds < 0 ||
            seconds > 1e9)
            throw fail("'" + std::string(at) + "' is not a time in seconds");
        ScriptCommand c;
        c.line = lineNo;
        c.atMicros = static_cast<std::int64_t>(std::llround(seconds * 1e6));
        std::string_view verb = NextWord(rest);
        if (verb == "tap") {
            if (rest.empty()) throw fail("tap needs an object name");
            c.kind = ScriptCommand::Kind::Tap;
            c.argument = std::string(rest);
        } else if (verb == "key") {
            const ScriptKey* key = nullptr;
            std::string known;
            for (const ScriptKey& k : kScriptKeys) {
                known += (known.empty() ? "" : ", ") + std::string(k.name);
                if (rest == k.name) key = &k;
            }
            if (!key) throw fail("the keys are " + known);
            c.kind = key->kind;
            c.key = key->key;
            c.move = key->move;
        } else if (verb == "pad") {
            const auto& names = EnumNames<PadButton>::names;
            const auto found = std::find(names.begin(), names.end(), rest);
            if (found == names.end()) {
                std::string known;
                for (const char* name : names) known += (known.empty() ? "" : ", ") + std::string(name);
                throw fail("the pad's buttons are " + known);
            }
            c.kind = ScriptCommand::Kind::Pad;
            c.pad = static_cast<PadButton>(found - names.begin());
        } else if (verb == "screenshot") {
            if (rest.empty() || !EndsWithPng(rest)) throw fail("screenshot needs a FILE.png");
            c.kind = ScriptCommand::Kind::Screenshot;
            c.argument = std::string(rest);
        } else if (verb == "social") {
            // The social SDK's own screens covering the game and going away again.
            if (rest != "hide" && rest != "show") throw fail("social takes 'hide' or 'show'");
            c.kind = ScriptCommand::Kind::Social;
            c.argument = std::string(rest);
        } else if (verb == "set") {
            // A declared field of the first live component of a type, written as a data file
            // would write it: how a test or a tool jumps to a floor or weakens a monster.
            std::string_view target = NextWord(rest);
            const auto dot = target.find('.');
            if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size() || rest.empty())
                throw fail("set needs TYPE.FIELD and a value");
            c.kind = ScriptCommand::Kind::Set;
            c.argument = std::string(target);
            c.value = Json::parse(rest, nullptr, false);
            if (c.value.is_discarded()) throw fail("'" + std::string(rest) + "' is not a JSON value");
        } else if (verb == "quit") {
            if (!rest.empty()) throw fail("quit takes nothing after it");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            throw fail(verb.empty() ? std::string("a command is missing") : "unknown command '" + std::string(verb) + "'");
        }
        commands.push_back(std::move(c));
    }
    std::stable_sort(commands.begin(), commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.atMicros < b.atMicros; });
    return commands;
}

/// Runs a script against the engine's services: taps go through Input like a finger, the
/// back key is latched by Input, screenshots come from the renderer's last frame.
class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

    /// Receives `social hide` (false) and `social show` (true).
    std::function<void(bool gameShown)> onSocialVisibility;

    /// Runs every command due by `nowMicros` (call after each frame with the run's clock).
    void RunDue(Engine& engine, std::int64_t nowMicros) {
        while (next_ < commands_.size() && commands_[next_].atMicros <= nowMicros) Run(engine, commands_[next_++]);
    }
    bool Done() const { return next_ >= commands_.size(); }
    /// When the next command is due, in microseconds from the start (kDueNever when none is left).
    std::int64_t NextAt() const { return Done() ? kDueNever : commands_[next_].atMicros; }
    /// Whether a screenshot is among the commands due by `nowMicros`.
    bool ScreenshotDue(std::int64_t nowMicros) const {
        for (size_t i = next_; i < commands_.size() && commands_[i].atMicros <= nowMicros; ++i)
            if (commands_[i].kind == ScriptCommand::Kind::Screenshot) return true;
        return false;
    }

    /// The first active object named `name`, or at the path `name` ("a/b/c") below the scene
    /// or the persistent objects.
    static SceneObject* FindActive(Engine& engine, const std::string& name) {
        if (name.find('/') == std::string::npos) return engine.Find(name);
        for (SceneObject* root : {&engine.SceneRoot(), &engine.PersistentRoot()}) {
            SceneObject* o = root->FindChild(name);
            if (o && o->ActiveInHierarchy() && !o->PendingDestroy()) return o;
        }
        return nullptr;
    }

private:
    void Run(Engine& engine, const ScriptCommand& c) {
        switch (c.kind) {
            case ScriptCommand::Kind::Tap: {
                SceneObject* o = FindActive(engine, c.argument);
                Input* input = engine.services.input;
                if (!o) {
                    Log::Error("script: no active object " + c.argument);
                } else if (!input || !input->PressButton(*o)) {
                    Log::Error("script: " + c.argument + " has no live button");
                }
                break;
            }
            case ScriptCommand::Kind::Back:
                if (Input* input = engine.services.input) input->InjectBack();
                break;
            case ScriptCommand::Kind::Key:
                if (Input* input = engine.services.input) input->InjectKey(c.key);
                break;
            case ScriptCommand::Kind::Confirm:
                if (Input* input = engine.services.input) input->InjectConfirm();
                break;
            case ScriptCommand::Kind::Focus:
                if (Input* input = engine.services.input) input->InjectFocusMove(c.move);
                break;
            case ScriptCommand::Kind::Pad:
                if (Input* input = engine.services.input) input->InjectPad(c.pad);
                break;
            case ScriptCommand::Kind::Fullscreen:
                if (Renderer* r = engine.services.renderer) r->ToggleFullscreen();
                break;
            case ScriptCommand::Kind::Screenshot:
                if (Renderer* r = engine.services.renderer) {
                    if (r->SaveScreenshot(c.argument)) Log::Info("script: screenshot " + c.argument);
                } else {
                    Log::Error("script: no renderer for screenshot " + c.argument);
                }
                break;
            case ScriptCommand::Kind::Social:
                if (onSocialVisibility) {
                    onSocialVisibility(c.argument == "show");
                } else {
                    Log::Error("script: no social service for 'social " + c.argument + "'");
                }
                break;
            case ScriptCommand::Kind::Quit: engine.Quit(); break;
            case ScriptCommand::Kind::Set: Set(engine, c); break;
        }
    }

    static void Set(Engine& engine, const ScriptCommand& c) {
        const std::string type = c.argument.substr(0, c.argument.find('.'));
        const std::string field = c.argument.substr(type.size() + 1);
        Component* target = nullptr;
        engine.VisitLive([&](SceneObject& o) {
            for (auto& comp : o.Components())
                if (comp->IsLive() && comp->Type().name == type) {
                    target = comp.get();
                    return false;
                }
            return true;
        });
        if (!target) {
            Log::Error("script: no live " + type + " for 'set " + c.argument + "'");
            return;
        }
        const FieldInfo* f = target->Type().FindField(field);
        if (!f || !f->load) {
            Log::Error("script: " + type + " declares no field '" + field + "' to set");
            return;
        }
        struct ValuesOnly : LoadContext {
            explicit ValuesOnly(AssetDatabase* a) : assets(a) {}
            SceneObject& ResolveObject(const std::string& path) override {
                throw LoadError("a script sets no object references ('" + path + "')");
            }
            AssetDatabase& Assets() override {
                if (!assets) throw LoadError("no asset folder");
                return *assets;
            }
            AssetDatabase* assets;
        } context(engine.services.assets);
        try {
            f->load(*target, c.value, context);
        } catch (const LoadError& e) {
            Log::Error("script: " + c.argument + ": " + e.what());
        }
    }

    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
};

}  // namespace bv
