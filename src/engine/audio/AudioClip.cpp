/*
 * Turns a path below the app data folder into shared, immutable samples. Setting the path loads at
 * once: the path is checked, the file decoded, and the result passed through setSamples, the same
 * way in as for generated sound. Each load or setSamples call makes a new buffer instead of
 * editing the old one, so holders of the old one are undisturbed.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(AudioClip)

void AudioClip::describe(TypeBuilder<AudioClip>& t) {
    t.property("File", &AudioClip::file, &AudioClip::setFile, FieldFlag::Setting);
}

void AudioClip::setFile(std::string relativePath) {
    file_ = std::move(relativePath);
    load();
}

void AudioClip::setSamples(std::vector<float> interleaved) {
    // Five floats become four, two whole stereo frames.
    interleaved.resize(interleaved.size() - interleaved.size() % AudioFormat::channels);
    samples_ = std::make_shared<const std::vector<float>>(std::move(interleaved));
}

int64_t AudioClip::frameCount() const {
    return static_cast<int64_t>(samples_->size() / AudioFormat::channels);
}

double AudioClip::lengthSeconds() const {
    return static_cast<double>(frameCount()) / AudioFormat::sampleRate;
}

bool AudioClip::staysInside(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos) {
        return false; // absolute on one platform or another
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        // Whole segments are compared, so "a..b.wav" passes while "a/../b.wav" does not.
        if (path.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

void AudioClip::load() {
    // Emptied first, so each early return below leaves silence and not the previous file's sound.
    // The pointer is never null, which frameCount relies on.
    samples_ = std::make_shared<const std::vector<float>>();
    const std::string who = "Audio: clip '" + name() + "': ";
    if (!staysInside(file_)) {
        Log::error(who + "'" + file_ + "' is not a file inside the app data folder; the clip is silent");
        return;
    }
    const auto path = Files::appDataPath() / file_;
    if (Files::isMissing(path)) {
        Log::error(who + "missing sound file " + file_ + "; the clip is silent");
        return;
    }
    std::string error;
    auto decoded = WavDecoder::decode(path, error);
    if (!decoded) {
        Log::error(who + file_ + ": " + error + "; the clip is silent");
        return;
    }
    setSamples(std::move(*decoded));
}

} // namespace engine
