#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Files that exist but could not be loaded (a read failed, the content is corrupt or of another kind).
// The loader carries on with fresh values, and the next save would replace the file with them: before
// that save the old file is moved aside as "<file>.bad", so a person can still recover what it held.
//     if (!loaded) UnreadableFiles::remember(path);       // after a failed load
//     if (!UnreadableFiles::setAside(path)) return false; // before replacing the file
// Safe to use from several threads.
class UnreadableFiles {
public:
    // Notes that the file at `path` could not be loaded.
    static void remember(const std::filesystem::path& path);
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
