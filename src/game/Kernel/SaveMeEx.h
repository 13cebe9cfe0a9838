#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Kernel {

class HyperModel;

// Persistence of model assets: the SaveMe fields of a model as one line of JSON in
// "<asset name>.save" in the persistent data folder.
class SaveMeEx {
public:
    // The model file's full path. Nothing (and an error logged) when the asset's name is not a plain file
    // name, so that no asset can make a path outside the persistent data folder.
    static std::optional<std::string> GetSavePath(const HyperModel& obj);

    // Replaces the model file with the model's JSON (written beside it and renamed over it, so a crash
    // never leaves a truncated file). A file the model could not load from is first moved aside as
    // "<name>.save.bad". False when the path is refused, that move or the write fails (all logged).
    static bool SaveMe(const HyperModel& obj);

    // Resets the model, then overwrites its fields from the model file if there is one. A file that
    // cannot be read or parsed (or a folder in its place) leaves the reset values, is logged and is
    // remembered, so that the next save sets it aside instead of overwriting it. The model's OnLoaded
    // runs last. A file that needed repair (a field the reader skipped or OnLoaded put back) loads what
    // it can and is remembered the same way; a clean load forgets the file again.
    static void LoadMe(HyperModel& obj);

private:
    // The fields the reader could not take as stored; nothing when no file was read (none there, or
    // one that could not be read, which is then remembered).
    static std::optional<std::vector<std::string>> ReadModelFile(HyperModel& obj, const std::string& path);
};

} // namespace Kernel
