#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// What a file the game reads holds. Each kind has the most bytes read of it: far above anything the
// game writes or ships of that kind, and low enough that a damaged file, or a link to a device where a
// file should be, cannot make a reader allocate without end.
enum class FileKind : uint8_t {
    Save,      // model files and binary saves, in the persistent data folder
    Data,      // scenes, templates, data assets, the build list, layer settings, the catalogue import
    Script,    // --script
    Recording, // --replay
    Model,     // glTF files and the buffers a .gltf names
    Texture,   // PNG pictures: textures and sprites
    Font,      // TrueType fonts
    Sound,     // WAV sounds
};

inline constexpr std::size_t kMiB = std::size_t{1} << 20;

// The most bytes a file of the kind may hold.
constexpr std::size_t maxFileBytes(FileKind kind) {
    switch (kind) {
    case FileKind::Save:
        return 4 * kMiB;
    case FileKind::Data:
        return 16 * kMiB;
    case FileKind::Script:
        return 32 * kMiB;
    case FileKind::Recording:
    case FileKind::Model:
    case FileKind::Sound:
        return 64 * kMiB;
    case FileKind::Texture:
    case FileKind::Font:
        return 32 * kMiB;
    }
    return 0;
}

// Why a file of the kind is refused for its size: "larger than 4 MiB".
inline std::string tooLargeReason(FileKind kind) {
    return "larger than " + std::to_string(maxFileBytes(kind) / kMiB) + " MiB";
}

} // namespace engine
