#pragma once

#include <memory>

#include "engine/core/loop/FrameSystem.h"
#include "engine/services/AnalyticsNetwork.h"

namespace engine {

class Runtime;

// Holds the analytics network of one runtime; providers reach it through Runtime::system. It serves no frame
// phase. Until something else is installed it is the built-in file network in the persistent data folder,
// made on first use so that a data folder given on the command line is honoured. Tests install a recording
// one.
class AnalyticsNetworkService : public FrameSystem {
public:
    explicit AnalyticsNetworkService(Runtime& runtime);

    AnalyticsNetwork& network();
    // Replaces the network; null goes back to the built-in one. Shared, so that a test can keep one
    // recorder across the runtimes that stand for several program runs.
    void use(std::shared_ptr<AnalyticsNetwork> network);

    // The network of a runtime, made if needed.
    static AnalyticsNetwork& of(Runtime& runtime);

private:
    std::shared_ptr<AnalyticsNetwork> network_;
};

} // namespace engine
