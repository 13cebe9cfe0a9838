/*
 * Keeps one process-wide map from a file's path to the reason it was not loaded as it stands.
 * Loads add or clear entries, and a save consumes one through `setAside`, which renames the file
 * before it is replaced. Every access to the map holds its mutex, and an entry survives a failed
 * rename, so a later call tries again.
 */
#include "engine/core/data/UnreadableFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"

namespace engine {

namespace {

struct Remembered {
    std::mutex mutex;
    std::map<std::string, std::string> paths; // path: why it is remembered
};

Remembered& remembered() {
    static Remembered r;
    return r;
}

std::string keyOf(const std::filesystem::path& path) {
    // Works on the text alone, so it needs no existing file: "a/./b" and "a/x/../b" both become
    // "a/b". A relative and an absolute path to one file remain two keys.
    return path.lexically_normal().string();
}

} // namespace

void UnreadableFiles::remember(const std::filesystem::path& path, std::string why) {
    std::lock_guard lock(remembered().mutex);
    remembered().paths[keyOf(path)] = std::move(why);
}

// Takes no lock itself: `forget` and `remember` each take the mutex, which cannot be locked twice
// by one thread.
void UnreadableFiles::loaded(const std::filesystem::path& path, const std::vector<std::string>& repaired) {
    if (repaired.empty()) {
        forget(path);
        return;
    }
    std::string fields;
    for (const std::string& name : repaired) {
        if (!fields.empty()) {
            fields += ", ";
        }
        fields += name;
    }
    Log::warning("Files: " + path.string() + " needed repair on load (" + fields + "); what could be used " +
                 "is loaded, and the next save keeps the file as " + asidePath(path).string());
    remember(path, "needed repair on load (" + fields + ")");
}

void UnreadableFiles::forget(const std::filesystem::path& path) {
    std::lock_guard lock(remembered().mutex);
    remembered().paths.erase(keyOf(path));
}

bool UnreadableFiles::isRemembered(const std::filesystem::path& path) {
    std::lock_guard lock(remembered().mutex);
    return remembered().paths.count(keyOf(path)) != 0;
}

std::filesystem::path UnreadableFiles::asidePath(const std::filesystem::path& path) {
    return path.string() + ".bad";
}

bool UnreadableFiles::setAside(const std::filesystem::path& path) {
    // Held through the rename, so entries are erased directly below; calling `forget` here would
    // deadlock.
    std::lock_guard lock(remembered().mutex);
    auto it = remembered().paths.find(keyOf(path));
    if (it == remembered().paths.end()) {
        return true;
    }
    if (Files::isMissing(path)) {
        remembered().paths.erase(it);
        return true;
    }
    const std::filesystem::path aside = asidePath(path);
    // An older bad file (or folder) gives way: rename cannot replace a folder, nor a file by a folder.
    std::error_code ec;
    // The error is not looked at, since the rename decides whether the file could be moved.
    std::filesystem::remove_all(aside, ec);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        Log::error("Files: cannot set " + path.string() + " aside as " + aside.string() + ": " +
                   std::strerror(errno) + "; it is not replaced");
        return false;
    }
    Log::warning("Files: " + path.string() + " " + it->second + "; kept as " + aside.string() +
                 " before it is replaced");
    // Erased only after the log line, which still reads the reason from the entry.
    remembered().paths.erase(it);
    return true;
}

} // namespace engine
