#include "ContentValidator.h"

#include <algorithm>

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

} // namespace

std::vector<std::string> ContentValidator::run() {
    std::vector<std::string> problems;
    // Loading logs its errors; they are the validator's findings.
    engine::LogCapture log;
    auto previous = engine::Files::appDataPath();
    engine::Files::setAppDataPath(assets_);
    {
        engine::Runtime runtime;
        game::registerGameTypes();
        if (runtime.loadBuildList()) {
            for (const std::string& path : runtime.buildList()) {
                ++scenes_;
                auto text = engine::Files::readText(assets_ / path);
                if (!text) {
                    problems.push_back("Scene: cannot read " + path + " (listed in build.json)");
                    continue;
                }
                std::vector<std::string> errors;
                try {
                    engine::SceneDescription::parseScene(path, nlohmann::json::parse(*text), runtime.assets(),
                                                         errors);
                } catch (const nlohmann::json::exception& e) {
                    errors.push_back("Scene: " + path + ": not valid JSON: " + e.what());
                }
                problems.insert(problems.end(), errors.begin(), errors.end());
            }
        }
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
