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

// Called by the page when it is hidden or shown and when it is left (app/web/page.js), and when the
// notch's insets change (app/web/index.html).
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

EMSCRIPTEN_KEEPALIVE void rollbomb_page_safe_area(int left, int top, int right, int bottom) {
    if (const auto& on = engine::current().safeArea) {
        on({static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
            static_cast<float>(bottom)});
    }
}

} // extern "C"
