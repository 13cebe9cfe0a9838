#pragma once

#include "engine/core/objects/Color.h"
#include "engine/core/objects/Component.h"

namespace engine {

// A directional light: parallel rays travelling along its object's +Z, like sunlight, plus the ambient
// colour every lit surface gets wherever it faces. The renderer uses the first live light (the order
// they became live); without one, lit surfaces show the default ambient only. No shadows yet.
class Light : public Component {
    ENGINE_TYPE(Light, Component)

public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    Color ambientColor{0.35f, 0.38f, 0.45f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;

private:
    static void describe(TypeBuilder<Light>& t);
};

} // namespace engine
