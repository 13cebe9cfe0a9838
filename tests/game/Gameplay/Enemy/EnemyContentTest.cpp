// What scene and template files may say about enemies: the checks loading (and the content validator)
// make on them.
#include <string>

#include "support/EnemySceneTest.h"

namespace {

// Each case writes a small scene file, loads it, and compares both the outcome and the logged
// message with what is expected.
class EnemyContentTest : public EnemySceneTest {
protected:
    EnemyContentTest() {
        // A template that exists and has a body and a shape but no Bullet, for the case where the
        // name resolves and the content is still refused.
        data.write("templates/Crate.json", R"({"object": {"name": "Crate", "components": [)"
                                           R"({"type": "RigidBody"}, {"type": "BoxShape"}]}})");
    }
    // Loads a scene holding one enemy whose gun, two levels below it, has these fields (or no gun at
    // all); true when it loaded.
    bool loadEnemy(const std::string& gunFields, bool withGun = true) {
        // Starts each load with an empty log, so a message from an earlier case cannot satisfy a
        // later one.
        log.clear();
        // gunFields is pasted in as it stands, so it must be a whole JSON object: "{}" gives a gun
        // with no fields set, at the path Enemy/Arm/Gun. Without a gun it is ignored and Arm is
        // left bare.
        std::string gun = withGun ? R"({"name": "Arm", "children": [{"name": "Gun", "components": [)"
                                    R"({"type": "Gun", "fields": )" +
                                        gunFields + "}]}]}"
                                  : R"({"name": "Arm"})";
        data.write("scenes/Enemies.json",
                   R"({"objects": [{"name": "Enemy", "components": [{"type": "EnemyController"}], )"
                   R"("children": [)" +
                       gun + "]}]}");
        rt.setBuildList({"scenes/Enemies.json"});
        engine::Scene* scene = rt.loadScene(0);
        // Clears away the enemy at once, so that the next case, which uses the same names and
        // file, starts without it.
        if (auto* enemy = rt.findObject("Enemy", true)) {
            rt.destroyImmediate(enemy);
        }
        return scene != nullptr;
    }
    std::string logText() const { return ::testing::PrintToString(log.texts()); }
};

TEST_F(EnemyContentTest, AnEnemyNeedsAGunBelowItAndAGunABulletTemplate) {
    // The quotes are part of the value, because it is inserted into JSON text as a string.
    const std::string bullet = std::string("\"") + enemy_fixture::kBulletTemplate + "\"";
    const struct {
        std::string gunFields;
        bool withGun;
        const char* fragment; // "" when the scene loads
    } cases[] = {
        {R"({"bulletPrefab": )" + bullet + "}", true, ""},
        {"{}", false,
         "Scene: scenes/Enemies.json: object 'Enemy': component 'EnemyController': requires a Gun on its "
         "object or below it"},
        {"{}", true,
         "Scene: scenes/Enemies.json: object 'Enemy/Arm/Gun': component 'Gun': field 'bulletPrefab': a gun "
         "needs a bullet template"},
        {R"({"bulletPrefab": null})", true,
         "component 'Gun': field 'bulletPrefab': a gun needs a bullet template"},
        {R"({"bulletPrefab": "Nothing"})", true,
         "object 'Enemy/Arm/Gun': component 'Gun': field 'bulletPrefab': missing template 'Nothing'"},
        {R"({"bulletPrefab": "Crate"})", true,
         "object 'Enemy/Arm/Gun': component 'Gun': field 'bulletPrefab': template 'Crate' has no Bullet on "
         "its root object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gunFields);
        // An empty fragment stands for a load that must succeed; otherwise the load must fail and
        // the log must contain the fragment.
        const bool fine = std::string(c.fragment).empty();
        EXPECT_EQ(loadEnemy(c.gunFields, c.withGun), fine) << logText();
        if (!fine) {
            EXPECT_TRUE(log.contains(c.fragment)) << logText();
        }
    }
}

} // namespace
