#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/objects/DataAsset.h"

namespace engine {

// A sound, decoded once into the engine's AudioFormat. Data file:
//     assets/data/Click.json  {"type": "AudioClip", "fields": {"File": "sounds/click.wav"}}
// The file is a WAV below the app data folder. A missing, unreadable or unsafe file is logged and
// leaves the clip empty: playing it is silence, never a crash.
class AudioClip : public DataAsset {
    ENGINE_TYPE(AudioClip, DataAsset)

public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    // The WAV file, relative to the app data folder. Setting it decodes the file at once.
    std::string file() const { return file_; }
    void setFile(std::string relativePath);

    // Samples made in code (tests, generated sounds): interleaved, in AudioFormat. A trailing partial
    // frame is dropped.
    void setSamples(std::vector<float> interleaved);

    // Shared with the voices playing it, so a voice never outlives its data.
    const Samples& samples() const { return samples_; }
    int64_t frameCount() const;
    double lengthSeconds() const;
    bool empty() const { return frameCount() == 0; }

    // A relative path that stays below its folder: not empty, not absolute, no "..", no backslash.
    static bool staysInside(std::string_view relativePath);

private:
    static void describe(TypeBuilder<AudioClip>& t);
    void load();

    std::string file_;
    Samples samples_ = std::make_shared<const std::vector<float>>();
};

} // namespace engine
