#pragma once

#include "engine/core/objects/Color.h"
#include "engine/core/objects/Component.h"

namespace Effects {

// Before its first frame, sets "_Color" of its mesh renderer's own material copy, so objects sharing
// the material keep theirs.
class MaterialColor : public engine::Component {
    ENGINE_TYPE(MaterialColor, engine::Component)

public:
    engine::Color Color;

    void OnStart() override;

private:
    static void describe(engine::TypeBuilder<MaterialColor>& t);
};

} // namespace Effects
