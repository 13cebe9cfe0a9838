#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace engine {

// The temporary files Files::writeAtomic leaves when the program is killed between creating one and
// renaming it over its target: "<file>.tmp-" and the six letters or digits mkostemp chose. No reader
// ever opens them, so without this they pile up with every kill in the middle of a save.
class LeftoverTemporaries {
public:
    // Removes from `folder` itself (not from folders below it) every regular file named
    // "<name><extension>.tmp-XXXXXX", with a name that is not empty and XXXXXX six ASCII letters or
    // digits. Symbolic links, folders and every other name are left alone, and no link is followed.
    // Each removal is logged, and so is a failure. The number of files removed.
    // Meant for the start of the program, before anything saves: a save in progress has one too.
    static std::size_t removeFrom(const std::filesystem::path& folder, std::string_view extension);

    // Whether `fileName` is such a temporary of a file ending in `extension`.
    static bool isTemporaryName(std::string_view fileName, std::string_view extension);
};

} // namespace engine
