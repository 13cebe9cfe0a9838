/*
 * Plays a text script against a live game, one step per line. run() strips the comment and outer
 * blanks from a line and hands the rest to runLine(), which picks a step method by the first word.
 * That method checks its arguments, acts on the runtime or the loop, and on failure returns false
 * with a reason, which run() prefixes with script name and line number. Frames are run by the
 * frames, seconds, click and key steps, so a press, move or release needs one of them after it.
 * The call, set and print steps find objects by type name and run reflected game code inside
 * guarded(), where an exception becomes a failed step.
 */
#include "ScriptRunner.h"

#include <initializer_list>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/base/GuardedCall.h"
#include "engine/core/base/PlainText.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/JsonReader.h"
#include "engine/core/data/StateHash.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/Reflection.h"
#include "engine/core/reflection/ValueCodec.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Bot/AutoPlayer.h"
#include "game/Kernel/Console/HyperConsole.h"
#include "game/Kernel/JsonText.h"

namespace {

// Copies the pieces into strings of their own, so the step methods can keep and pass on arguments
// without depending on the line buffer, which run() overwrites with the next line.
std::vector<std::string> words(std::string_view s) {
    const std::vector<std::string_view> found = engine::splitWords(s);
    return {found.begin(), found.end()};
}

// Longest game time one `seconds` step runs, and wall-clock time one `clock` step moves (100 years).
constexpr double kLongestSecondsStep = 86400.0;
// 100 years of 365.25 days of 86400 seconds: 100 * 365.25 * 86400 = 3155760000. The error text in
// stepClock spells out the same number, so the two change together.
constexpr double kLongestClockStep = 3155760000.0;

// False for NaN too.
bool inRange(double value, double low, double high) {
    return value >= low && value <= high;
}

// Asks for exactly `count` arguments; extra ones are refused as well as too few. The error is
// written only on failure, and callers test this first because they index args afterwards.
bool wantArgs(const std::vector<std::string>& args, size_t count, const char* usage, std::string& error) {
    if (args.size() != count) {
        error = std::string("expected '") + usage + "'";
        return false;
    }
    return true;
}

// "Type.member" split at its first dot.
bool splitPath(std::string_view path, std::string& type, std::string& member, std::string& error) {
    // With "A.b.c" the type is "A" and the member "b.c". Text without a dot, with a leading dot or
    // with a trailing one is refused, so both halves are non-empty on success.
    size_t dot = path.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == path.size()) {
        error = "expected Type.member, got '" + std::string(path) + "'";
        return false;
    }
    type = std::string(path.substr(0, dot));
    member = std::string(path.substr(dot + 1));
    return true;
}

// Runs game code for a step. What it throws makes the step bad, worded as GuardedCall words it in the log:
// "<what>: <who> threw: <reason>".
template <class F>
bool guarded(const std::string& what, const engine::Object* who, std::string& error, F&& call) {
    // The result tells only whether the call threw. What the call itself returns is dropped, so
    // callers that need a result let the lambda write it into a captured local, as stepCall does
    // with `fits` and stepPrint with `value`.
    try {
        std::forward<F>(call)();
        return true;
    } catch (...) {
        // An empty description leaves out the middle part together with its colon, giving "<what>
        // threw: <reason>".
        const std::string owner = engine::GuardedCall::describe(who);
        error = what + (owner.empty() ? "" : ": " + owner) +
                " threw: " + engine::GuardedCall::reason(std::current_exception());
        return false;
    }
}

// What a value reads as in a script's output: numbers in their shortest exact form, enumerations by name.
std::string printable(const engine::Value& v) {
    // The types with a script format of their own are tried one after another; a value that is
    // none of them falls through to the codec's text at the end.
    std::string out;
    if (auto f = v.tryAs<float>()) {
        Kernel::JsonText::appendFloat(out, *f);
        return out;
    }
    if (auto d = v.tryAs<double>()) {
        Kernel::JsonText::appendDouble(out, *d);
        return out;
    }
    // Vectors as a person writes them, each component in its shortest exact form: (x, y, z).
    auto vector = [&out](std::initializer_list<float> components) {
        out += '(';
        // Empty before the first component and ", " from then on, so three components get two
        // separators and no trailing one.
        const char* separator = "";
        for (float c : components) {
            out += separator;
            Kernel::JsonText::appendFloat(out, c);
            separator = ", ";
        }
        out += ')';
    };
    if (auto v3 = v.tryAs<glm::vec3>()) {
        vector({v3->x, v3->y, v3->z});
        return out;
    }
    if (auto v2 = v.tryAs<glm::vec2>()) {
        vector({v2->x, v2->y});
        return out;
    }
    if (auto r = v.tryAs<engine::RecordValue>()) {
        // Fields in the record's own order, as its data files write them.
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        // ordered_json keeps keys in the order they are inserted, where the plain nlohmann::json
        // would sort them by name.
        for (const auto& [name, field] : r->fields) {
            j[name] = nlohmann::ordered_json(engine::ValueCodec::toJson(field));
        }
        return j.dump();
    }
    return engine::ValueCodec::toText(v);
}

} // namespace

// Only references are kept, so the runtime, the loop and the output stream must outlive the
// runner.
ScriptRunner::ScriptRunner(engine::Runtime& runtime, engine::HeadlessLoop& loop, std::ostream& out)
    : runtime_(runtime), loop_(loop), out_(out) {}

// Returns true both at the end of the script and after a quit. The quit tests come before getline,
// so no further line is read once the loop has been told to stop. Steps already run are not undone
// when a later one fails.
bool ScriptRunner::run(std::istream& script, const std::string& scriptName, std::string& error) {
    std::string line;
    int number = 0;
    // A quit signal quits the loop during a step; the steps after it do not run.
    while (!quit_ && !loop_.quitSent() && std::getline(script, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in a text editor.
        ++number;
        std::string_view text = line;
        // The cut is made at the first '#' wherever it stands, so a step's argument cannot contain
        // one: "frames 5 # wait" becomes "frames 5 ".
        if (size_t hash = text.find('#'); hash != std::string_view::npos) {
            text = text.substr(0, hash);
        }
        text = engine::trimBlanks(text);
        if (text.empty()) {
            continue;
        }
        std::string stepError;
        if (!runLine(text, stepError)) {
            error = scriptName + ":" + std::to_string(number) + ": " + stepError;
            return false;
        }
    }
    return true;
}

// Expects a trimmed, non-empty line, as run() passes it, so the verb is not empty. Steps that take
// separate arguments get `args`; click, command and set get the unsplit `rest`, which keeps inner
// blanks, so "click Main Menu/Play" looks for an object named "Main Menu".
bool ScriptRunner::runLine(std::string_view line, std::string& error) {
    // Without a blank this is npos, and substr(0, npos) takes the whole line as the verb.
    size_t space = line.find_first_of(" \t");
    std::string verb(line.substr(0, space));
    std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : engine::trimBlanks(line.substr(space));
    std::vector<std::string> args = words(rest);
    if (verb == "frames") {
        return stepFrames(args, error);
    }
    if (verb == "seconds") {
        return stepSeconds(args, error);
    }
    if (verb == "clock") {
        return stepClock(args, error);
    }
    if (verb == "press" || verb == "move" || verb == "release") {
        return stepPointer(verb, args, error);
    }
    if (verb == "click") {
        return stepClick(rest, error);
    }
    if (verb == "key") {
        return stepKey(args, error);
    }
    if (verb == "command") {
        return stepCommand(rest, error);
    }
    if (verb == "call") {
        return stepCall(args, error);
    }
    if (verb == "set") {
        return stepSet(rest, error);
    }
    if (verb == "print") {
        return stepPrint(args, error);
    }
    if (verb == "screenshot") {
        return stepScreenshot(args, error);
    }
    if (verb == "autoplay") {
        return stepAutoplay(args, error);
    }
    if (verb == "quit") {
        if (!wantArgs(args, 0, "quit", error)) {
            return false;
        }
        // The loop is told to quit, and quit_ records that the script asked for it. A quit by
        // signal shows only in loop_.quitSent(), so quitRequested() stays false for that one.
        loop_.quit();
        quit_ = true;
        return true;
    }
    error = "unknown step '" + verb + "'";
    return false;
}

bool ScriptRunner::stepFrames(const std::vector<std::string>& args, std::string& error) {
    int n = 0;
    if (!wantArgs(args, 1, "frames N", error)) {
        return false;
    }
    // The parse comes first, since n holds the script's number only if it succeeds. Zero is
    // accepted and asks the loop for no frames.
    if (!engine::parseNumber(args[0], n) || n < 0) {
        error = "frames needs a whole number, 0 or more";
        return false;
    }
    loop_.frames(n);
    return true;
}

bool ScriptRunner::stepSeconds(const std::vector<std::string>& args, std::string& error) {
    double s = 0;
    if (!wantArgs(args, 1, "seconds S", error)) {
        return false;
    }
    // A day of game time at most: longer is a typing error, and inf or NaN would never end or do nothing.
    if (!engine::parseNumber(args[0], s) || !inRange(s, 0.0, kLongestSecondsStep)) {
        error = "seconds needs a number from 0 to 86400";
        return false;
    }
    // The length is measured in game time, so with a time scale of 0 the end would not come; the
    // loop reports that by returning false, and the step fails.
    if (!loop_.runSeconds(s)) {
        error = "game time stands still (time scale 0)";
        return false;
    }
    return true;
}

bool ScriptRunner::stepClock(const std::vector<std::string>& args, std::string& error) {
    double s = 0;
    if (!wantArgs(args, 1, "clock S", error)) {
        return false;
    }
    // The wall clock only moves forward, at most a hundred years a step and never past the calendar.
    if (!engine::parseNumber(args[0], s) || !inRange(s, 0.0, kLongestClockStep)) {
        error = "clock needs a number of seconds from 0 to 3155760000 (a hundred years)";
        return false;
    }
    // The remaining ticks are subtracted as integers and only then turned into a double. The
    // comparison below is done in double too, so a long step cannot overflow an integer. It comes
    // before the clock is advanced, so a refused step leaves the clock as it was.
    const double ticksLeft = static_cast<double>(engine::WallClock::lastTick - engine::WallClock::utcTicks());
    if (s * static_cast<double>(engine::WallClock::ticksPerSecond) > ticksLeft) {
        error = "clock would pass the end of the year 9999";
        return false;
    }
    engine::WallClock::advanceSeconds(s);
    return true;
}

bool ScriptRunner::stepPointer(const std::string& verb, const std::vector<std::string>& args,
                               std::string& error) {
    auto& input = engine::Input::of(runtime_);
    // A release carries no position, so it is handled before the coordinates are parsed.
    if (verb == "release") {
        if (!wantArgs(args, 0, "release", error)) {
            return false;
        }
        input.pointerUp();
        return true;
    }
    float x = 0;
    float y = 0;
    if (!wantArgs(args, 2, "press|move X Y", error)) {
        return false;
    }
    const auto kind =
        verb == "press" ? engine::InputEventKind::PointerDown : engine::InputEventKind::PointerMove;
    // A position a recording of the run could not hold would make a recording its replay refuses.
    if (!engine::parseNumber(args[0], x) || !engine::parseNumber(args[1], y) ||
        !engine::InputRecording::holds({kind, {x, y}, {}})) {
        error = verb + " needs two pixel coordinates, each " + engine::InputRecording::coordinateRange();
        return false;
    }
    // No frame runs here or in release, unlike click and key, so the script spaces them itself:
    // "press 10 20", "frames 5", "release" keeps the pointer down over five frames.
    input.queue({kind, {x, y}, {}});
    return true;
}

namespace {

// "Name" or "Root/Child/Grandchild": the first object of the first name in the loaded scenes, inactive
// ones included, then children by name.
engine::SceneObject* findByPath(const engine::Runtime& runtime, std::string_view path) {
    // For "A/B/C" the first name is "A"; the loop then cuts the path to "B/C" and looks for "B",
    // then to "C", where no slash is left and the loop ends. Only the first match on each level is
    // followed, with no going back to a second object of the same name. A name that is not found
    // makes `at` null and ends the search.
    size_t slash = path.find('/');
    engine::SceneObject* at = runtime.findObject(path.substr(0, slash), true);
    while (at && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        engine::SceneObject* next = nullptr;
        for (engine::Transform* child : at->transform().children()) {
            if (child->sceneObject().name() == name) {
                next = &child->sceneObject();
                break;
            }
        }
        at = next;
    }
    return at;
}

} // namespace

bool ScriptRunner::stepClick(std::string_view path, std::string& error) {
    if (path.empty()) {
        error = "expected 'click OBJECT/PATH'";
        return false;
    }
    // The checks from here on come before any input is sent, so a click that fails has not touched
    // the pointer or run a frame.
    const std::string quoted = "'" + std::string(path) + "'";
    if (!runtime_.findSystem<engine::UiSystem>()) {
        error = "no UI to click " + quoted + " on";
        return false;
    }
    engine::SceneObject* element = findByPath(runtime_, path);
    if (!element) {
        error = "no object " + quoted + " in the loaded scenes";
        return false;
    }
    if (!element->getComponent<engine::UiRect>()) {
        error = quoted + " is no UI element";
        return false;
    }
    // findByPath also returns inactive objects, so a hidden element gets this message and not the
    // one for a wrong path.
    if (!element->activeInHierarchy()) {
        error = quoted + " is not shown (inactive)";
        return false;
    }
    // A finger on the element's centre as last laid out: down for one frame, up at the next.
    auto& input = engine::Input::of(runtime_);
    // The click goes in as pointer input at a screen position, not as a call on the element, so it
    // takes the same way through the game as a player's finger.
    input.pointerDown(engine::UiSystem::screenCenter(*element));
    loop_.frame();
    // No frame runs after the release, so a script that wants to print the effect of the click
    // puts "frames 1" in between.
    input.pointerUp();
    return true;
}

bool ScriptRunner::stepKey(const std::vector<std::string>& args, std::string& error) {
    if (!wantArgs(args, 1, "key K", error)) {
        return false;
    }
    // Tested before the key goes down, for the same reason as in stepPointer: the run's recording
    // must be able to hold the event.
    if (!engine::InputRecording::holds({engine::InputEventKind::KeyDown, {}, args[0]})) {
        error = "key needs a key name of at most " + std::to_string(engine::InputRecording::maxKeyLength) +
                " bytes";
        return false;
    }
    // Down for one frame, then up: the press is seen in that frame like a tap on a keyboard.
    auto& input = engine::Input::of(runtime_);
    input.keyDown(args[0]);
    loop_.frame();
    input.keyUp(args[0]);
    return true;
}

bool ScriptRunner::stepCommand(std::string_view name, std::string& error) {
    if (name.empty()) {
        error = "expected 'command NAME'";
        return false;
    }
    // Looked up again for each command rather than kept, since the loaded scenes can change
    // between steps.
    auto* console = runtime_.find<Kernel::HyperConsole>();
    if (!console) {
        error = "no debug console in the loaded scenes";
        return false;
    }
    if (!console->Enabled) {
        error = "the debug console is disabled";
        return false;
    }
    // The whole rest of the line is the name, inner blanks included.
    if (!console->RunCommand(std::string(name))) {
        error = "unknown console command '" + std::string(name) + "'";
        return false;
    }
    return true;
}

// The type decides where to look, and there is no falling back: a component type without a live
// instance gives null and does not go on to the assets. Null is a normal result, which callers
// report as "no live <type>".
engine::Object* ScriptRunner::findTarget(const engine::TypeInfo& type) const {
    if (type.isA(engine::Component::staticType())) {
        return runtime_.find(type);
    }
    return runtime_.assets().findLoadedOfType(type);
}

bool ScriptRunner::stepCall(const std::vector<std::string>& args, std::string& error) {
    std::string typeName;
    std::string opName;
    if (args.empty()) {
        error = "expected 'call Type.Operation [ARGUMENT...]'";
        return false;
    }
    if (!splitPath(args[0], typeName, opName, error)) {
        return false;
    }
    // Type, operation and target are resolved in this order, so the error names the first part of
    // the path that is wrong.
    const engine::TypeInfo* type = engine::TypeRegistry::find(typeName);
    if (!type) {
        error = "unknown type '" + typeName + "'";
        return false;
    }
    const engine::OperationInfo* op = type->findOperation(opName);
    if (!op) {
        error = "type '" + typeName + "' has no operation '" + opName + "'";
        return false;
    }
    engine::Object* target = findTarget(*type);
    if (!target) {
        error = "no live " + typeName;
        return false;
    }
    // args[0] is the path: "call Type.Op 1 2" has three args and gives two, and args[i + 1]
    // belongs to parameter i.
    const size_t given = args.size() - 1;
    // An operation without callWith takes no arguments and is run through invoke instead.
    if (!op->callWith) {
        if (given != 0) {
            error = "operation '" + opName + "' takes no arguments";
            return false;
        }
        return guarded(args[0], target, error, [&] { op->invoke(*target); });
    }
    if (given != op->parameters.size()) {
        error = "operation '" + opName + "' takes " + std::to_string(op->parameters.size()) + " argument(s)";
        return false;
    }
    // The arguments are parsed completely before the operation runs, so one bad argument means the
    // game code is not called.
    engine::ValueList values;
    for (size_t i = 0; i < given; ++i) {
        std::string why;
        auto value = parseValue(op->parameters[i], args[i + 1], why);
        if (!value) {
            error = "'" + engine::JsonReader::excerpt(args[i + 1]) + "' does not fit parameter '" +
                    op->parameters[i].name + "'" + (why.empty() ? "" : ": " + why);
            return false;
        }
        values.push_back(std::move(*value));
    }
    // Two failures are kept apart: guarded() returns false if the operation threw and has then set
    // the error, while `fits` turns false if callWith refused the values.
    bool fits = true;
    if (!guarded(args[0], target, error, [&] { fits = op->callWith(*target, values); })) {
        return false;
    }
    if (!fits) {
        error = "the arguments do not fit operation '" + opName + "'";
        return false;
    }
    return true;
}

bool ScriptRunner::resolveField(std::string_view path, Member& member, std::string& error) const {
    std::string typeName;
    std::string fieldName;
    if (!splitPath(path, typeName, fieldName, error)) {
        return false;
    }
    const engine::TypeInfo* type = engine::TypeRegistry::find(typeName);
    if (!type) {
        error = "unknown type '" + typeName + "'";
        return false;
    }
    // The field is stored before the target is looked up, so after a false return `member` may be
    // half filled and must not be used.
    member.field = type->findField(fieldName);
    if (!member.field) {
        error = "type '" + typeName + "' has no field '" + fieldName + "'";
        return false;
    }
    member.target = findTarget(*type);
    if (!member.target) {
        error = "no live " + typeName;
        return false;
    }
    return true;
}

bool ScriptRunner::stepSet(std::string_view rest, std::string& error) {
    // runLine has trimmed `rest`, so a blank found here has a value after it. Only the first one
    // splits: "Type.field two words" gives the value "two words".
    size_t space = rest.find_first_of(" \t");
    if (space == std::string_view::npos) {
        error = "expected 'set Type.field VALUE'";
        return false;
    }
    Member m;
    if (!resolveField(rest.substr(0, space), m, error)) {
        return false;
    }
    // A field without a setter is read-only.
    if (!m.field->set) {
        error = "field '" + m.field->name + "' is read-only";
        return false;
    }
    std::string text(engine::trimBlanks(rest.substr(space)));
    std::string why;
    auto value = parseValue(*m.field, text, why);
    // `fits` covers both ways a value can be refused: the text did not parse, or the setter
    // returned false. It also guards the call below, which dereferences `value`.
    bool fits = value.has_value();
    const std::string path(rest.substr(0, space));
    if (fits && !guarded(path, m.target, error, [&] { fits = m.field->set(*m.target, *value); })) {
        return false;
    }
    if (!fits) {
        error = "'" + engine::JsonReader::excerpt(text) + "' does not fit field '" + m.field->name + "'" +
                (why.empty() ? "" : ": " + why);
        return false;
    }
    return true;
}

std::optional<engine::Value> ScriptRunner::parseValue(const engine::FieldInfo& field, const std::string& text,
                                                      std::string& why) const {
    // Serves fields and operation parameters alike, since both are described by a FieldInfo. The
    // text passed here is the reason given for a reference that is not a data asset.
    const engine::RefResolver resolve =
        runtime_.assets().assetReferences("only data assets can be referenced from a script");
    return engine::ValueCodec::fromText(field, text, resolve, why);
}

bool ScriptRunner::stepPrint(const std::vector<std::string>& args, std::string& error) {
    // Handled before the path is split, because "StateHash" has no dot and splitPath would refuse
    // it.
    if (args.size() == 1 && args[0] == "StateHash") {
        out_ << "StateHash " << engine::StateHash::hex(engine::StateHash::of(runtime_)) << std::endl;
        return true;
    }
    Member m;
    if (!wantArgs(args, 1, "print Type.field", error) || !resolveField(args[0], m, error)) {
        return false;
    }
    engine::Value value;
    // The line is written only after the getter has returned, so a getter that throws leaves no
    // partial output. std::endl flushes, so printed lines are out before the next step runs.
    if (!guarded(args[0], m.target, error, [&] { value = m.field->get(*m.target); })) {
        return false;
    }
    out_ << args[0] << " = " << printable(value) << std::endl;
    return true;
}

std::optional<std::string> ScriptRunner::load(const std::string& path, std::string& error) {
    std::error_code ec;
    // The missing file and the folder are tested first to get plain messages; other failures are
    // worded by readText. The error_code overload makes is_directory return false instead of
    // throwing.
    if (engine::Files::isMissing(path)) {
        error = "no such file";
    } else if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder";
    } else if (std::optional<std::string> text =
                   engine::Files::readText(path, engine::FileKind::Script, error)) {
        return text;
    }
    return std::nullopt;
}

bool ScriptRunner::stepScreenshot(const std::vector<std::string>& args, std::string& error) {
    if (!wantArgs(args, 1, "screenshot FILE", error)) {
        return false;
    }
    std::string why;
    // The renderer must be able to deliver an image, which is why takesScreenshots() looks through
    // the script for this step.
    if (!engine::Renderer::of(runtime_).screenshot(args[0], why)) {
        error = "no screenshot " + args[0] + ": " + why;
        return false;
    }
    return true;
}

bool ScriptRunner::stepAutoplay(const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
        error = "expected 'autoplay on|off'";
        return false;
    }
    // The bot is an optional system, so a program without one fails the step, even for "autoplay
    // off".
    auto* bot = runtime_.findSystem<Bot::AutoPlayer>();
    if (!bot) {
        error = "this program has no autoplay bot";
        return false;
    }
    bot->setOn(args[0] == "on");
    return true;
}

bool ScriptRunner::takesScreenshots(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        // Cuts comments as run() does, so "# screenshot a.png" does not count. Only the first word
        // is compared, and a screenshot step after a quit still counts, because the script is
        // scanned and not run.
        const std::vector<std::string> w = words(line.substr(0, line.find('#')));
        if (!w.empty() && w[0] == "screenshot") {
            return true;
        }
    }
    return false;
}
