/*
 * Checks the flash colour at two levels. The first test renders nothing to look at: it steps a
 * frame and compares the flash value recorded for each draw with a table. The GL tests take a
 * picture without flash first and use it as a mask, since whatever is not sky in it belongs to the
 * mesh. They then change only the material's "_Color2" and compare the new picture pixel by pixel,
 * so camera, light and pose have to be set before that first picture and stay put.
 */
#include <cstdlib>
#include <string>

#include "engine/core/data/MeshLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/GlRenderFixture.h"
#include "support/GlbFile.h"
#include "support/TempFolder.h"

namespace {

const engine::Color kFlashSky{0.2f, 0.3f, 0.4f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kNoFlash{0.0f, 0.0f, 0.0f, 0.0f};

// Which surfaces take "_Color2" as their flash: lit surfaces of renderers that flash (skinned ones by
// default, others when asked), never unlit ones, and never the plain renderers whose materials use
// "_Color2" as a colour of their own (the balls' skins).
TEST_F(RenderFixture, OnlyLitSurfacesOfFlashingRenderersTakeTheirMaterialsSecondColourAsAFlash) {
    camera();
    // One object to draw: `color2` goes into its material and `drawn` is the flash its draw must
    // record.
    struct Case {
        const char* name;
        bool skinned;
        bool flash; // set on a plain renderer
        const char* shader;
        engine::Color color2;
        engine::Color drawn;
    };
    // The ball's colour has alpha 1, so taking it for a flash would show at once; the prop's 0.4
    // checks that alpha arrives unchanged.
    const Case cases[] = {
        {"skin of a ball", false, false, "Lit", {0.25f, 0.55f, 0.15f, 1}, kNoFlash},
        {"flashing prop", false, true, "Lit", {1, 1, 1, 0.4f}, {1, 1, 1, 0.4f}},
        {"character", true, false, "Lit", kWhite, kWhite},
        {"unlit character", true, false, "Unlit", kWhite, kNoFlash},
    };
    for (const Case& c : cases) {
        engine::Material& m = material(c.name, {0.5f, 0.5f, 0.5f, 1});
        m.setShader(c.shader);
        m.setColor("_Color2", c.color2);
        engine::SceneObject* o = rt.createObject(c.name);
        engine::MeshRenderer* r = c.skinned ? o->addComponent<engine::SkinnedMeshRenderer>()
                                            : o->addComponent<engine::MeshRenderer>();
        r->mesh.name = "Cube";
        r->material = &m;
        // Skinned renderers are left untouched, so their rows test the default.
        if (!c.skinned) {
            r->flash = c.flash;
        }
    }
    // A character without "_Color2" shows no flash.
    engine::SceneObject* plain = rt.createObject("plain character");
    auto* skinned = plain->addComponent<engine::SkinnedMeshRenderer>();
    skinned->mesh.name = "Cube";
    skinned->material = &material("Plain", {0.5f, 0.5f, 0.5f, 1});
    rt.step();
    for (const auto& d : recorded().draws()) {
        SCOPED_TRACE(d.object);
        // "plain character" matches no row and keeps this value, so it must record no flash.
        engine::Color expected = kNoFlash;
        for (const Case& c : cases) {
            if (d.object == c.name) {
                expected = c.drawn;
            }
        }
        EXPECT_EQ(d.flash, expected);
    }
    // Four rows and the plain character. The loop above checks only draws that exist, so a lost
    // one would show up only here.
    EXPECT_EQ(recorded().draws().size(), 5u);
}

// In GL: a lit cube whose material's "_Color2" is white with alpha 1 is drawn white all over, with alpha
// 0 exactly as before, and half-way between at 0.5; so is a skinned character's.
class FlashVisualTest : public GlRenderFixture {
protected:
    // Counts pixels, not channels, that differ by more than 2 in red, green or blue: 100 against
    // 102 is equal, 100 against 103 counts.
    static int differing(const engine::Image& a, const engine::Image& b) {
        int count = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                for (int ch = 0; ch < 3; ++ch) {
                    if (std::abs(int(a.pixel(x, y)[ch]) - int(b.pixel(x, y)[ch])) > 2) {
                        ++count;
                        break;
                    }
                }
            }
        }
        return count;
    }
};

TEST_F(FlashVisualTest, ALitCubeShowsItsFlashColourByItsAlpha) {
    camera("Camera", {0, 0, -4}).clearColor = kFlashSky;
    light({50, -30, 0});
    engine::Material& m = material("Body", {0.3f, 0.5f, 0.8f, 1});
    engine::MeshRenderer& cube = box("cube", {0, 0, 0}, &m);
    // Turned so that three faces show, which the light shades differently; the flash has to level
    // them all to white.
    cube.transform().setLocalEulerAngles({30, 45, 0});
    cube.flash = true;
    const engine::Image before = picture();
    ASSERT_FALSE(colourAt(before, 64, 64, kFlashSky)) << "the cube is not drawn";
    ASSERT_FALSE(colourAt(before, 64, 64, kWhite));

    // White with alpha 0: the colour would show if the alpha were ignored.
    m.setColor("_Color2", {1, 1, 1, 0});
    EXPECT_EQ(differing(picture(), before), 0) << "alpha 0 changed the picture";

    m.setColor("_Color2", kWhite);
    const engine::Image white = picture();
    int cubePixels = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Any pixel off the sky colour by more than the tolerance counts as cube, edges
            // included, so a flash that spills over or falls short fails.
            if (!colourAt(before, x, y, kFlashSky, 2)) {
                ++cubePixels;
                ASSERT_TRUE(colourAt(white, x, y, kWhite, 2)) << "a face is not white";
            } else {
                ASSERT_TRUE(colourAt(white, x, y, kFlashSky, 2)) << "white beyond the cube";
            }
        }
    }
    // With nothing drawn the loop would pass on sky alone.
    EXPECT_GT(cubePixels, 1000);

    m.setColor("_Color2", {1, 1, 1, 0.5f});
    const engine::Image half = picture();
    const uint8_t* lit = before.pixel(64, 64);
    // The flash at alpha 0.5 is the mean of lit colour and white: a channel of 77 becomes (0.302 +
    // 1) / 2 = 0.651, about 166.
    const engine::Color between{(lit[0] / 255.0f + 1) / 2, (lit[1] / 255.0f + 1) / 2,
                                (lit[2] / 255.0f + 1) / 2, 1};
    EXPECT_TRUE(colourAt(half, 64, 64, between, 3));

    // A renderer that does not flash keeps "_Color2" as a colour of its own.
    cube.flash = false;
    m.setColor("_Color2", {0.25f, 0.55f, 0.15f, 1});
    EXPECT_EQ(differing(picture(), before), 0);
}

TEST_F(FlashVisualTest, ASkinnedCharacterFlashesWhite) {
    testing_support::TempFolder content(testing_support::TempFolder::Role::AppData, "models");
    content.write("models/Bar.glb", testing_support::SkinnedBar().file.glb());
    engine::Camera& c = camera("Camera", {0, 1, 3.2f});
    // The camera stands on the +Z side and looks along +Z unturned, so half a turn faces it to the
    // bar.
    c.transform().setLocalEulerAngles({0, 180, 0});
    c.clearColor = kFlashSky;
    light({20, 160, 0});
    engine::Material& m = material("Character", {0.9f, 0.5f, 0.2f, 1});
    auto* bar = rt.createObject("Bar")->addComponent<engine::SkinnedMeshRenderer>();
    bar->mesh.name = "Bar.glb/Bar";
    bar->material = &m;
    // Creates the joints' scene objects; the next line needs the second one to exist.
    bar->createMissingBones();
    bar->bones()[1]->transform().setLocalEulerAngles({0, 0, 30});
    m.setColor("_Color2", {1, 1, 1, 0});
    const engine::Image before = picture();
    ASSERT_FALSE(colourAt(before, 64, 90, kFlashSky)) << "the bar is not drawn";
    ASSERT_FALSE(colourAt(before, 64, 90, kWhite));

    m.setColor("_Color2", kWhite);
    const engine::Image white = picture();
    int barPixels = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool onBar = !colourAt(before, x, y, kFlashSky, 2);
            barPixels += onBar ? 1 : 0;
            ASSERT_TRUE(colourAt(white, x, y, onBar ? kWhite : kFlashSky, 2)) << x << ", " << y;
        }
    }
    EXPECT_GT(barPixels, 500);
    // The library is shared beyond this test, while the model's folder is temporary, so the model
    // is dropped here.
    engine::MeshLibrary::forgetModels();
}

} // namespace
