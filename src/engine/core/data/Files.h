#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/data/FileKind.h"

namespace engine {

// The two data folders and whole-file reads and writes.
class Files {
public:
    // What writeAtomic puts after the target's name for its temporary, before mkostemp's six letters.
    static constexpr std::string_view kTemporaryMarker = ".tmp-";
    // Where model files and saves live (per user); set from the command line for tests and tools.
    static const std::filesystem::path& persistentDataPath();
    static void setPersistentDataPath(std::filesystem::path path);
    // The game's content (assets/).
    static const std::filesystem::path& appDataPath();
    static void setAppDataPath(std::filesystem::path path);

    // The folder and the file name joined by the platform's separator.
    static std::string join(const std::filesystem::path& folder, std::string_view name);
    // True when a plain file name stays inside its folder (no separators, no "..", not empty).
    static bool isSafeFileName(std::string_view name);

    // True when a regular file is at the path.
    static bool exists(const std::filesystem::path& path);
    // True only when nothing is at the path; false for a folder or for anything that cannot be checked,
    // which a reader then fails on rather than taking it for a file never written.
    static bool isMissing(const std::filesystem::path& path);
    // The whole file, when it is a regular file of at most the kind's bytes (maxFileBytes); else nothing
    // and `error` says why: "not a regular file (a folder)", "larger than 4 MiB" or the system's reason
    // ("No such file or directory"). The one way the game reads a file: a FIFO cannot block the open, a
    // device is never read, and a file that grows past the limit while it is read is refused too.
    static std::optional<std::string> readText(const std::filesystem::path& path, FileKind kind,
                                               std::string& error);
    // True when the path, links resolved, lies inside the folder (itself resolved). For names a file
    // gives, which a link below the folder could otherwise lead anywhere.
    static bool resolvesInside(const std::filesystem::path& path, const std::filesystem::path& folder);
    // Writes to a temporary file of its own beside the target ("<file>.tmp-XXXXXX", so two writers or
    // a temporary left by a crash never meet), flushes it to disk, renames it over the target and
    // flushes the folder, so neither a crash nor a power loss leaves a truncated or an old file.
    // Creates missing folders. False (and logged) on failure, the old file left as it was; when only the
    // folder's flush fails, the new file is in place but may not survive a power loss.
    static bool writeAtomic(const std::filesystem::path& path, std::string_view bytes);
    // How many writeAtomic calls have replaced a file so far, in this process: a platform whose storage
    // keeps files only when told (the browser's) tells it when the count moves.
    static uint64_t writesDone();
    // Writes every byte to an open file descriptor, going on after interrupted writes; false on an error.
    static bool writeAll(int fd, std::string_view bytes);
};

} // namespace engine
