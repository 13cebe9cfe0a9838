#include "support/PhysicsFixture.h"

namespace {

using coretest::near;
using engine::SceneObject;
using physicstest::heard;
using physicstest::Listener;
using physicstest::PhysicsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ContactTest = PhysicsTest;

// Steps until something is heard (at most `limit` steps).
std::vector<std::string> untilHeard(const std::function<void()>& stepOnce, int limit = 200) {
    // Stops after the first step that produces entries and returns everything that step reported.
    // If the limit runs out the list is empty, so the caller's match fails and the test does not
    // hang.
    for (int i = 0; i < limit && heard().entries.empty(); ++i) {
        stepOnce();
    }
    return heard().take();
}

TEST_F(ContactTest, BeginStayAndEndReachBothObjectsInCreationOrderDisabledListenersToo) {
    SceneObject* g = ground();
    g->addComponent<Listener>();
    SceneObject* b = ball("Ball", {0.0f, 1.0f, 0.0f});
    b->addComponent<Listener>()->setEnabled(false);

    // The ground's collider was made first: its side hears first.
    EXPECT_THAT(untilHeard([&] { step(); }),
                ElementsAre("Ground.OnContactBegin(Ball)", "Ball.OnContactBegin(Ground)"));
    for (int i = 0; i < 3; ++i) {
        step();
        EXPECT_THAT(take(), ElementsAre("Ground.OnContactStay(Ball)", "Ball.OnContactStay(Ground)"));
    }
    // Moving the ball away does not report anything by itself. The next step finds the pair apart
    // and sends one end to each side, then nothing more.
    b->transform().setPosition({0.0f, 5.0f, 0.0f});
    step();
    EXPECT_THAT(take(), ElementsAre("Ground.OnContactEnd(Ball)", "Ball.OnContactEnd(Ground)"));
    step();
    EXPECT_THAT(take(), IsEmpty());
}

// Resizing a solid body's collider while it touches another rebuilds the body's shape under a live
// contact pair. Grown into the ground, the pair goes on (no end, no new begin) and the solver pushes the
// body out; shrunk away from it, the pair ends, and begins again when the body lands. Either way the body
// keeps its motion, comes to rest on its new size, and nothing reads the shape that went (the sanitizers
// watch that).
TEST_F(ContactTest, ResizingATouchingBodysColliderKeepsItsContactsTrue) {
    SceneObject* g = ground();
    g->addComponent<Listener>();
    SceneObject* b = ball("Ball", {0.0f, 0.5f, 0.0f});
    b->addComponent<Listener>();
    untilHeard([&] { step(); });
    step(20);
    take();
    auto* shape = b->getComponent<engine::SphereShape>();
    const std::vector<std::string> stays{"Ground.OnContactStay(Ball)", "Ball.OnContactStay(Ground)"};
    const std::vector<std::string> ends{"Ground.OnContactEnd(Ball)", "Ball.OnContactEnd(Ground)"};
    const std::vector<std::string> begins{"Ground.OnContactBegin(Ball)", "Ball.OnContactBegin(Ground)"};
    struct Resize {
        float radius;
        bool staysInContact;
    };
    for (const Resize r : {Resize{1.0f, true}, Resize{0.25f, false}, Resize{0.5f, true}}) {
        SCOPED_TRACE(r.radius);
        body(b).setVelocity({1.0f, 0.0f, 0.0f});
        shape->setRadius(r.radius);
        step();
        EXPECT_EQ(take(), r.staysInContact ? stays : ends);
        EXPECT_GT(body(b).velocity().x, 0.5f) << "the rebuild kept the body's motion";
        if (!r.staysInContact) {
            EXPECT_EQ(untilHeard([&] { step(); }), begins) << "lands on its new size";
        }
        body(b).setVelocity(glm::vec3(0.0f));
        step(60);
        take();
        EXPECT_NEAR(b->transform().position().y, r.radius, 0.03f) << "rests on its new size";
    }
}

TEST_F(ContactTest, AContactDescribesTheOtherSideWithNormalsTowardTheReceiver) {
    SceneObject* g = ground();
    g->addComponent<Listener>();
    SceneObject* b = ball("Ball", {0.0f, 0.6f, 0.0f});
    b->addComponent<Listener>();
    untilHeard([&] { step(); });
    // Drops what the first touch recorded, so that indexes 0 and 1 below are the two sides of one
    // later step: the ground first, as its collider is older, then the ball.
    heard().contacts.clear();
    heard().points.clear();
    step();
    ASSERT_EQ(heard().contacts.size(), 2u);
    const engine::Contact& onGround = heard().contacts[0];
    const engine::Contact& onBall = heard().contacts[1];
    EXPECT_EQ(onGround.thisCollider, g->getComponent<engine::Collider>());
    EXPECT_EQ(onGround.collider, b->getComponent<engine::Collider>());
    EXPECT_EQ(onGround.object, b);
    EXPECT_EQ(onGround.body, &body(b));
    EXPECT_EQ(onBall.object, g);
    EXPECT_EQ(onBall.body, nullptr);
    // Without this, an empty list would skip the loop below and the test would pass unchecked.
    ASSERT_FALSE(heard().points[1].empty());
    for (const engine::ContactPoint& p : heard().points[1]) {
        EXPECT_TRUE(near(p.normal, {0.0f, 1.0f, 0.0f}, 1e-3f)); // from the ground toward the ball
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);                    // on the ground's surface
        EXPECT_LE(p.separation, 0.01f);
    }
    for (const engine::ContactPoint& p : heard().points[0]) {
        EXPECT_TRUE(near(p.normal, {0.0f, -1.0f, 0.0f}, 1e-3f));
    }
    // The ball rests: the solver holds it up against gravity, mg·dt per step.
    EXPECT_NEAR(onBall.impulse.y, 9.81f * 0.02f, 0.05f);
    // The relative velocity is the receiver's minus the other side's. The ground stands still, so
    // the ball gets its own velocity and the ground gets the negative.
    EXPECT_TRUE(near(onBall.relativeVelocity, body(b).velocity()));
    EXPECT_TRUE(near(onGround.relativeVelocity, -body(b).velocity()));
}

TEST_F(ContactTest, AColliderOnAChildIsHeardOnItsObjectAndOnTheBodysObject) {
    ground();
    SceneObject* cart = object("Cart", {0.0f, 1.0f, 0.0f});
    cart->addComponent<engine::RigidBody>();
    cart->addComponent<Listener>();
    SceneObject* wheel = object("Wheel");
    wheel->transform().setParent(&cart->transform(), false);
    wheel->addComponent<engine::SphereShape>();
    wheel->addComponent<Listener>();
    // One touch is heard twice, first on the object with the collider and then on the one with the
    // body. Code that counts contacts on both must expect this.
    EXPECT_THAT(untilHeard([&] { step(); }),
                ElementsAre("Wheel.OnContactBegin(Ground)", "Cart.OnContactBegin(Ground)"));
}

TEST_F(ContactTest, DestroyingTheOtherObjectInOnContactBeginEndsThePairOnTheSideThatStays) {
    ground();
    SceneObject* b = ball("Ball", {0.0f, 1.0f, 0.0f});
    b->addComponent<Listener>();
    heard().react = [this](Listener& l, std::string_view callback, engine::Collider& other) {
        if (l.who() == "Ball" && callback == "OnContactBegin") {
            // The other object is destroyed while its contact is still being delivered. It is gone
            // by the time step() returns, and the end arrives within that same step.
            rt().destroy(&other.sceneObject());
        }
    };
    EXPECT_THAT(untilHeard([&] { step(); }),
                ElementsAre("Ball.OnContactBegin(Ground)", "Ball.OnContactEnd(Ground)"));
    EXPECT_EQ(rt().findObject("Ground"), nullptr);
    const float y = b->transform().position().y;
    step(10);
    // Ten steps of free fall cover about 0.2 m, so a drop of 0.1 shows that the ground's collider
    // is gone too.
    EXPECT_LT(b->transform().position().y, y - 0.1f); // nothing holds it up any more
    EXPECT_THAT(take(), IsEmpty());
}

// A listener that goes after the colliders it heard about (a scene's unload destroys in hierarchy
// order) must not touch those colliders again: they are freed already.
TEST_F(ContactTest, AListenerLeavingAfterTheCollidersItHeardIsSafe) {
    SceneObject* b = ball("Ball", {0.0f, 1.0f, 0.0f});
    SceneObject* g = ground();
    g->addComponent<Listener>();
    untilHeard([&] { step(); });
    // The order matters: the ball's collider goes first, then the listener on the ground that
    // heard about it.
    rt().destroy(b);
    rt().destroy(g);
    step();
    EXPECT_EQ(rt().findObject("Ball"), nullptr);
    EXPECT_EQ(rt().findObject("Ground"), nullptr);
}

TEST_F(ContactTest, TheLayerMatrixDecidesWhichLayersCollideAndALayerChangeIsSeenAtTheNextStep) {
    engine::LayerNames::setCollides(8, 9, false);
    SceneObject* g = ground();
    g->setLayer(9);
    SceneObject* b = ball("Ball", {0.0f, 1.0f, 0.0f});
    b->setLayer(8);
    // 30 steps are 0.6 s, in which a free fall from 1 m reaches about y = -0.8, well below the
    // surface.
    step(30);
    EXPECT_LT(b->transform().position().y, 0.0f); // fell through
    // Moved up again on a colliding layer, it lands.
    b->setLayer(0);
    b->transform().setPosition({0.0f, 1.0f, 0.0f});
    // Clears the speed gained in the fall, nearly 6 m/s, so that the ball drops from rest.
    body(b).setVelocity(glm::vec3(0.0f));
    step(60);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    // A change of the matrix itself is seen too.
    engine::LayerNames::setCollides(0, 9, false);
    step(30);
    EXPECT_LT(b->transform().position().y, 0.0f);
}

} // namespace
