/*
 * Saves a model as JSON and loads it back over its reset values. LoadMe needs its order: Reset,
 * then ReadModelFile, then OnLoaded, and last the note to UnreadableFiles on what had to be
 * repaired. That note links loading to saving, because the next SaveMe calls setAside before it
 * replaces the file.
 */
#include "game/Kernel/SaveMeEx.h"

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/JsonOverwrite.h"
#include "engine/core/data/UnreadableFiles.h"
#include "game/Kernel/HyperModel.h"
#include "game/Kernel/JsonSerializer.h"

namespace Kernel {

std::optional<std::string> SaveMeEx::GetSavePath(const HyperModel& obj) {
    if (!engine::Files::isSafeFileName(obj.name())) {
        engine::Log::error("SaveMe: model asset name '" + obj.name() +
                           "' is not a plain file name; its model file is neither written nor read");
        return std::nullopt;
    }
    return engine::Files::join(engine::Files::persistentDataPath(), obj.name() + ".save");
}

bool SaveMeEx::SaveMe(const HyperModel& obj) {
    const std::optional<std::string> path = GetSavePath(obj);
    if (!path) {
        return false;
    }
    // The file the model could not load from holds progress the reset values would wipe out.
    if (!engine::UnreadableFiles::setAside(*path)) {
        return false;
    }
    JsonSerializer serializer;
    return engine::Files::writeAtomic(*path, serializer.Serialize(obj));
}

void SaveMeEx::LoadMe(HyperModel& obj) {
    obj.Reset();
    const std::optional<std::string> path = GetSavePath(obj);
    // No value means that no file was read; an empty list means a read without repairs. The
    // difference decides whether loaded() runs below: it must not run for a file that
    // ReadModelFile has just remembered as unreadable.
    std::optional<std::vector<std::string>> repaired = path ? ReadModelFile(obj, *path) : std::nullopt;
    std::vector<std::string> putBack = obj.OnLoaded();
    if (repaired) {
        // If the reader reports one field and OnLoaded two, loaded() gets three names; if neither
        // reports one, it gets an empty list, which marks a clean load.
        repaired->insert(repaired->end(), putBack.begin(), putBack.end());
        engine::UnreadableFiles::loaded(*path, *repaired);
    }
}

std::optional<std::vector<std::string>> SaveMeEx::ReadModelFile(HyperModel& obj, const std::string& path) {
    // A missing file, as on a first run, is no error, so nothing is logged or remembered.
    if (engine::Files::isMissing(path)) {
        return std::nullopt;
    }
    std::string why;
    const std::optional<std::string> text = engine::Files::readText(path, engine::FileKind::Save, why);
    if (!text) {
        engine::Log::error("LoadMe: cannot read " + path + " (" + why +
                           "); the model keeps its reset values");
        engine::UnreadableFiles::remember(path);
        return std::nullopt;
    }
    engine::JsonOverwrite::Result read = engine::JsonOverwrite::overwrite(*text, obj, path);
    if (!read.read) {
        engine::UnreadableFiles::remember(path);
        return std::nullopt;
    }
    return std::move(read.repaired);
}

} // namespace Kernel
