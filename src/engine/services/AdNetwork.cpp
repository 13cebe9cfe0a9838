#include "engine/services/AdNetwork.h"

#include "engine/core/loop/Runtime.h"
#include "engine/services/AdNetworkSimulator.h"

namespace engine {

AdNetwork& AdNetwork::of(Runtime& runtime) {
    // The one place a phone build would hand out its platform network instead.
    return AdNetworkSimulator::of(runtime);
}

} // namespace engine
