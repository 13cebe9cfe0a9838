/*
 * Keeps the folder for saves and the folder for game content as process-wide paths, and reads and
 * writes whole files through POSIX calls. A write goes through writeAtomic: bytes into a temporary
 * file beside the target, a flush, a rename, then syncFolderOf for the folder's entry. A failure
 * up to the rename removes the temporary and leaves the old file. The two paths sit in
 * function-local statics that the setters overwrite in place, so a reference taken from a getter
 * earlier shows the later value.
 */
#include "engine/core/data/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/base/Log.h"

namespace engine {

namespace {

// An empty variable counts as unset. XDG_DATA_HOME=/data gives /data/rollbomb, HOME=/home/me gives
// /home/me/.local/share/rollbomb, and with neither the folder is "save" under the working
// directory.
std::filesystem::path defaultPersistentPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "rollbomb";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "rollbomb";
    }
    return std::filesystem::current_path() / "save";
}

// The default is worked out on the first call and kept, so later changes to the environment or
// working directory have no effect.
std::filesystem::path& persistent() {
    static std::filesystem::path p = defaultPersistentPath();
    return p;
}

std::filesystem::path& appData() {
#ifdef ROLLBOMB_SOURCE_DIR
    static std::filesystem::path p = std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets";
#else
    static std::filesystem::path p = std::filesystem::current_path() / "assets";
#endif
    return p;
}

// The rename is only durable once the folder holding the name is on disk too.
bool syncFolderOf(const std::filesystem::path& path) {
    // A bare file name has an empty parent, which open() would refuse; "." names the same folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    // Some file systems cannot sync a folder at all; the rename is then as durable as it gets.
    ok = ok || errno == EINVAL || errno == ENOTSUP;
    // close() may change errno, so the reason is kept before it.
    const int savedErrno = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!ok) {
        Log::error("Files: wrote " + path.string() +
                   " but cannot flush its folder to disk: " + std::strerror(savedErrno));
    }
    return ok;
}

} // namespace

const std::filesystem::path& Files::persistentDataPath() {
    return persistent();
}
void Files::setPersistentDataPath(std::filesystem::path path) {
    persistent() = std::move(path);
}
const std::filesystem::path& Files::appDataPath() {
    return appData();
}
void Files::setAppDataPath(std::filesystem::path path) {
    appData() = std::move(path);
}

std::string Files::join(const std::filesystem::path& folder, std::string_view name) {
    return (folder / std::filesystem::path(std::string(name))).string();
}

bool Files::isSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0' || c == ':') {
            return false;
        }
    }
    return true;
}

bool Files::exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool Files::isMissing(const std::filesystem::path& path) {
    struct stat st {};
    // lstat looks at a link itself, so a link whose target is gone still counts as present.
    return ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

std::optional<std::string> Files::readText(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Zero is the end of the file; a negative count is a failure, and the part read so far
            // is dropped.
            ok = n == 0;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) {
        return std::nullopt;
    }
    return text;
}

bool Files::writeAtomic(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    // A name of its own: mkostemp creates it exclusively, so it is never another writer's file or one a
    // crash left behind, and no reader looks for it.
    std::string tmp = path.string() + ".tmp-XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::error("Files: cannot write " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    // mkostemp creates the file for its owner alone, so fchmod lets others read it. The flush must
    // come before the rename, or a power loss could leave the target's name on a file without its
    // bytes.
    bool ok = ::fchmod(fd, 0644) == 0 && Files::writeAll(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(tmp.c_str());
        Log::error("Files: cannot write " + path.string() + ": " + std::strerror(savedErrno));
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(tmp.c_str());
        Log::error("Files: cannot replace " + path.string() + ": " + std::strerror(savedErrno));
        return false;
    }
    return syncFolderOf(path);
}

bool Files::writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        // write may take fewer bytes than asked: when 4 of 10 are taken, the next round starts at
        // byte 4 with 6 left.
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace engine
