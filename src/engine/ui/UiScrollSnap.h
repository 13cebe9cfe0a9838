#pragma once

#include <cstdint>

#include "engine/core/base/Event.h"
#include "engine/core/objects/BoundEvent.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class UiRect;

// A horizontal list of pages that snaps: the children of `content` are the pages, each as wide as this
// element (the viewport), laid side by side. Dragging moves the content with the pointer; on release
// the list keeps the drag's speed, slowing by `deceleration` (a fraction of speed lost per second),
// then snaps to the nearest page in `snapDuration` seconds; a fast flick (over `flickSpeed` pixels a
// second) goes to the next or previous page. The content is clipped to the viewport. `goToPage` moves
// there (animated, or at once). Every change of the current page raises `pageChanged`, then
// `onPageChanged` (which hands the page index as an int).
class UiScrollSnap : public Component, public PointerHandler {
    ENGINE_TYPE(UiScrollSnap, Component)

public:
    Handle<UiRect> content;
    float snapDuration = 0.25f;
    float deceleration = 0.135f;
    float flickSpeed = 1200.0f;
    BoundEvent onPageChanged;

    Event<int32_t> pageChanged{"UI: page"};

    int32_t pageCount() const;
    int32_t currentPage() const { return page_; }
    void goToPage(int32_t page, bool instant = false);

    uint32_t pointerEvents() const override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    void OnLateUpdate() override;

private:
    static void describe(TypeBuilder<UiScrollSnap>& t);
    int32_t page_ = 0;
    float offset_ = 0.0f;   // content's x offset, canvas units (0 = first page)
    float velocity_ = 0.0f; // canvas units per second
    float snapFrom_ = 0.0f;
    float snapTime_ = -1.0f; // <0: not snapping
    bool dragging_ = false;
};

} // namespace engine
