#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Files that exist but were not loaded as they stand: a read failed, the content is corrupt or of another
// kind, or only part of it could be used (fields refused, skipped or put back by the loader). The loader
// carries on with what it could use, and the next save would replace the file with that: before that save
// the old file is moved aside as "<file>.bad", so a person can still recover what it held.
//     if (!loaded) UnreadableFiles::remember(path);       // after a failed load
//     UnreadableFiles::loaded(path, repairedFields);      // after a load that read the file
//     if (!UnreadableFiles::setAside(path)) return false; // before replacing the file
// Safe to use from several threads.
class UnreadableFiles {
public:
    // Notes that the file at `path` was not loaded as it stands; `why` completes the set-aside's log line
    // after the file's name.
    static void remember(const std::filesystem::path& path, std::string why = "could not be loaded");
    // After a load that read the file: forgets it when `repaired` is empty; otherwise logs a warning
    // naming the file and the repaired fields, and remembers it.
    static void loaded(const std::filesystem::path& path, const std::vector<std::string>& repaired);
    // Forgets it again, when a later load of the same file worked.
    static void forget(const std::filesystem::path& path);
    static bool isRemembered(const std::filesystem::path& path);

    // When the file was remembered, renames it to asidePath(path), replacing an older one, logs it and
    // forgets it; a file that is gone by now is simply forgotten. True when the file may be replaced;
    // false (logged, still remembered) when it could not be moved, so the caller must not replace it.
    static bool setAside(const std::filesystem::path& path);

    // "<file>.bad" beside the file.
    static std::filesystem::path asidePath(const std::filesystem::path& path);
};

} // namespace engine
