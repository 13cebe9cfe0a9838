#pragma once

#include "engine/core/objects/Component.h"

namespace OstrelProtoUI::Core {

// A screen of the kit: shown by activating its own object, hidden by deactivating it.
class ScreenBase : public engine::Component {
    ENGINE_TYPE(ScreenBase, engine::Component)

public:
    virtual void Show();
    virtual void Hide();

protected:
    ScreenBase() = default;

private:
    static void describe(engine::TypeBuilder<ScreenBase>& t);
};

} // namespace OstrelProtoUI::Core
