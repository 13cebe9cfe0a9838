/*
 * Keeps only a running frame total; the samples are never read.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

void NullAudioBackend::submit(const float* /*samples*/, int64_t frames) {
    submitted_ += frames;
}

} // namespace engine
