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
// element (the viewport), laid side by side (the list sets the anchors and positions of the content and
// of every page each frame; children whose destruction is pending are no pages). Dragging moves the
// content with the pointer; on release the list keeps the drag's speed, slowing by `deceleration` (the
// fraction of its speed the list keeps after a second), then snaps to the nearest page in
// `snapDuration` seconds; a fast flick (over `flickSpeed` pixels a second) goes to the next or previous
// page. The content is clipped to the viewport. `goToPage` moves there (animated, or at once). Every
// change of the current page raises `pageChanged`, then `onPageChanged` (which hands the page index as
// an int). The current page changes when the list starts heading for a page, not when it arrives. The
// list runs on unscaled time, so it scrolls while the game is paused.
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
    // Where the content is, in pages: 0 shows the first page, 1.5 half of the second and of the third.
    float scrollPosition() const { return offset_; }
    void goToPage(int32_t page, bool instant = false);

    uint32_t pointerEvents() const override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    void OnLateUpdate() override;

private:
    static void describe(TypeBuilder<UiScrollSnap>& t);
    // Puts the content and the pages where the offset says.
    void placePages();
    // The viewport's width in drawable pixels, as of the last layout (0 before it).
    float pagePixels() const;
    void snapTo(int32_t page);
    void setPage(int32_t page);
    void glide(float dt);

    int32_t page_ = 0;
    float offset_ = 0.0f;     // the content's scroll in pages (0 = first page, 1 = second, ...)
    float velocity_ = 0.0f;   // pages per second
    float dragFrom_ = 0.0f;   // offset when the drag began
    float lastOffset_ = 0.0f; // offset at the last frame of a drag, for its speed
    bool speedPrimed_ = false;
    float snapFrom_ = 0.0f;
    float snapTo_ = 0.0f;
    float snapTime_ = -1.0f; // <0: not snapping
    bool dragging_ = false;
    bool gliding_ = false;
};

} // namespace engine
