#pragma once

#include "engine/core/objects/Component.h"

namespace OstrelProtoUI::Core {

// A bar that shows a fraction 0..1.
class ProgressbarBase : public engine::Component {
    ENGINE_TYPE(ProgressbarBase, engine::Component)

public:
    virtual void SetValue(float v) = 0;

private:
    static void describe(engine::TypeBuilder<ProgressbarBase>& t);
};

} // namespace OstrelProtoUI::Core
