/*
 * Sets up the program's layer table from the project's settings file. readProjectSettings goes
 * through the settings in two passes: readNames checks the raw JSON and yields the names, which
 * are put into LayerNames, and only then are the settings loaded as an asset, whose pairs are
 * decoded with those names. The pairs then switch off collisions in the same table. Each failure
 * once the file is known to exist resets LayerNames before returning false, so half-read settings
 * leave no names behind.
 */
#include "engine/core/data/LayerSettings.h"

#include <array>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/JsonReader.h"
#include "engine/core/objects/LayerNames.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/reflection/ValueCodec.h"

namespace engine {

namespace {

constexpr const char* kFile = "data/LayerSettings.json";
constexpr std::size_t kMaxNameLength = 32;

// The names under fields.layers, checked; false (and logged) when the file or a name is bad. A file that
// is not a JSON object of the asset's shape is left to the asset loader, which reports it.
bool readNames(const std::string& text, std::array<std::string, kLayerCount>& names) {
    auto fail = [](const std::string& why) {
        Log::error(std::string("Layers: ") + kFile + ": field 'layers': " + why);
        return false;
    };
    nlohmann::json j;
    if (std::string error; !JsonReader::parse(text, j, error)) {
        Log::error(std::string("Layers: ") + kFile + ": " + error);
        return false;
    }
    const nlohmann::json* fields = j.is_object() && j.contains("fields") ? &j["fields"] : nullptr;
    if (!fields || !fields->is_object() || !fields->contains("layers")) {
        // Without a layers entry layer 0 is still called Default and the others stay unnamed, so a
        // file that only lists pairs can go on to the asset load.
        names = {};
        names[0] = "Default";
        return true;
    }
    const FieldInfo* field = LayerSettings::staticType().findField("layers");
    std::string error;
    const RefResolver none = [](const nlohmann::json&, const TypeInfo*, std::string& why) {
        why = "no references here";
        return std::optional<ObjectRef>();
    };
    auto value = ValueCodec::fromJson(*field, (*fields)["layers"], none, error);
    if (!value) {
        return fail(error);
    }
    const ValueList& list = value->as<ValueList>();
    // Checked before the loop, which uses i as an index into the fixed-size array.
    if (list.size() > static_cast<size_t>(kLayerCount)) {
        return fail("more than " + std::to_string(kLayerCount) + " names (" + std::to_string(list.size()) +
                    ")");
    }
    names = {};
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& name = list[i].as<std::string>();
        const std::string where = "element " + std::to_string(i) + ": ";
        // An unnamed layer keeps its place: in ["Default", "Ground", "", "Player"] Player is still
        // layer 3. Skipping here also keeps two empty names from counting as duplicates.
        if (name.empty()) {
            continue;
        }
        if (!LayerSettings::isPlainName(name)) {
            return fail(where + "'" + JsonReader::excerpt(name) +
                        "' is not a plain name (a letter, then letters, digits or '_'; not \"All\")");
        }
        for (size_t k = 0; k < i; ++k) {
            if (names[k] == name) {
                return fail(where + "'" + name + "' names layer " + std::to_string(k) + " already");
            }
        }
        names[i] = name;
    }
    return true;
}

} // namespace

ENGINE_DEFINE_RECORD(LayerSettings::IgnoredCollision)

void LayerSettings::IgnoredCollision::describe(TypeBuilder<IgnoredCollision>& t) {
    t.field("first", &IgnoredCollision::first).field("second", &IgnoredCollision::second);
}

ENGINE_DEFINE_TYPE(LayerSettings)

void LayerSettings::describe(TypeBuilder<LayerSettings>& t) {
    // These strings are the JSON keys; readNames finds its field by the string "layers" too, so
    // the two must change together.
    t.field("layers", &LayerSettings::layers).field("ignoredCollisions", &LayerSettings::ignoredCollisions);
}

bool LayerSettings::isPlainName(std::string_view name) {
    // The casts matter: passing a negative char to std::isalpha or std::isalnum is undefined.
    // Layer_2 passes, 2D does not, and lower-case "all" does, since only the exact "All" is
    // reserved.
    if (name.empty() || name.size() > kMaxNameLength || name == "All" ||
        !std::isalpha(static_cast<unsigned char>(name.front()))) {
        return false;
    }
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

bool LayerSettings::readProjectSettings(Assets& assets) {
    const auto path = Files::appDataPath() / kFile;
    if (Files::isMissing(path)) {
        return true;
    }
    std::string why;
    auto text = Files::readText(path, FileKind::Data, why);
    std::array<std::string, kLayerCount> names;
    if (!text) {
        Log::error(std::string("Layers: cannot read ") + kFile + ": " + why);
        LayerNames::reset();
        return false;
    }
    if (!readNames(*text, names)) {
        LayerNames::reset();
        return false;
    }
    // Names first: the pairs are read by name when the asset loads.
    LayerNames::reset();
    LayerNames::set(names);
    const LayerSettings* settings = assets.load<LayerSettings>(assetName);
    if (!settings) {
        LayerNames::reset();
        return false;
    }
    for (const IgnoredCollision& pair : settings->ignoredCollisions) {
        for (int a = 0; a < kLayerCount; ++a) {
            for (int b = 0; b < kLayerCount; ++b) {
                // With Player as layer 3 and Bullet and Trigger as 4 and 5, the pair {"first":
                // "Player", "second": ["Bullet", "Trigger"]} clears (3, 4) and (3, 5). Pairs only
                // switch collisions off, so their order and repeats make no difference.
                if (contains(pair.first, a) && contains(pair.second, b)) {
                    LayerNames::setCollides(a, b, false);
                }
            }
        }
    }
    return true;
}

} // namespace engine
