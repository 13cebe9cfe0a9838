#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Reads a WAV file (any encoding SDL knows: PCM 8/16/24/32-bit, float, ADPCM) and converts it to the
// engine's AudioFormat. Pure file work: the audio device need not be open.
class WavDecoder {
public:
    // Interleaved samples in AudioFormat, or nothing with `error` saying why.
    static std::optional<std::vector<float>> decode(const std::filesystem::path& path, std::string& error);
};

} // namespace engine
