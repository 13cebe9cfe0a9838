/*
 * Turns level requests into scene changes and moves the level catalogue to and from JSON. A load
 * runs as a routine: it settles on a build index, checks it against the build list, starts
 * unloading the old levels, awaits the new scene, then passes through takeLoadedScene and
 * settleLoadedLevel. InProcess is on from the start of a load until the level has settled or the
 * load has failed. loadedLevel records the request at once, while CurrentLevel is replaced only
 * when the scene operation has ended. Import and export take an entry's keys from its field table.
 */
#include "game/Kernel/HyperLoader.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/JsonReader.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/reflection/ValueCodec.h"
#include "game/Utils/AssertAttribute.h"

namespace Kernel {

namespace {

using engine::Log;
namespace wait = engine::wait;

// Import and export both get their path here, so they work on the same file.
std::filesystem::path catalogueFile() {
    return engine::Files::appDataPath() / "Resources" / "levels.json";
}

// The stored fields of an entry, in table order: the catalogue file's keys.
std::vector<const engine::FieldInfo*> storedFields() {
    std::vector<const engine::FieldInfo*> out;
    for (const engine::FieldInfo* f : SceneWrapper::staticType().allFields()) {
        // The Setting flag alone decides what is stored, so flagging another SceneWrapper field
        // adds it to both export and import.
        if (f->has(engine::FieldFlag::Setting)) {
            out.push_back(f);
        }
    }
    return out;
}

// Boxes the entry into a record and copies its stored fields out by name. The ordered JSON type
// keeps insertion order, so the keys follow the field table. The search result is used directly,
// so the boxed record has to hold every stored field.
nlohmann::ordered_json entryJson(const SceneWrapper& entry) {
    const engine::Value value = engine::FieldTraits<SceneWrapper>::to(entry);
    const auto& fields = value.as<engine::RecordValue>().fields;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const engine::FieldInfo* f : storedFields()) {
        auto it =
            std::find_if(fields.begin(), fields.end(), [f](const auto& e) { return e.first == f->name; });
        out[f->name] = nlohmann::ordered_json(engine::ValueCodec::toJson(it->second));
    }
    return out;
}

// One entry of the file; unknown keys (an "order" among them) are ignored, a stored key of the wrong
// kind refuses the entry.
std::optional<SceneWrapper> entryFromJson(const nlohmann::json& item, std::string& error) {
    if (!item.is_object()) {
        error = "expected an object";
        return std::nullopt;
    }
    // The codec needs a resolver for reference values; this one refuses each of them with a
    // reason, which fails the entry.
    engine::RefResolver noReferences = [](const nlohmann::json&, const engine::TypeInfo*,
                                          std::string& why) -> std::optional<engine::ObjectRef> {
        why = "references have no place in the catalogue";
        return std::nullopt;
    };
    engine::RecordValue record{&SceneWrapper::staticType(), {}};
    for (const engine::FieldInfo* f : storedFields()) {
        // A missing key is no error: the field is left out of the record, so a file may lack some
        // of the keys.
        if (!item.contains(f->name)) {
            continue;
        }
        auto v = engine::ValueCodec::fromJson(*f, item[f->name], noReferences, error);
        if (!v) {
            error = "field '" + f->name + "': " + error;
            return std::nullopt;
        }
        record.fields.emplace_back(f->name, std::move(*v));
    }
    SceneWrapper entry;
    if (!engine::FieldTraits<SceneWrapper>::from(engine::Value(std::move(record)), entry)) {
        error = "cannot be read";
        return std::nullopt;
    }
    return entry;
}

} // namespace

void HyperLoader::LoadLevel(int32_t level, std::function<void()> callback) {
    startRoutine(LoadLevelCo(level, std::move(callback)));
}

void HyperLoader::LoadLevelByIndex(int32_t index) {
    startRoutine(LoadLevelCo(index, {}));
}

void HyperLoader::Restart() {
    startRoutine(LoadLevelCo(loadedLevel, {}));
}

engine::Routine HyperLoader::LoadLevelCo(int32_t level, std::function<void()> callback) {
    InProcess = true;
    // The old level stays untouched until the end of the requesting frame, so code still running
    // in that frame does not see its unloading begin.
    co_await wait::EndOfFrame{};

    // Stored as asked, before any check and without wrapping: a request for level 14 stays 14 even
    // when a repeated entry is loaded for it. Restart therefore also repeats a request that
    // failed.
    loadedLevel = level;
    // The entry is a copy, so importing a new catalogue while the load is waiting cannot change or
    // invalidate it.
    const std::optional<SceneWrapper> entry = chooseEntry(level);
    // Nothing is unloaded unless there is something to load in its place.
    if (!entry || !inBuildList(entry->ix)) {
        if (entry) {
            Log::error("Loader: level " + std::to_string(level) + " names build index " +
                       std::to_string(entry->ix) + ", which is not in the build list; nothing was loaded");
        }
        // Goes off before the callback, so a callback that reads InProcess or starts another load
        // does not find this failed one still marked as running.
        InProcess = false;
        if (callback) {
            callback();
        }
        co_return;
    }
    UnloadActiveLevels();
    auto op = runtime().loadSceneAsync(entry->ix);
    co_await wait::Operation(op);

    if (takeLoadedScene(*op, entry->ix, *entry)) {
        co_await settleLoadedLevel();
    } else {
        InProcess = false;
    }
    if (callback) {
        callback();
    }
}

// Unloading starts here without first waiting for a frame end, unlike in LoadLevelCo. There is no
// callback either: a caller that needs to know the end awaits the routine.
engine::Routine HyperLoader::LoadLevelByIx(int32_t level) {
    InProcess = true;
    loadedLevel = level;
    if (!inBuildList(level)) {
        Log::error("Loader: no scene has build index " + std::to_string(level) + "; nothing was loaded");
        InProcess = false;
        co_return;
    }
    UnloadActiveLevels();
    auto op = runtime().loadSceneAsync(level);
    co_await wait::Operation(op);

    // The build index is looked up only to fill CurrentLevel. The first entry with that index is
    // used, and a scene outside the catalogue gets a default SceneWrapper.
    auto listed =
        std::find_if(Levels.begin(), Levels.end(), [level](const auto& e) { return e.ix == level; });
    if (takeLoadedScene(*op, level, listed != Levels.end() ? *listed : SceneWrapper{})) {
        co_await settleLoadedLevel();
    } else {
        InProcess = false;
    }
}

engine::Routine HyperLoader::settleLoadedLevel() {
    co_await wait::EndOfFrame{}; // the end of this frame
    co_await wait::EndOfFrame{}; // the end of the next
    co_await wait::EndOfFrame{}; // and of the one after
    // Switched off one frame end before the routine returns, so whoever awaits it resumes with
    // InProcess already off.
    InProcess = false;
    co_await wait::EndOfFrame{};
}

engine::Routine HyperLoader::LoadBonusLevel(int32_t world) {
    auto bonus = std::find_if(Levels.begin(), Levels.end(),
                              [world](const auto& e) { return e.bonus && e.world == world; });
    if (bonus == Levels.end()) {
        Log::error("Loader: world " + std::to_string(world) + " has no bonus level; nothing was loaded");
        co_return;
    }
    // The index is copied before the wait, so nothing reads Levels through the iterator once the
    // routine has been suspended.
    const int32_t ix = bonus->ix;
    co_await LoadLevelByIx(ix);
}

std::optional<SceneWrapper> HyperLoader::chooseEntry(int32_t level) const {
    // Looked up even when a dev level is set, because it is the fallback if DevLevel is not in the
    // build list. Its messages may thus appear although the dev scene is then loaded. An empty
    // catalogue does not stop a dev scene from loading.
    std::optional<SceneWrapper> entry = findSceneByLevelIx(level);
    if (!LoadDevLevel) {
        return entry;
    }
    auto dev = std::find_if(Levels.begin(), Levels.end(), [this](const auto& e) { return e.ix == DevLevel; });
    if (dev != Levels.end()) {
        return *dev;
    }
    if (!inBuildList(DevLevel)) {
        Log::error("Loader: the dev level's build index " + std::to_string(DevLevel) +
                   " is not in the build list; loading the catalogue's choice");
        return entry;
    }
    // A scene of the build list that is no level of the catalogue (a test ground): an entry of its own,
    // in world 0 with no flags, named after its file.
    SceneWrapper own;
    // The index passed inBuildList above, so the subscript is in range. The stem drops folder and
    // extension: a path like Levels/Arena.scene gives Arena.
    own.scene = std::filesystem::path(runtime().buildList()[static_cast<size_t>(DevLevel)]).stem().string();
    own.ix = DevLevel;
    return own;
}

bool HyperLoader::inBuildList(int32_t buildIndex) const {
    // Valid indices run from 0 to the list size minus one: with five scenes, 4 passes and 5 does
    // not. Callers rely on this before they unload anything or index the list.
    return buildIndex >= 0 && static_cast<size_t>(buildIndex) < runtime().buildList().size();
}

bool HyperLoader::takeLoadedScene(const engine::SceneOperation& op, int32_t buildIndex, SceneWrapper entry) {
    // The operation must have succeeded and its scene must be loaded; either one failing takes the
    // error path.
    engine::Scene* scene = op.succeeded() ? op.scene() : nullptr;
    if (!scene || !scene->isLoaded()) {
        // The previous level is gone already; say so rather than keep pointing at it.
        Log::error("Loader: the scene with build index " + std::to_string(buildIndex) +
                   " could not be loaded");
        loadedLevelScene = nullptr;
        // Only the scene and its entry are cleared. loadedLevel keeps the requested number, so
        // Restart can try it again.
        CurrentLevel = SceneWrapper{};
        return false;
    }
    runtime().setActiveScene(scene);
    loadedLevelScene = scene;
    CurrentLevel = std::move(entry);
    return true;
}

std::optional<SceneWrapper> HyperLoader::findSceneByLevelIx(int32_t levelIx) const {
    if (Levels.empty()) {
        Log::error("Loader: the level catalogue is empty; level " + std::to_string(levelIx) +
                   " has no scene");
        return std::nullopt;
    }
    if (levelIx < 0) {
        Log::error("Loader: level index " + std::to_string(levelIx) + " is negative; using level 0");
        levelIx = 0;
    }
    // Sorts a copy, since the method is const and Levels keeps its own sequence. The stable sort
    // leaves entries of equal order in catalogue sequence.
    std::vector<SceneWrapper> sorted = Levels;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    const int64_t n = static_cast<int64_t>(sorted.size());
    const int64_t cycling =
        std::count_if(sorted.begin(), sorted.end(), [](const auto& e) { return e.cycle; });
    if (levelIx < n) {
        return sorted[static_cast<size_t>(levelIx)];
    }
    if (cycling == 0) {
        Log::error("Loader: level index " + std::to_string(levelIx) + " is past the end of the catalogue (" +
                   std::to_string(n) + " entries) and no entry cycles; using the last entry");
        return sorted.back();
    }
    // The number of cycling entries sets how long the repeated tail is. With 10 entries of which 3
    // cycle, the tail is positions 7 to 9: level 10 gives 7 + 0 % 3 = 7, level 12 gives 9, level
    // 13 gives 7 again and level 14 gives 8.
    return sorted[static_cast<size_t>(n - cycling + (levelIx - n) % cycling)];
}

int32_t HyperLoader::findNextWorldIx(int32_t currentWorldIx) const {
    std::vector<int32_t> worlds;
    for (const auto& e : Levels) {
        if (e.cycle) {
            worlds.push_back(e.world);
        }
    }
    // Sorted first because std::unique removes only neighbouring duplicates; the sort also makes
    // "next" mean the next higher world number.
    std::sort(worlds.begin(), worlds.end());
    worlds.erase(std::unique(worlds.begin(), worlds.end()), worlds.end());
    if (worlds.empty()) {
        Log::error("Loader: no catalogue entry cycles, so no world follows world " +
                   std::to_string(currentWorldIx) + "; staying in it");
        return currentWorldIx;
    }
    auto it = std::find(worlds.begin(), worlds.end(), currentWorldIx);
    // For cycling worlds 1, 3 and 5, world 3 is at position 1 and leads to 5. World 5 leads to
    // position 3, which wraps to 0 and gives 1. World 2 is not in the list and starts at position
    // 0, also 1.
    const size_t next = it == worlds.end() ? 0 : static_cast<size_t>(it - worlds.begin()) + 1;
    return worlds[next % worlds.size()];
}

void HyperLoader::UnloadActiveLevels() {
    engine::Runtime& rt = runtime();
    // The count is read again on every step, in case unloading ever takes effect at once.
    for (size_t i = 0; i < rt.loadedSceneCount(); ++i) {
        engine::Scene* scene = rt.loadedScene(i);
        // The text may occur anywhere in the path, and case matters. With the default "Boot", a
        // scene inside a folder of that name stays loaded too.
        if (scene->path().find(bootScenePrefix) == std::string::npos) {
            rt.unloadSceneAsync(scene);
        }
    }
}

void HyperLoader::saveLevelList() {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // Entries are written in the sequence of Levels, not sorted by their order value. Import
    // numbers entries by position, so this sequence becomes the order when the file is read back.
    for (const SceneWrapper& entry : Levels) {
        items.push_back(entryJson(entry));
    }
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["Items"] = std::move(items);
    // Text that is not valid UTF-8 is replaced rather than making the whole export fail.
    const std::string text = document.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (!engine::Files::writeAtomic(catalogueFile(), text)) {
        Log::error("Loader: the catalogue was not exported");
        return;
    }
    Log::info("Loader: exported " + std::to_string(Levels.size()) + " entries to " +
              catalogueFile().string());
}

void HyperLoader::loadLevelList() {
    const std::filesystem::path file = catalogueFile();
    if (engine::Files::isMissing(file)) {
        Log::info("Loader: no catalogue file " + file.string() + "; the catalogue is unchanged");
        return;
    }
    const std::string label = "Loader: " + file.string() + ": ";
    std::string why;
    auto text = engine::Files::readText(file, engine::FileKind::Data, why);
    if (!text) {
        Log::error(label + "cannot be read (" + why + "); the catalogue is unchanged");
        return;
    }
    nlohmann::json document;
    if (std::string error; !engine::JsonReader::parse(*text, document, error)) {
        Log::error(label + error + "; the catalogue is unchanged");
        return;
    }
    if (!document.is_object() || !document.contains("Items") || !document["Items"].is_array()) {
        Log::error(label + "expected {\"Items\": [...]}; the catalogue is unchanged");
        return;
    }
    // Entries gather in a local list that replaces Levels only after the last one has been read,
    // so a bad entry halfway leaves no mixture of old and new.
    std::vector<SceneWrapper> read;
    for (const auto& item : document["Items"]) {
        std::string error;
        std::optional<SceneWrapper> entry = entryFromJson(item, error);
        if (!entry) {
            Log::error(label + "entry " + std::to_string(read.size()) + ": " + error +
                       "; the catalogue is unchanged");
            return;
        }
        // The position in the file becomes the order, counted from 0: the third entry gets 2. The
        // entry number in the error message above counts the same way.
        entry->order = static_cast<int32_t>(read.size());
        read.push_back(std::move(*entry));
    }
    Levels = std::move(read);
    Log::info(label + "imported " + std::to_string(Levels.size()) + " entries");
}

std::string HyperLoader::loadedLevelSceneName() const {
    // The handle turns empty when its scene is unloaded, so between levels this gives an empty
    // name.
    return loadedLevelScene ? loadedLevelScene->name() : std::string();
}

ENGINE_DEFINE_TYPE(HyperLoader)

void HyperLoader::describe(engine::TypeBuilder<HyperLoader>& t) {
    using engine::FieldFlag::Private;
    using engine::FieldFlag::Setting;
    // The loaded scene is held by a handle, so the table shows its name instead, through a
    // property whose null setter makes it read-only.
    t.field("Levels", &HyperLoader::Levels)
        .field("WorldIcons", &HyperLoader::WorldIcons)
        .field("CurrentLevel", &HyperLoader::CurrentLevel)
        .field("DevLevel", &HyperLoader::DevLevel)
        .field("LoadDevLevel", &HyperLoader::LoadDevLevel)
        .attach(Utils::AssertAttribute(Utils::AssertionConditionType::False)) // stays off in a release
        .field("InProcess", &HyperLoader::InProcess)
        .property<std::string>("loadedLevelScene", &HyperLoader::loadedLevelSceneName, nullptr, Private)
        .field("loadedLevel", &HyperLoader::loadedLevel, Private)
        .field("bootScenePrefix", &HyperLoader::bootScenePrefix, Setting | Private)
        .operation("Restart", &HyperLoader::Restart)
        .operation("UnloadActiveLevels", &HyperLoader::UnloadActiveLevels)
        .operation("saveLevelList", &HyperLoader::saveLevelList)
        .operation("loadLevelList", &HyperLoader::loadLevelList);
}

} // namespace Kernel
