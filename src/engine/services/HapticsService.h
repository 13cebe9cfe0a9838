#pragma once

#include <memory>

#include "engine/core/loop/FrameSystem.h"
#include "engine/services/Haptics.h"

namespace engine {

class Runtime;

// The haptics of one run. The backend is the desktop one (headless when the run is) until a platform
// or a test puts another in.
class HapticsService : public FrameSystem {
public:
    explicit HapticsService(Runtime& runtime);
    static HapticsService& of(Runtime& runtime);

    // Replaces the backend; the new one is not initialised until initialise() is called.
    void use(std::unique_ptr<Haptics> backend);
    Haptics& backend() { return *backend_; }

    void initialise() { backend_->initialise(); }
    void play(HapticPattern pattern) { backend_->play(pattern); }

private:
    std::unique_ptr<Haptics> backend_;
};

} // namespace engine
