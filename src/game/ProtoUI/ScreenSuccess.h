#pragma once

#include "engine/core/objects/Handle.h"
#include "engine/ui/UiText.h"
#include "game/ProtoUI/ScreenBase.h"

namespace OstrelProtoUI::Core {

// The level-completed screen.
class ScreenSuccess : public ScreenBase {
    ENGINE_TYPE(ScreenSuccess, ScreenBase)

public:
    engine::Handle<engine::UiText> levelText;

    using ScreenBase::Show;
    // Shows "Level <level>" and the screen.
    void Show(int level);

private:
    static void describe(engine::TypeBuilder<ScreenSuccess>& t);
};

} // namespace OstrelProtoUI::Core
