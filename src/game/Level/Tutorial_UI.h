#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"

namespace Gameplay {

// Owns the tutorial's hint panel on the level's canvas: hidden before the first frame, shown while the
// tutorial zone holds the agent.
class Tutorial_UI : public engine::Component {
    ENGINE_TYPE(Tutorial_UI, engine::Component)

public:
    engine::Handle<engine::SceneObject> Panel;

    void Show(bool show);

    void OnStart() override;

    static void describe(engine::TypeBuilder<Tutorial_UI>& t);
};

} // namespace Gameplay
