#pragma once

#include <vector>

#include "engine/core/objects/Handle.h"
#include "engine/ui/UiImage.h"
#include "game/ProtoUI/ProgressbarBase.h"

namespace OstrelProtoUI::Core {

// A bar made of segments (filled images) that fill one after the other, each taking the share of the
// value its width has of the whole bar's.
class MultiImageProgressbar : public ProgressbarBase {
    ENGINE_TYPE(MultiImageProgressbar, ProgressbarBase)

public:
    std::vector<engine::Handle<engine::UiImage>> images;

    void SetValue(float v) override;

    void OnStart() override;

private:
    static void describe(engine::TypeBuilder<MultiImageProgressbar>& t);

    float _totalWidth = 0.0f;
};

} // namespace OstrelProtoUI::Core
