#include "engine/core/data/LeftoverTemporaries.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"

namespace engine {

namespace {

constexpr std::string_view kMarker = Files::kTemporaryMarker;
constexpr std::size_t kUniqueLength = 6;

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool LeftoverTemporaries::isTemporaryName(std::string_view fileName, std::string_view extension) {
    const std::size_t suffix = extension.size() + kMarker.size() + kUniqueLength;
    if (fileName.size() <= suffix) {
        return false; // the target's own name would be empty
    }
    const std::string_view tail = fileName.substr(fileName.size() - suffix);
    const std::string_view unique = tail.substr(tail.size() - kUniqueLength);
    return tail.substr(0, extension.size()) == extension &&
           tail.substr(extension.size(), kMarker.size()) == kMarker &&
           std::all_of(unique.begin(), unique.end(), isLetterOrDigit);
}

std::size_t LeftoverTemporaries::removeFrom(const std::filesystem::path& folder, std::string_view extension) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        return 0; // no folder yet: nothing was ever saved there
    }
    std::size_t removed = 0;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // symlink_status looks at the entry itself: a link to a file is not a regular file here.
        if (!isTemporaryName(name, extension) ||
            !std::filesystem::is_regular_file(entry.symlink_status(ec)) || ec) {
            continue;
        }
        // unlink never follows a link and never removes a folder, whatever took the name meanwhile.
        if (::unlink(entry.path().c_str()) != 0) {
            Log::warning("Files: cannot remove the leftover temporary " + entry.path().string() + ": " +
                         std::strerror(errno));
            continue;
        }
        ++removed;
        Log::info("Files: removed " + entry.path().string() + ", left by a save that never finished");
    }
    return removed;
}

} // namespace engine
