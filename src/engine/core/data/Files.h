#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The two data folders and whole-file reads and writes.
class Files {
public:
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

    static bool exists(const std::filesystem::path& path);
    static std::optional<std::string> readText(const std::filesystem::path& path);
    // Writes to a temporary file beside the target, flushes it to disk and renames it over the target,
    // so a crash never leaves a truncated file. Creates missing folders. False (and logged) on failure.
    static bool writeAtomic(const std::filesystem::path& path, std::string_view bytes);
    // Writes every byte to an open file descriptor, going on after interrupted writes; false on an error.
    static bool writeAll(int fd, std::string_view bytes);
};

} // namespace engine
