#include "game/ProtoUI/MultiImageProgressbar.h"

#include <algorithm>

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiRect.h"

namespace OstrelProtoUI::Core {

namespace {

float widthOf(const engine::UiImage* image) {
    const engine::UiRect* rect = image ? image->rectTransform() : nullptr;
    return rect ? rect->width() : 0.0f;
}

} // namespace

ENGINE_DEFINE_TYPE(MultiImageProgressbar)

void MultiImageProgressbar::describe(engine::TypeBuilder<MultiImageProgressbar>& t) {
    t.field("images", &MultiImageProgressbar::images);
}

// Widths as laid out before the first frame (the UI lays out ahead of the frame's starts).
void MultiImageProgressbar::OnStart() {
    _totalWidth = 0.0f;
    for (const auto& image : images) {
        _totalWidth += widthOf(image.get());
    }
    SetValue(0.0f);
}

void MultiImageProgressbar::SetValue(float v) {
    float sum = 0.0f;
    for (const auto& handle : images) {
        engine::UiImage* image = handle.get();
        const float share = _totalWidth > 0.0f ? widthOf(image) / _totalWidth : 0.0f;
        if (image) {
            // A segment without width is full once the value has reached it.
            const float fill = share > 0.0f ? (v - sum) / share : (v >= sum ? 1.0f : 0.0f);
            image->setFillAmount(std::clamp(fill, 0.0f, 1.0f));
        }
        sum += share;
    }
}

} // namespace OstrelProtoUI::Core
