#pragma once

#include <vector>

#include "engine/services/Haptics.h"

namespace engine {

// Remembers what it was asked to play, and plays nothing. For tests.
class RecordingHaptics : public Haptics {
public:
    void initialise() override { ++initialisations; }
    void play(HapticPattern pattern) override { played.push_back(pattern); }

    int initialisations = 0;
    std::vector<HapticPattern> played;
};

} // namespace engine
