/*
 * Keeps a scroll offset measured in pages and moves it by a drag, by a glide on the drag's
 * remaining speed, or by an eased snap. The pointer handlers switch between these states;
 * `OnLateUpdate` advances the active one, a drag before a glide before a snap, then has
 * `placePages` turn the offset into positions. `OnDrag` sets only the offset: the speed
 * `OnEndDrag` judges is measured in the late updates during the drag.
 */
#include "engine/ui/UiScrollSnap.h"

#include "engine/core/objects/BoundSignature.h"
#include "engine/core/reflection/FieldCheck.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// Below this speed (drawable pixels a second) a released list stops gliding and snaps.
constexpr float kSettleSpeed = 150.0f;
// How quickly the measured drag speed follows the finger (per second): smooths the jitter of single
// frames without lagging a flick by more than a few frames.
constexpr float kSpeedResponse = 30.0f;

// Counting and placing share this test, so page indices and positions agree.
bool isPage(const Transform& child) {
    return !child.sceneObject().destroyPending();
}

// Written only when it differs, so a list at rest leaves its pages' transforms unchanged.
void place(UiRect& rect, glm::vec2 position) {
    const glm::vec2 zero(0.0f);
    const glm::vec2 one(1.0f);
    const glm::vec2 centre(0.5f);
    // Anchors at 0 and 1 with no sizeDelta give the rectangle its parent's size, and with a
    // centred pivot position (0, 0) covers the parent exactly.
    if (rect.anchorMin != zero || rect.anchorMax != one || rect.sizeDelta != zero || rect.pivot != centre) {
        rect.anchorMin = zero;
        rect.anchorMax = one;
        rect.sizeDelta = zero;
        rect.pivot = centre;
    }
    if (rect.anchoredPosition() != position) {
        rect.setAnchoredPosition(position);
    }
}

// Starts fast and slows into the target: halfway through the time, 0.875 of the way is done.
float easeOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

} // namespace

ENGINE_DEFINE_TYPE(UiScrollSnap)

void UiScrollSnap::describe(TypeBuilder<UiScrollSnap>& t) {
    t.field("content", &UiScrollSnap::content);
    t.field("snapDuration", &UiScrollSnap::snapDuration)
        .attach(FieldCheck::nonNegative(FieldLimits::duration));
    t.field("deceleration", &UiScrollSnap::deceleration).attach(FieldCheck::range(0, 1));
    t.field("flickSpeed", &UiScrollSnap::flickSpeed).attach(FieldCheck::nonNegative(FieldLimits::pixels));
    t.property("currentPage", &UiScrollSnap::currentPage);
    t.field("onPageChanged", &UiScrollSnap::onPageChanged).attach(BoundSignature(BoundArgument::Int));
}

int32_t UiScrollSnap::pageCount() const {
    const UiRect* c = content.get();
    if (!c) {
        return 0;
    }
    const auto& children = c->transform().children();
    return static_cast<int32_t>(
        std::count_if(children.begin(), children.end(), [](const Transform* t) { return isPage(*t); }));
}

float UiScrollSnap::pagePixels() const {
    const UiRect* rect = getComponent<UiRect>();
    if (!rect) {
        return 0.0f;
    }
    // Canvas units to pixels along the viewport's own x axis (canvas scale and the element's scale).
    const glm::mat3 m = rect->toScreen() * rect->toCanvas();
    // The first column is where one unit along the own x axis lands, so its length is pixels per
    // unit whatever the rotation: a width of 400 at scale 2 gives 800.
    return rect->width() * glm::length(glm::vec2(m[0]));
}

void UiScrollSnap::setPage(int32_t page) {
    if (page == page_) {
        return;
    }
    // Stored before the events are raised, so a handler that reads `currentPage` sees the new
    // page.
    page_ = page;
    pageChanged.raise(page_);
    onPageChanged.raise(Value(page_));
}

void UiScrollSnap::snapTo(int32_t page) {
    gliding_ = false;
    velocity_ = 0.0f;
    setPage(page);
    // Starts from the present offset, so a snap begun between pages does not jump.
    snapFrom_ = offset_;
    snapTo_ = static_cast<float>(page);
    // Finishing here keeps a zero duration from starting a snap, whose progress is a division by
    // snapDuration.
    if (snapDuration <= 0.0f) {
        offset_ = snapTo_;
        snapTime_ = -1.0f;
    } else {
        snapTime_ = 0.0f;
    }
}

void UiScrollSnap::goToPage(int32_t page, bool instant) {
    const int32_t count = pageCount();
    if (count == 0) {
        return;
    }
    // Code that moves the list takes it from the finger.
    dragging_ = false;
    page = std::clamp(page, 0, count - 1);
    if (!instant) {
        snapTo(page);
        return;
    }
    gliding_ = false;
    velocity_ = 0.0f;
    snapTime_ = -1.0f;
    offset_ = static_cast<float>(page);
    setPage(page);
    // Places the pages now, so an instant move does not wait for the next late update.
    placePages();
}

uint32_t UiScrollSnap::pointerEvents() const {
    return PointerEvents::BeginDrag | PointerEvents::Drag | PointerEvents::EndDrag;
}

void UiScrollSnap::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    gliding_ = false;
    snapTime_ = -1.0f;
    velocity_ = 0.0f;
    // lastOffset_ is still from an earlier drag, so the first late update only records the offset
    // and measures no speed.
    speedPrimed_ = false;
    dragFrom_ = offset_;
}

void UiScrollSnap::OnDrag(const PointerEvent& e) {
    const float pixels = pagePixels();
    if (!dragging_ || pixels <= 0.0f) {
        return;
    }
    // The content follows the finger from where the press began; the ends do not move further.
    const float last = static_cast<float>(std::max(0, pageCount() - 1));
    // Computed from the press each time, so nothing accumulates: from offset 1, a finger 400
    // pixels to the left on an 800-pixel page gives 1.5.
    offset_ = std::clamp(dragFrom_ - (e.position.x - e.pressPosition.x) / pixels, 0.0f, last);
}

void UiScrollSnap::OnEndDrag(const PointerEvent&) {
    // `goToPage` may have ended the drag already; the release must not then replace its move.
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    const int32_t count = pageCount();
    if (count == 0) {
        return;
    }
    // Converts pages to pixels per second, the unit of both thresholds: 2 pages a second at 800
    // pixels is 1600, a flick at the default flickSpeed.
    const float speed = std::abs(velocity_) * pagePixels();
    const auto clamped = [count](float page) { return std::clamp(static_cast<int32_t>(page), 0, count - 1); };
    // From 1.3 a forward flick goes to 2 and a backward one to 1; from exactly 1 they go to 2 and
    // 0. Clamping keeps a flick at either end on the end page.
    if (speed > flickSpeed) {
        // One page on from where the content is, the way it was flung.
        snapTo(clamped(velocity_ > 0.0f ? std::floor(offset_) + 1.0f : std::ceil(offset_) - 1.0f));
    } else if (speed >= kSettleSpeed) {
        gliding_ = true;
    } else {
        snapTo(clamped(std::round(offset_)));
    }
}

void UiScrollSnap::glide(float dt) {
    const float last = static_cast<float>(std::max(0, pageCount() - 1));
    offset_ += velocity_ * dt;
    // Raising to the power dt makes the slowing independent of the frame rate: two steps of half a
    // second keep the same share as one of a second.
    velocity_ *= std::pow(std::clamp(deceleration, 0.0f, 1.0f), dt);
    // Must be tested before the clamp, which would hide that an end was passed.
    const bool pastAnEnd = offset_ < 0.0f || offset_ > last;
    offset_ = std::clamp(offset_, 0.0f, last);
    if (pastAnEnd || std::abs(velocity_) * pagePixels() < kSettleSpeed) {
        snapTo(static_cast<int32_t>(std::round(offset_)));
    }
}

void UiScrollSnap::OnLateUpdate() {
    const float dt = runtime().time().unscaledDeltaTime();
    // Used only when no drag, glide or snap is running, to bring the list back if its page no
    // longer exists.
    const int32_t count = pageCount();
    if (dragging_) {
        if (!speedPrimed_) {
            speedPrimed_ = true;
        } else if (dt > 0.0f) {
            const float now = (offset_ - lastOffset_) / dt;
            // Moves part of the way to the latest speed: a dt of 0.02 covers 0.6 of the
            // difference, and the cap of 1 prevents overshoot on long frames. A finger held still
            // lets the speed fade, so its release does not count as a flick.
            velocity_ += (now - velocity_) * std::min(1.0f, dt * kSpeedResponse);
        }
        lastOffset_ = offset_;
    } else if (gliding_) {
        glide(dt);
    } else if (snapTime_ >= 0.0f) {
        snapTime_ += dt;
        const float t = std::min(1.0f, snapTime_ / snapDuration);
        offset_ = snapFrom_ + (snapTo_ - snapFrom_) * easeOutCubic(t);
        if (t >= 1.0f) {
            // Lands exactly on the page, free of rounding left by the easing.
            offset_ = snapTo_;
            snapTime_ = -1.0f;
        }
    } else if (count > 0 && page_ > count - 1) {
        // Pages went away under the current one.
        snapTo(count - 1);
    }
    placePages();
}

void UiScrollSnap::placePages() {
    UiRect* c = content.get();
    const UiRect* viewport = getComponent<UiRect>();
    if (!c || !viewport) {
        return;
    }
    const float width = viewport->width();
    // The content moves against the offset: at 1.5 pages of width 400 it sits at x = -600.
    place(*c, {-offset_ * width, 0.0f});
    float x = 0.0f;
    for (Transform* child : c->transform().children()) {
        if (!isPage(*child)) {
            // Skipped without advancing x, so later pages close the gap.
            continue;
        }
        if (UiRect* page = child->sceneObject().getComponent<UiRect>()) {
            place(*page, {x, 0.0f});
        }
        // Advances even for a page without a UiRect, which `pageCount` also counts, so page n
        // stays at n widths.
        x += width;
    }
}

} // namespace engine
