#pragma once

#include "engine/core/objects/Color.h"
#include "engine/core/objects/Component.h"

namespace engine {

// A directional light: parallel rays travelling along its object's +Z, like sunlight, plus the ambient
// colour every lit surface gets wherever it faces. The renderer uses the first live light (the order
// they became live); without one, lit surfaces show the default ambient only. With `shadows` on, the
// opaque renderers that cast shadows block its light on lit surfaces within `shadowDistance` of the
// camera; the scene's ambient colour (RenderSettings), when set, replaces `ambientColor`.
class Light : public Component {
    ENGINE_TYPE(Light, Component)

public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    Color ambientColor{0.35f, 0.38f, 0.45f, 1.0f};
    bool shadows = false;
    float shadowStrength = 0.8f;     // 0..1: how much of the light a shadow blocks
    float shadowDistance = 40.0f;    // metres from the camera that the shadow map covers
    int32_t shadowResolution = 1024; // pixels along a side of the shadow map
    float shadowBias = 0.05f;        // metres a surface is moved toward the light before comparing

    void OnEnable() override;
    void OnDisable() override;

private:
    static void describe(TypeBuilder<Light>& t);
};

} // namespace engine
