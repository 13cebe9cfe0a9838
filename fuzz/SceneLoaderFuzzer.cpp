// The scene and template loader: every input is parsed as JSON and checked as a scene file and as a
// template file, with the calls the content validator makes (types registered, the shipped assets
// resolving references to data assets and templates). A file is refused exactly when errors were
// reported, and nothing in it may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzEnvironment.h"
#include "engine/core/data/SceneDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Runtime& runtime = FuzzEnvironment::get().runtime();
    const nlohmann::json json = nlohmann::json::parse(FuzzEnvironment::text(data, size), nullptr, false);
    if (json.is_discarded()) {
        return 0;
    }
    std::vector<std::string> errors;
    auto scene = engine::SceneDescription::parseScene("scenes/Fuzz.json", json, runtime.assets(), errors);
    if (!scene != !errors.empty()) {
        FuzzEnvironment::fail("a scene was refused without an error, or accepted with one",
                              errors.empty() ? "" : errors.front());
    }
    errors.clear();
    auto root =
        engine::SceneDescription::parseTemplate("templates/Fuzz.json", json, runtime.assets(), errors);
    if (!root != !errors.empty()) {
        FuzzEnvironment::fail("a template was refused without an error, or accepted with one",
                              errors.empty() ? "" : errors.front());
    }
    return 0;
}
