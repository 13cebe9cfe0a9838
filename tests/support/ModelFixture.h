#pragma once

#include <string>

#include "engine/core/data/MeshLibrary.h"
#include "engine/render/Image.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/GlbFile.h"
#include "support/RenderFixture.h"
#include "support/TempFolder.h"

// A render fixture whose content folder is a fresh one holding models/Bar.glb (the skinned bar of
// GlbFile.h) and its texture models/Bar.png: a 2x2 picture, green on top and blue below.
class ModelFixture : public RenderFixture {
protected:
    ModelFixture() {
        content.write("models/Bar.glb", testing_support::SkinnedBar().file.glb());
        engine::Image texture(2, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                uint8_t* p = texture.pixel(x, y);
                p[0] = 20;
                p[1] = y == 0 ? 200 : 20;
                p[2] = y == 0 ? 20 : 200;
                p[3] = 255;
            }
        }
        std::string error;
        EXPECT_TRUE(texture.writePng((content.path() / "models/Bar.png").string(), error)) << error;
    }
    ~ModelFixture() override { engine::MeshLibrary::forgetModels(); }

    // A skinned bar at `position`, with objects "Root" and "Tip" made for its joints below it.
    engine::SkinnedMeshRenderer& skinnedBar(const std::string& name, glm::vec3 position = {0, 0, 0}) {
        engine::SceneObject* o = rt.createObject(name);
        o->transform().setLocalPosition(position);
        auto* r = o->addComponent<engine::SkinnedMeshRenderer>();
        r->mesh.name = "Bar.glb/Bar";
        r->createMissingBones();
        return *r;
    }

    testing_support::TempFolder content{testing_support::TempFolder::Role::AppData, "models"};
};
