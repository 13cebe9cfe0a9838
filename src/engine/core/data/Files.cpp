#include "engine/core/data/Files.h"

#include <algorithm>
#include <atomic>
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

std::atomic<uint64_t>& writes() {
    static std::atomic<uint64_t> count{0};
    return count;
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

// What is at a name that is not a regular file, for messages.
const char* typeOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

// Whether the file behind `fd` is a regular file of at most the kind's bytes, then made blocking for the
// reads. The opened file is checked, not the name, so nothing can be swapped in between.
bool readable(int fd, FileKind kind, std::string& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::string("not a regular file (") + typeOf(st.st_mode) + ")";
        return false;
    }
    if (static_cast<uintmax_t>(st.st_size) > maxFileBytes(kind)) {
        error = tooLargeReason(kind);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// The whole file, reading one byte past the kind's limit at most: a file that grew while it was read is
// refused too.
std::optional<std::string> readAtMost(int fd, FileKind kind, std::string& error) {
    const std::size_t limit = maxFileBytes(kind);
    std::string text;
    char buffer[16384];
    while (text.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit + 1 - text.size()));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    error = tooLargeReason(kind);
    return std::nullopt;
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

std::optional<std::string> Files::readText(const std::filesystem::path& path, FileKind kind,
                                           std::string& error) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> text = readable(fd, kind, error) ? readAtMost(fd, kind, error) : std::nullopt;
    ::close(fd);
    return text;
}

bool Files::resolvesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::canonical(folder, ec);
    if (ec) {
        return false;
    }
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    if (ec) {
        return false;
    }
    return std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end()).first == root.end();
}

bool Files::writeAtomic(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    // A name of its own: mkostemp creates it exclusively, so it is never another writer's file or one a
    // crash left behind, and no reader looks for it.
    std::string tmp = path.string() + std::string(kTemporaryMarker) + "XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::error("Files: cannot write " + path.string() + ": " + std::strerror(errno));
        return false;
    }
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
    ++writes();
    return syncFolderOf(path);
}

uint64_t Files::writesDone() {
    return writes();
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
