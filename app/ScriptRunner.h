#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection/Value.h"

namespace engine {
class Runtime;
class HeadlessLoop;
class Object;
struct FieldInfo;
class TypeInfo;
} // namespace engine

// Plays a plain-text QA script against the running game: one step a line, '#' starts a comment.
//   frames N | seconds S | clock S | press X Y | move X Y | release | click OBJECT/PATH | key K | command
//   NAME call Type.Operation [ARGUMENT...] | set Type.field VALUE | print Type.field | print StateHash |
//   screenshot FILE | autoplay on|off | quit
// Operations and fields are reached through the types' field tables, the same ones data loading and
// the console use. The first bad step stops the run with a message naming its line.
class ScriptRunner {
public:
    ScriptRunner(engine::Runtime& runtime, engine::HeadlessLoop& loop, std::ostream& out);

    // The whole script file; nothing (and `error` saying why) when it is missing, a folder or unreadable.
    static std::optional<std::string> load(const std::string& path, std::string& error);
    // Whether a script has a screenshot step: such a run draws offscreen instead of with the null renderer.
    static bool takesScreenshots(const std::string& script);

    // False (and `error` set to "<script>:<line>: ...") at the first step that cannot run, game code
    // that throws included.
    bool run(std::istream& script, const std::string& scriptName, std::string& error);
    bool quitRequested() const { return quit_; }

private:
    bool runLine(std::string_view line, std::string& error);
    bool stepFrames(const std::vector<std::string>& args, std::string& error);
    bool stepSeconds(const std::vector<std::string>& args, std::string& error);
    bool stepClock(const std::vector<std::string>& args, std::string& error);
    bool stepPointer(const std::string& verb, const std::vector<std::string>& args, std::string& error);
    bool stepClick(std::string_view path, std::string& error);
    bool stepKey(const std::vector<std::string>& args, std::string& error);
    bool stepCommand(std::string_view name, std::string& error);
    bool stepCall(const std::vector<std::string>& args, std::string& error);
    bool stepSet(std::string_view rest, std::string& error);
    bool stepPrint(const std::vector<std::string>& args, std::string& error);
    bool stepScreenshot(const std::vector<std::string>& args, std::string& error);
    bool stepAutoplay(const std::vector<std::string>& args, std::string& error);

    // The first live component of the type, else its loaded data asset.
    engine::Object* findTarget(const engine::TypeInfo& type) const;
    struct Member {
        engine::Object* target = nullptr;
        const engine::FieldInfo* field = nullptr;
    };
    bool resolveField(std::string_view path, Member& member, std::string& error) const;
    // A script's text as a value of the field's (or parameter's) kind.
    std::optional<engine::Value> parseValue(const engine::FieldInfo& field, const std::string& text,
                                            std::string& why) const;

    engine::Runtime& runtime_;
    engine::HeadlessLoop& loop_;
    std::ostream& out_;
    bool quit_ = false;
};
