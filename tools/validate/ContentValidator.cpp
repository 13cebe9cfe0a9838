#include "ContentValidator.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/SceneDescription.h"
#include "engine/core/loop/Runtime.h"
#include "game/GameTypes.h"

namespace {

// Files with a given extension below a folder, relative to it without the extension, sorted.
std::vector<std::string> namesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return out;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            auto relative = std::filesystem::relative(entry.path(), folder, ec);
            relative.replace_extension();
            out.push_back(relative.generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The game's own names for what its boot needs (GameBoot, HyperLoader, GameController).
constexpr const char* kBootSceneMark = "Boot";
constexpr const char* kLoaderType = "HyperLoader";
constexpr const char* kControllerType = "GameController";
// What every level scene needs to be played to its end (LevelController, AgentController); the test
// ground of the build list is no level.
constexpr const char* kRefereeType = "LevelController";
constexpr const char* kAgentType = "AgentController";
constexpr const char* kTestGroundName = "Playground";

// A scene the game treats as its boot scene. The boot scene stays loaded beside every level and is never
// unloaded, so a catalogue entry naming one would load a second copy of it as a level.
bool isBootScene(const std::string& path) {
    return path.find(kBootSceneMark) != std::string::npos;
}

// Calls `visit(object, path)` for every object of the hierarchy, parents first.
template <class Visit>
void eachObject(const std::vector<std::unique_ptr<engine::ObjectDescription>>& objects,
                const std::string& parent, Visit&& visit) {
    for (const auto& o : objects) {
        const std::string path = parent.empty() ? o->name : parent + "/" + o->name;
        visit(*o, path);
        eachObject(o->children, path, visit);
    }
}

bool hasComponent(const engine::ObjectDescription& o, const std::string& type) {
    return std::any_of(o.components.begin(), o.components.end(),
                       [&](const engine::ComponentDescription& c) { return c.type->name() == type; });
}

// Whether an object active in the hierarchy carries the type (template instances are expanded already,
// so an "Agent" instance brings its AgentController). Inactive ones are not found when a level starts.
bool hasActiveComponent(const std::vector<std::unique_ptr<engine::ObjectDescription>>& objects,
                        const std::string& type) {
    return std::any_of(objects.begin(), objects.end(), [&](const auto& o) {
        return o->active && (hasComponent(*o, type) || hasActiveComponent(o->children, type));
    });
}

void checkBuildListShape(const std::vector<std::string>& buildList, std::vector<std::string>& problems) {
    if (buildList.empty()) {
        problems.push_back("Rollbomb: build.json: no scenes to run");
        return;
    }
    if (!isBootScene(buildList.front())) {
        problems.push_back("Rollbomb: build.json: the first scene of the build list, '" + buildList.front() +
                           "', is not a boot scene (its path must contain \"" + kBootSceneMark + "\")");
    }
}

void checkCatalogue(const std::string& file, const std::string& path, const engine::ObjectDescription& o,
                    const std::vector<std::string>& buildList, std::vector<std::string>& problems) {
    for (const auto& c : o.components) {
        if (c.type->name() != kLoaderType) {
            continue;
        }
        for (const auto& setting : c.fields) {
            if (setting.field->name != "Levels" || !setting.value || !setting.value->is_array()) {
                continue;
            }
            const nlohmann::json& levels = *setting.value;
            for (size_t i = 0; i < levels.size(); ++i) {
                const nlohmann::json& entry = levels[i];
                // The field check has passed: entries are objects, and "ix" an integer when present.
                const int64_t ix = entry.contains("ix") ? entry["ix"].get<int64_t>() : 0;
                const std::string where = "Loader: " + file + ": object '" + path + "': catalogue entry " +
                                          std::to_string(i) + " names build index " + std::to_string(ix);
                if (ix < 0 || static_cast<uint64_t>(ix) >= buildList.size()) {
                    problems.push_back(where + ", which is not in the build list");
                } else if (isBootScene(buildList[static_cast<size_t>(ix)])) {
                    problems.push_back(where + ", which is the boot scene " +
                                       buildList[static_cast<size_t>(ix)]);
                }
            }
        }
    }
}

void checkBootScene(const engine::SceneDescription& boot, const std::vector<std::string>& buildList,
                    std::vector<std::string>& problems) {
    bool controller = false;
    bool loader = false;
    eachObject(boot.roots, "", [&](const engine::ObjectDescription& o, const std::string& path) {
        controller = controller || hasComponent(o, kControllerType);
        loader = loader || hasComponent(o, kLoaderType);
        checkCatalogue(boot.file, path, o, buildList, problems);
    });
    if (!controller) {
        problems.push_back("Game: " + boot.file + ": the boot scene has no " + kControllerType +
                           "; the game would never start a level");
    }
    if (!loader) {
        problems.push_back("Game: " + boot.file + ": the boot scene has no level loader (" + kLoaderType +
                           "); the game would stay in Loading");
    }
}

bool isTestGround(const std::string& path) {
    return std::filesystem::path(path).stem() == kTestGroundName;
}

void checkLevelScene(const engine::SceneDescription& level, std::vector<std::string>& problems) {
    if (!hasActiveComponent(level.roots, kRefereeType)) {
        problems.push_back("Level: " + level.file + ": the level scene has no active " + kRefereeType +
                           "; it could be neither won nor lost");
    }
    if (!hasActiveComponent(level.roots, kAgentType)) {
        problems.push_back("Level: " + level.file + ": the level scene has no active " + kAgentType +
                           " (an \"Agent\" template instance); nobody could play it");
    }
}

} // namespace

void ContentValidator::checkScenes(engine::Runtime& runtime, std::vector<std::string>& problems) {
    if (!runtime.loadBuildList()) {
        return;
    }
    const std::vector<std::string>& buildList = runtime.buildList();
    checkBuildListShape(buildList, problems);
    for (size_t i = 0; i < buildList.size(); ++i) {
        const std::string& path = buildList[i];
        ++scenes_;
        std::string why;
        auto text = engine::Files::readText(assets_ / path, engine::FileKind::Data, why);
        if (!text) {
            problems.push_back("Scene: cannot read " + path + " (listed in build.json): " + why);
            continue;
        }
        std::vector<std::string> errors;
        auto description = engine::SceneDescription::readScene(path, *text, runtime.assets(), errors);
        problems.insert(problems.end(), errors.begin(), errors.end());
        if (!description) {
            continue;
        }
        if (isBootScene(path)) {
            if (i == 0) {
                checkBootScene(*description, buildList, problems);
            }
        } else if (!isTestGround(path)) {
            checkLevelScene(*description, problems);
        }
    }
}

std::vector<std::string> ContentValidator::run() {
    std::vector<std::string> problems;
    // Loading logs its errors; they are the validator's findings.
    engine::LogCapture log;
    auto previous = engine::Files::appDataPath();
    engine::Files::setAppDataPath(assets_);
    {
        engine::Runtime runtime;
        game::registerGameTypes();
        checkScenes(runtime, problems);
        for (const std::string& name : namesBelow(assets_ / "templates")) {
            ++templates_;
            runtime.assets().loadTemplate(name);
        }
        for (const std::string& name : namesBelow(assets_ / "data")) {
            ++dataAssets_;
            runtime.assets().load(name);
        }
    }
    engine::Files::setAppDataPath(previous);
    for (const auto& line : log.lines()) {
        if (line.level == engine::LogLevel::Error) {
            problems.push_back(line.text);
        }
    }
    // A problem reported by both a direct check and the log appears once.
    std::vector<std::string> unique;
    for (auto& p : problems) {
        if (std::find(unique.begin(), unique.end(), p) == unique.end()) {
            unique.push_back(std::move(p));
        }
    }
    return unique;
}
