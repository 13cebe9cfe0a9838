#include "engine/audio/WavDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioFormat.h"
#include "engine/core/data/Files.h"

namespace engine {

namespace {

// SDL hands out its buffers with its own allocator; these give them back on every path.
struct WavBuffer {
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { SDL_FreeWAV(bytes); }
};

std::optional<std::vector<float>> convert(const SDL_AudioSpec& wavFormat, const WavBuffer& wav,
                                          std::string& error) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                          AudioFormat::channels, AudioFormat::sampleRate) < 0) {
        error = std::string("cannot convert its format: ") + SDL_GetError();
        return std::nullopt;
    }
    // SDL converts in place in a buffer big enough for every step of the conversion.
    std::vector<Uint8> buffer(static_cast<size_t>(wav.length) *
                              static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::copy(wav.bytes, wav.bytes + wav.length, buffer.begin());
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(wav.length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("cannot convert its samples: ") + SDL_GetError();
        return std::nullopt;
    }
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : static_cast<size_t>(wav.length);
    // Whole frames only, so a voice never reads half a frame past the end.
    const size_t frames = bytes / sizeof(float) / AudioFormat::channels;
    std::vector<float> samples(frames * AudioFormat::channels);
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return samples;
}

} // namespace

std::optional<std::vector<float>> WavDecoder::decode(const std::filesystem::path& path, std::string& error) {
    std::string why;
    const std::optional<std::string> bytes = Files::readText(path, FileKind::Sound, why);
    if (!bytes) {
        error = "cannot read it: " + why;
        return std::nullopt;
    }
    SDL_RWops* file = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!file) {
        error = std::string("cannot open it: ") + SDL_GetError();
        return std::nullopt;
    }
    SDL_AudioSpec wavFormat{};
    WavBuffer wav;
    if (!SDL_LoadWAV_RW(file, 1, &wavFormat, &wav.bytes, &wav.length)) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return std::nullopt;
    }
    return convert(wavFormat, wav, error);
}

} // namespace engine
