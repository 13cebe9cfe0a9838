/*
 * Checks that stepping tweens which are already running makes no heap allocation. Many looping
 * tweens of several kinds are started and stepped twice, so that work done on their first steps
 * falls outside the count, and then the tween phase alone is run between start() and stop() of the
 * allocation counter.
 */
#include <vector>

#include "../bench/AllocationCounter.h"
#include "engine/core/data/Assets.h"
#include "engine/core/objects/Material.h"
#include "support/TweenFixture.h"

TEST_F(TweenTest, SteadyFramesOfRunningTweensDoNotAllocate) {
    auto* m = rt.assets().add<engine::Material>("m");
    m->setColor("_Color", {1.0f, 1.0f, 1.0f, 1.0f});
    float sink = 0.0f;
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 200; ++i) {
        engine::Transform& t = rt.createObject("o")->transform();
        tw.moveTo(t, {1.0f, 2.0f, 3.0f}, 1.0f).setLoops(-1, engine::LoopType::Yoyo);
        tw.shakeRotation(t, {5.0f, 5.0f, 5.0f}, 2.0f).setLoops(-1);
        tw.jumpLocalTo(t, {0.0f, 0.0f, 4.0f}, 1.0f, 2, 0.7f, true).setLoops(-1);
        objects.push_back(&t.sceneObject());
    }
    tw.fadeTo(*m, 0.0f, 1.0f).setLoops(-1, engine::LoopType::Yoyo);
    // Captures too big for std::function's inline buffer: a copy per step would allocate.
    const glm::vec3 offset(1.0f, 2.0f, 3.0f);
    tw.value(0.0f, 1.0f, 1.0f,
             [&sink, offset, &objects](float v) { sink = v + offset.x + objects[0]->layer(); })
        .onUpdate([&sink, offset, m] { sink += offset.y + m->color().a; })
        .setLoops(-1);
    // Ends during the counted frames: finishing a tween must not allocate either.
    tw.delayedCall(0.35f, [&sink] { sink = 0.0f; });
    steps(2);

    engine::Tweens& tweens = tw;
    alloc_counter::start();
    for (int i = 0; i < 30; ++i) {
        tweens.onPhase(engine::FramePhase::Tweens);
    }
    EXPECT_EQ(alloc_counter::stop(), 0);
    // Three endless tweens on each of 200 objects make 600, and the material fade and the value
    // tween make 602. The delayed call has ended and is no longer counted.
    EXPECT_EQ(tw.activeCount(), 602u);
}
