/*
 * Tests how the project's layer settings fill LayerNames, the static table of layer names and
 * collision sets, and how scene files refer to those layers. The tests write JSON files and call
 * loadBuildList, which applies the settings before a scene is loaded, so that a scene can use the
 * names. The table is shared by all the tests and goes back to its defaults when a runtime ends,
 * so cases that depend on the defaults restart the runtime first. Faulty settings are refused
 * whole, but the build list still loads.
 */
#include <array>
#include <string>
#include <vector>

#include "engine/core/data/Assets.h"
#include "engine/core/data/LayerSettings.h"
#include "engine/core/objects/LayerNames.h"
#include "engine/core/objects/Scene.h"
#include "support/CoreFixture.h"

namespace {

using engine::layerBit;
using engine::LayerNames;
using engine::LayerSet;

class LayerSettingsTest : public coretest::RuntimeTest {
protected:
    // Each test needs a build list for loadBuildList to read; its only scene is the one loaded as
    // index 0.
    LayerSettingsTest() { data.write("build.json", R"({"scenes": ["scenes/Level.json"]})"); }

    // Takes the "fields" object as raw JSON text and replaces the settings file. The table does
    // not change until loadBuildList runs.
    void settings(const std::string& fields) {
        data.write("data/LayerSettings.json", R"({"type": "LayerSettings", "fields": )" + fields + "}");
    }
    // A fresh run: the old runtime's end puts the table back, the new one has no assets loaded yet.
    void restart() {
        // The old runtime must end before the new one is made. Assigning over it directly would
        // build the new one first, and the old one's end would then reset a table already in use.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
    }
    static bool atDefaults() {
        // Starts at 1 because layer 0 is the only one with a name by default; it is checked
        // separately below.
        for (int i = 1; i < engine::kLayerCount; ++i) {
            if (!LayerNames::nameOf(i).empty() || LayerNames::collidesWith(i) != LayerSet::All) {
                return false;
            }
        }
        return LayerNames::nameOf(0) == "Default" && LayerNames::collidesWith(0) == LayerSet::All;
    }
};

TEST_F(LayerSettingsTest, TheProjectSettingsNameTheLayersAndTheIgnoredPairsBeforeScenesAreRead) {
    // A name's place in the array is its layer: Ground is 1, Player 3, Bullet 4 and Trigger 5.
    // "second" takes one name or a list. Pairs count both ways, so Bullet loses Player and itself,
    // while Trigger loses only Player.
    settings(R"({"layers": ["Default", "Ground", "", "Player", "Bullet", "Trigger"],
                 "ignoredCollisions": [{"first": "Player", "second": ["Bullet", "Trigger"]},
                                       {"first": "Bullet", "second": "Bullet"}]})");
    data.write("scenes/Level.json", R"({"objects": [{"name": "Hero", "layer": "Player"}]})");
    // Read before loading, since the test relies only on the number changing and not on its value.
    const uint64_t version = LayerNames::matrixVersion();

    ASSERT_TRUE(rt().loadBuildList());
    EXPECT_EQ(LayerNames::indexOf("Player"), 3);
    EXPECT_EQ(LayerNames::nameOf(2), "") << "an empty name leaves the layer unnamed";
    // Layer 2 has an empty name, yet looking up the empty name must not find it.
    EXPECT_EQ(LayerNames::indexOf(""), -1);
    const LayerSet player = LayerNames::collidesWith(3);
    EXPECT_EQ(player, LayerSet::All & ~layerBit(4) & ~layerBit(5));
    EXPECT_EQ(LayerNames::collidesWith(4), LayerSet::All & ~layerBit(3) & ~layerBit(4)) << "both ways";
    EXPECT_EQ(LayerNames::collidesWith(5), LayerSet::All & ~layerBit(3));
    EXPECT_EQ(LayerNames::collidesWith(1), LayerSet::All);
    EXPECT_NE(LayerNames::matrixVersion(), version);
    ASSERT_NE(rt().assets().findLoaded("LayerSettings"), nullptr) << "the settings stay loaded as an asset";

    engine::Scene* level = rt().loadScene(0);
    ASSERT_NE(level, nullptr) << ::testing::PrintToString(log.texts());
    // The scene says "Player", which turns into 3 only because the settings were applied first.
    EXPECT_EQ(rt().findObject("Hero")->layer(), 3);

    restart();
    EXPECT_TRUE(atDefaults()) << "the table is the run's: its end puts the defaults back";
}

TEST_F(LayerSettingsTest, BadSettingsAreRefusedNamingFileAndFieldAndKeepTheDefaults) {
    std::string tooMany = R"({"layers": [)";
    // Builds "L0" to "L32", which is 33 names and one more than the table holds.
    for (int i = 0; i < 33; ++i) {
        tooMany += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
    }
    tooMany += "]}";
    const struct {
        std::string fields;
        std::vector<const char*> fragments; // each appears in one of the log's lines
    } cases[] = {
        {tooMany, {"field 'layers'", "more than 32 names (33)"}},
        {R"({"layers": ["Default", "Ground", "Ground"]})",
         {"field 'layers'", "element 2", "'Ground' names layer 1 already"}},
        {R"({"layers": ["Default", "Ignore Queries"]})",
         {"field 'layers'", "'Ignore Queries' is not a plain name"}},
        {R"({"layers": ["Default", "2nd"]})", {"field 'layers'", "'2nd' is not a plain name"}},
        {R"({"layers": ["All"]})", {"field 'layers'", "'All' is not a plain name"}},
        {R"({"layers": "Default"})", {"field 'layers'", "expected an array"}},
        {R"({"layers": ["Default", "Ground"], "ignoredCollisions": [{"first": "Ground", "second": "Lava"}]})",
         {"field 'ignoredCollisions'", "field 'second'", "'Lava' is not a value of LayerSet"}},
        {R"({"layers": ["Default", "Ground"], "ignoredPairs": []})",
         {"field 'ignoredPairs'", "unknown field"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // Settings stay loaded as an asset, so each case needs a runtime that has not read them
        // yet.
        restart();
        // Cleared after the restart, so that the fragments below can be found only in lines from
        // this case.
        log.clear();
        settings(c.fields);
        EXPECT_TRUE(rt().loadBuildList()) << "the build list is read all the same";
        EXPECT_TRUE(log.contains("data/LayerSettings.json")) << ::testing::PrintToString(log.texts());
        for (const char* f : c.fragments) {
            EXPECT_TRUE(log.contains(f)) << f << "\n" << ::testing::PrintToString(log.texts());
        }
        // Some cases hold good names before the fault, such as "Ground" at layer 1. Those must not
        // reach the table either.
        EXPECT_TRUE(atDefaults());
    }
}

// Scene files name an object's layer by name or by number.
TEST_F(LayerSettingsTest, AnObjectsLayerIsANameOrANumberWithinTheTable) {
    // The other entries are empty strings, so only layers 0 and 7 have names. The table is set
    // directly, without a settings file.
    std::array<std::string, engine::kLayerCount> names;
    names[0] = "Default";
    names[7] = "Trigger";
    LayerNames::set(names);
    const struct {
        const char* layer; // the JSON of the object's "layer"
        int expected;      // -1: refused
        // The text that follows "object 'A': field 'layer': " in the log; not read for accepted
        // rows.
        const char* fragment;
    } cases[] = {
        {R"("Trigger")", 7, ""},
        {R"("Default")", 0, ""},
        {"31", 31, ""},
        {"4.0", 4, ""},
        {R"("Lava")", -1, "unknown layer 'Lava'"},
        {R"("")", -1, "unknown layer ''"},
        {"32", -1, "layer 32 is not a whole number 0..31"},
        {"-1", -1, "layer -1 is not a whole number 0..31"},
        {"2.5", -1, "layer 2.5 is not a whole number 0..31"},
        {"true", -1, "expected a layer name or a number 0..31"},
    };
    // A number need only be whole and in range: 31 is accepted although that layer has no name,
    // and 4.0 counts as 4. A name must be in the table, so "" is refused even though most layers
    // are unnamed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        log.clear();
        scenes({{"scenes/Layer.json",
                 std::string(R"({"objects": [{"name": "A", "layer": )") + c.layer + "}]}"}});
        engine::Scene* scene = rt().loadScene(0);
        if (c.expected < 0) {
            // One bad layer refuses the whole scene, not just the object.
            EXPECT_EQ(scene, nullptr);
            EXPECT_TRUE(log.contains(std::string("object 'A': field 'layer': ") + c.fragment))
                << ::testing::PrintToString(log.texts());
            continue;
        }
        ASSERT_NE(scene, nullptr) << ::testing::PrintToString(log.texts());
        EXPECT_EQ(rt().findObject("A")->layer(), c.expected);
        // Each row calls its object "A", so this one has to be gone before the next row looks that
        // name up.
        rt().destroyImmediate(rt().findObject("A"));
    }
}

} // namespace
