#include "engine/platform/PageLifecycle.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

PageLifecycle::Listener& current() {
    static PageLifecycle::Listener listener;
    return listener;
}

} // namespace

void PageLifecycle::listen(Listener listener) {
    current() = std::move(listener);
}

void PageLifecycle::stopListening() {
    current() = {};
}

void PageLifecycle::keepWrites() {
    EM_ASM({
        if (Module['rollbombSyncStorage']) {
            Module['rollbombSyncStorage']();
        }
    });
}

} // namespace engine

// Called by the page (app/web/page.js) when it is hidden or shown and when it is left.
extern "C" {

EMSCRIPTEN_KEEPALIVE void rollbomb_page_visibility(int visible) {
    if (const auto& on = engine::current().visibility) {
        on(visible != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void rollbomb_page_leaving() {
    if (const auto& on = engine::current().leaving) {
        on();
    }
}

} // extern "C"
