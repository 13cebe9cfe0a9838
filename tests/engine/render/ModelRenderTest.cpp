#include <algorithm>

#include "engine/core/base/Log.h"
#include "engine/core/data/SkinData.h"
#include "support/ModelFixture.h"

namespace {

const engine::Color kMagenta{1, 0, 1, 1};

// Where the GPU puts a vertex of a skinned mesh, in the mesh's space: its weighted bones applied.
glm::vec3 skinned(const engine::MeshData& mesh, const std::vector<glm::mat4>& bones, size_t v) {
    glm::vec4 out(0.0f);
    for (int k = 0; k < 4; ++k) {
        out += mesh.weights[v][k] * (bones.at(mesh.joints[v][k]) * glm::vec4(mesh.positions[v], 1.0f));
    }
    return glm::vec3(out);
}

// A model's mesh without a material of the renderer's own: each submesh is a draw with the model's
// material for it, its texture loaded once for the backend.
TEST_F(ModelFixture, AModelMeshDrawsEachSubmeshWithTheModelsMaterial) {
    camera();
    for (const char* name : {"A", "B"}) {
        engine::SceneObject* o = rt.createObject(name);
        o->addComponent<engine::MeshRenderer>()->mesh.name = "Bar.glb";
    }
    rt.step();
    const auto& draws = recorded().draws();
    ASSERT_EQ(draws.size(), 4u);
    const auto a = std::find_if(draws.begin(), draws.end(), [](const auto& d) { return d.object == "A"; });
    EXPECT_EQ(a->mesh, "Bar.glb/Bar");
    EXPECT_EQ(a->material, "Bar.glb/Red");
    EXPECT_EQ(a->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(a->texture, "");
    EXPECT_EQ(a->triangles, 2u);
    EXPECT_EQ((a + 1)->material, "Bar.glb/Textured");
    EXPECT_EQ((a + 1)->texture, "models/Bar.png");
    EXPECT_EQ((a + 1)->shader, engine::ShaderKind::Lit);
    EXPECT_TRUE(a->bones.empty()) << "a plain mesh renderer does not skin";
    EXPECT_EQ(recorded().preparedMeshes(), 1u) << "the model is read once and shared";
    EXPECT_EQ(recorded().preparedTextures(), 1u);

    // The renderer's own material wins over the model's, for every submesh.
    engine::Material& grey = material("Grey", {0.5f, 0.5f, 0.5f, 1});
    rt.findObject("A")->getComponent<engine::MeshRenderer>()->material = &grey;
    rt.step();
    for (const auto& d : recorded().draws()) {
        EXPECT_EQ(d.material, d.object == "A" ? "Grey" : d.material);
    }
}

// A model or texture that cannot be had is logged naming it, and what is drawn shows the fault: the
// small magenta "Missing" cube for a model, the magenta error colour for a texture.
TEST_F(ModelFixture, MissingOrBrokenModelsAndTexturesDrawMagenta) {
    content.write("models/Broken.glb", "glTF but not really");
    std::string damaged = testing_support::SkinnedBar().file.glb();
    damaged.resize(damaged.size() - 8);
    content.write("models/Short.glb", damaged);
    engine::Material& painted = material("Painted", {1, 1, 1, 1});
    painted.setTexture("_MainTex", "textures/Nowhere.png");

    struct Case {
        const char* mesh;
        engine::Material* material;
        const char* logged; // a fragment of the error
        const char* drawn;  // the mesh drawn
    };
    const Case cases[] = {
        {"Gone.glb", nullptr, "'Gone.glb' is not loaded: there is no such file", "Missing"},
        {"Broken.glb", nullptr, "'Broken.glb' is not loaded", "Missing"},
        {"Short.glb/Bar", nullptr, "'Short.glb' is not loaded: the binary file says it is", "Missing"},
        {"Bar.glb/Nope", nullptr, "'Bar.glb' has no mesh called 'Nope'", "Missing"},
        {"Cube", &painted, "texture 'textures/Nowhere.png' of material 'Painted' cannot be read", "Cube"},
    };
    camera();
    for (const Case& c : cases) {
        engine::LogCapture log;
        engine::SceneObject* o = rt.createObject(c.mesh);
        auto* r = o->addComponent<engine::MeshRenderer>();
        r->mesh.name = c.mesh;
        r->material = c.material;
        rt.step();
        EXPECT_TRUE(log.contains(c.logged)) << c.mesh << " logged: " << ::testing::PrintToString(log.texts());
        const auto& draws = recorded().draws();
        const auto d =
            std::find_if(draws.begin(), draws.end(), [&](const auto& x) { return x.object == c.mesh; });
        ASSERT_NE(d, draws.end()) << c.mesh << " is not drawn";
        EXPECT_EQ(d->mesh, c.drawn) << c.mesh;
        EXPECT_EQ(d->shader, engine::ShaderKind::Fallback) << c.mesh;
        EXPECT_EQ(d->color, kMagenta) << c.mesh;
        // Said once, not every frame.
        log.clear();
        rt.step();
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << c.mesh;
        rt.destroyImmediate(o);
    }
    EXPECT_EQ(engine::MeshLibrary::missing()->triangleCount(), 12u);
    EXPECT_FALSE(engine::MeshLibrary::exists("Gone.glb"));
    EXPECT_TRUE(engine::MeshLibrary::exists("Bar.glb/Bar"));
}

// Bones are scene objects bound by joint name. At the bind pose every bone matrix is the identity;
// moving or turning the "Tip" object moves the vertices weighted to it, the lower row stays, and the
// middle row (half on each joint) goes half way.
TEST_F(ModelFixture, PosingABoneByHandMovesTheVerticesWeightedToIt) {
    camera();
    engine::SkinnedMeshRenderer& bar = skinnedBar("Bar", {3, 0, 0});
    ASSERT_EQ(bar.bones().size(), 2u);
    ASSERT_TRUE(bar.bones()[0] && bar.bones()[1]);
    engine::SceneObject& tip = *bar.bones()[1];
    EXPECT_EQ(tip.name(), "Tip");
    EXPECT_EQ(tip.transform().parent(), &bar.bones()[0]->transform());
    EXPECT_EQ(tip.transform().localPosition(), glm::vec3(0, 1, 0));

    rt.step();
    ASSERT_EQ(recorded().draws().size(), 2u);
    const auto& rest = recorded().draws()[0].bones;
    ASSERT_EQ(rest.size(), 2u);
    for (const glm::mat4& b : rest) {
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                EXPECT_NEAR(b[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
            }
        }
    }

    const engine::MeshData& mesh = *bar.meshData();
    tip.transform().setLocalPosition({0, 1, 1});
    rt.step();
    std::vector<glm::mat4> bones = recorded().draws()[0].bones;
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        const float lift = mesh.positions[v].y / 2.0f; // 0, 0.5 or 1 along +Z
        const glm::vec3 moved = skinned(mesh, bones, v) - mesh.positions[v];
        EXPECT_NEAR(glm::length(moved - glm::vec3(0, 0, lift)), 0.0f, 1e-5f) << "vertex " << v;
    }

    // Half a turn of the tip about Y swaps its row's sides.
    tip.transform().setLocalPosition({0, 1, 0});
    tip.transform().setLocalEulerAngles({0, 180, 0});
    rt.step();
    bones = recorded().draws()[1].bones;
    EXPECT_NEAR(glm::length(skinned(mesh, bones, 4) - mesh.positions[5]), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(skinned(mesh, bones, 0) - mesh.positions[0]), 0.0f, 1e-5f);
}

// Joints are found by name anywhere under the root; one without an object keeps its bind pose and is
// reported once; a mesh without a skin draws unskinned with an error.
TEST_F(ModelFixture, JointsBindByNameUnderTheRoot) {
    camera();
    engine::SceneObject* rig = rt.createObject("Rig");
    engine::SceneObject* hips = rt.createObject("Hips");
    hips->transform().setParent(&rig->transform());
    engine::SceneObject* root = rt.createObject("Root");
    root->transform().setParent(&hips->transform());
    engine::SceneObject* o = rt.createObject("Bar");
    auto* bar = o->addComponent<engine::SkinnedMeshRenderer>();
    bar->mesh.name = "Bar.glb";
    bar->root = rig;
    {
        engine::LogCapture log;
        EXPECT_EQ(bar->bones()[0].get(), root);
        EXPECT_FALSE(bar->bones()[1]);
        EXPECT_TRUE(log.contains("finds no object for 'Tip' under 'Rig'"));
    }
    root->transform().setLocalPosition({0, 0, 2});
    rt.step();
    const std::vector<glm::mat4> bones = recorded().draws()[0].bones;
    EXPECT_EQ(glm::vec3(bones[0][3]), glm::vec3(0, 0, 2));
    EXPECT_EQ(bones[1], glm::mat4(1.0f));

    engine::LogCapture log;
    bar->mesh.name = "Cube";
    rt.step();
    EXPECT_TRUE(recorded().draws()[0].bones.empty());
    EXPECT_TRUE(log.contains("draws 'Cube' unskinned: the mesh has no skin"));
}

} // namespace
