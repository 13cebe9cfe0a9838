/*
 * Creates the file-backed network when it is first asked for and returns that same object from
 * then on, until use() puts in another or resets it with null so the next request builds afresh.
 */
#include "engine/services/AnalyticsNetworkService.h"

#include "engine/core/loop/Runtime.h"
#include "engine/services/AnalyticsNetworkFile.h"

namespace engine {

AnalyticsNetworkService::AnalyticsNetworkService(Runtime& /*runtime*/) {}

AnalyticsNetwork& AnalyticsNetworkService::network() {
    if (!network_) {
        network_ = std::make_shared<AnalyticsNetworkFile>(AnalyticsNetworkFile::defaultPath());
    }
    return *network_;
}

void AnalyticsNetworkService::use(std::shared_ptr<AnalyticsNetwork> network) {
    network_ = std::move(network);
}

AnalyticsNetwork& AnalyticsNetworkService::of(Runtime& runtime) {
    return runtime.system<AnalyticsNetworkService>().network();
}

} // namespace engine
