#pragma once

#include <string>

#include "engine/core/objects/Handle.h"
#include "engine/ui/UiText.h"
#include "game/ProtoUI/ScreenBase.h"

namespace OstrelProtoUI::Core {

// The level-failed screen, with the reason of the failure.
class ScreenFail : public ScreenBase {
    ENGINE_TYPE(ScreenFail, ScreenBase)

public:
    engine::Handle<engine::UiText> reasonText;

    using ScreenBase::Show;
    // Shows the reason and the screen.
    void Show(const std::string& reason);

private:
    static void describe(engine::TypeBuilder<ScreenFail>& t);
};

} // namespace OstrelProtoUI::Core
