/*
 * Builds a sound file in memory, header first and samples after it, with each number appended low
 * byte first whatever the machine's own byte order.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// The bytes of a 16-bit PCM WAV file with the given interleaved samples.
inline std::string wavBytes(const std::vector<int16_t>& samples, int channels, int rate) {
    std::string out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk and 8 for the data
    // header make 36, so two samples give 40.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out += "data";
    u32(dataBytes);
    for (int16_t s : samples) {
        // The cast keeps the bit pattern: -2 becomes 0xFFFE and is written as FE FF.
        u16(static_cast<uint16_t>(s));
    }
    return out;
}

} // namespace testing_support
