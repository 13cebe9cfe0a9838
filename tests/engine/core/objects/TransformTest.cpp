/*
 * Checks Transform: local and world poses, cached world values, change versions, conversion
 * between spaces, parenting and sibling order. The fixture builds a two-level hierarchy whose
 * parent is moved, turned and scaled, so a step left out of the composition shows up in the
 * numbers. Many tests read a value, change an ancestor and read again, because a read can leave a
 * cached result that the change has to invalidate. State carries on from one check to the next, so
 * the order of the statements within a test matters.
 */
#include "engine/core/objects/Transform.h"

#include <functional>

#include <glm/geometric.hpp>

#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/Scene.h"
#include "support/CoreFixture.h"

namespace {

using coretest::near;
using coretest::sameRotation;
using engine::Rotation;
using engine::SceneObject;
using engine::Transform;

class TransformTest : public coretest::RuntimeTest {
protected:
    // Parent at (1, 2, 3), turned 90 degrees right (+Z to +X), scaled by 2; child one unit along its +X.
    TransformTest()
        : parent(rt().createObject("Parent")->transform()), child(rt().createObject("Child")->transform()) {
        parent.setLocalPosition({1, 2, 3});
        parent.setLocalRotation(Rotation::fromEuler({0, 90, 0}));
        parent.setLocalScale({2, 2, 2});
        // Passing false keeps the child's local values. By default the world pose would be kept
        // instead, leaving the child with a local scale of 0.5 and a counter-rotation that the
        // expected numbers do not allow for.
        child.setParent(&parent, false);
        child.setLocalPosition({1, 0, 0});
    }

    // Both are references into objects that the runtime holds, so they are valid only while those
    // objects exist. Members are initialized in declaration order, which makes Parent the first
    // root created.
    Transform& parent;
    Transform& child;
};

TEST_F(TransformTest, WorldPoseComposesThroughTheHierarchy) {
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and added to (1, 2, 3),
    // which gives (1, 2, 1).
    EXPECT_TRUE(near(child.position(), {1, 2, 1}));
    EXPECT_TRUE(near(child.lossyScale(), {2, 2, 2}));
    child.setLocalRotation(Rotation::fromEuler({0, 90, 0}));
    EXPECT_TRUE(sameRotation(child.rotation(), Rotation::fromEuler({0, 180, 0})));
    EXPECT_TRUE(near(child.forward(), {0, 0, -1}));
    EXPECT_TRUE(near(child.right(), {-1, 0, 0}));
    EXPECT_TRUE(near(child.up(), {0, 1, 0}));
    EXPECT_TRUE(near(child.eulerAngles(), {0, 180, 0}, 1e-3f));

    // World setters write the local values that give the world value.
    child.setPosition({1, 2, -1});
    // The world offset from the parent is (0, 0, -4). Undoing the 90 degree turn gives (4, 0, 0),
    // and undoing the scale of 2 gives (2, 0, 0).
    EXPECT_TRUE(near(child.localPosition(), {2, 0, 0}));
    EXPECT_TRUE(near(child.position(), {1, 2, -1}));
    child.setRotation(glm::quat(1, 0, 0, 0));
    // To face along the world axes under a parent turned by 90, the child needs a local yaw of
    // -90, read back as 270.
    EXPECT_TRUE(near(child.localEulerAngles(), {0, 270, 0}, 1e-3f));
    child.setEulerAngles({0, 45, 0});
    EXPECT_TRUE(sameRotation(child.rotation(), Rotation::fromEuler({0, 45, 0})));
    child.setPositionAndRotation({0, 0, 0}, Rotation::fromEuler({90, 0, 0}));
    EXPECT_TRUE(near(child.position(), {0, 0, 0}));
    EXPECT_TRUE(near(child.forward(), {0, -1, 0}));
    // translate() moves along world axes and ignores the parent's scale: along the child's own
    // pitched axes the result would be (1, -1, 1).
    child.translate({1, 1, 1});
    EXPECT_TRUE(near(child.position(), {1, 1, 1}));
}

TEST_F(TransformTest, CachedWorldValuesFollowAncestors) {
    Transform& grand = rt().createObject("Grand")->transform();
    grand.setParent(&child, false);
    grand.setLocalPosition({0, 1, 0});
    // Reading both positions here fills the caches, so the parent changes that follow must make
    // them stale.
    EXPECT_TRUE(near(grand.position(), {1, 4, 1}));
    EXPECT_TRUE(near(child.position(), {1, 2, 1}));

    parent.setLocalPosition({0, 0, 0});
    EXPECT_TRUE(near(grand.position(), {0, 2, -2}));
    // Only the middle one read, then the root changed again: the grandchild still follows.
    parent.setLocalScale({1, 1, 1});
    // This read refreshes the child but leaves the grandchild stale from the scale change. The
    // rotation change below must still reach it through the freshly updated child.
    EXPECT_TRUE(near(child.position(), {0, 0, -1}));
    parent.setLocalRotation(glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(near(grand.position(), {1, 1, 0}));
    const glm::vec4 p = grand.localToWorld() * glm::vec4(0, 0, 0, 1);
    EXPECT_TRUE(near(glm::vec3(p), grand.position()));
    // The grandchild sits at (1, 1, 0) in the world, so that point must map to its own origin.
    EXPECT_TRUE(near(glm::vec3(grand.worldToLocal() * glm::vec4(1, 1, 0, 1)), {0, 0, 0}));
}

TEST_F(TransformTest, CachedWorldRotationAndScaleFollowEveryChange) {
    Transform& grand = rt().createObject("Grand")->transform();
    grand.setParent(&child, false);
    grand.setLocalScale({1, 3, 1});
    EXPECT_TRUE(sameRotation(grand.rotation(), Rotation::fromEuler({0, 90, 0})));
    EXPECT_TRUE(near(grand.lossyScale(), {2, 6, 2}));

    // Each change below comes with both values already cached on every level.
    parent.setLocalRotation(Rotation::fromEuler({0, 0, 90}));
    EXPECT_TRUE(sameRotation(grand.rotation(), Rotation::fromEuler({0, 0, 90})));
    parent.setLocalScale({1, 1, 1});
    EXPECT_TRUE(near(grand.lossyScale(), {1, 3, 1}));
    // Two levels up changed twice, the middle never read in between.
    child.setLocalRotation(Rotation::fromEuler({0, 90, 0}));
    // The parent now differs in scale and, one line later, in rotation, while the child's own
    // rotation change is still unread. The grandchild must pick up three pending changes from two
    // levels in one read.
    parent.setLocalScale({0.5f, 2, 1});
    parent.setLocalRotation(glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(sameRotation(grand.rotation(), Rotation::fromEuler({0, 90, 0})));
    // The scales multiply component by component: 0.5, 2 * 3 and 1. The child's yaw between the
    // levels does not swap X and Z in this value.
    EXPECT_TRUE(near(grand.lossyScale(), {0.5f, 6, 1}));
    EXPECT_TRUE(sameRotation(child.rotation(), Rotation::fromEuler({0, 90, 0})));
    // A new parent without keeping the pose: the world values now come from it.
    Transform& other = rt().createObject("Other")->transform();
    other.setLocalRotation(Rotation::fromEuler({90, 0, 0}));
    other.setLocalScale({4, 4, 4});
    // The grandchild's own parent link is unchanged, yet its cached values must be dropped because
    // its parent moved under another transform. Its scale becomes 4 * (1, 3, 1).
    child.setParent(&other, false);
    EXPECT_TRUE(
        sameRotation(grand.rotation(), Rotation::fromEuler({90, 0, 0}) * Rotation::fromEuler({0, 90, 0})));
    EXPECT_TRUE(near(grand.lossyScale(), {4, 12, 4}));
    // The world matrix agrees with the cached parts.
    const glm::mat4 m = grand.localToWorld();
    // A w of 0 leaves the translation out, so the result is the grandchild's Z axis with its world
    // scale.
    EXPECT_TRUE(near(glm::vec3(m * glm::vec4(0, 0, 1, 0)), grand.forward() * grand.lossyScale().z));
}

TEST_F(TransformTest, ChangeVersionCountsEveryChangeOfTheWorldPoseUpTheChain) {
    Transform& grand = rt().createObject("Grand")->transform();
    grand.setParent(&child);
    Transform& other = rt().createObject("Other")->transform();
    // The order here must match the columns of Step::moves, because the check loop uses one index
    // for both.
    Transform* const all[] = {&parent, &child, &grand, &other};
    struct Step {
        const char* what;
        std::function<void()> change;
        int moves[4]; // parent, child, grand, other: how far each version moves
    };
    // The steps run in sequence, each on the hierarchy left by the one before, so reordering them
    // changes the expected counts. After the grandchild moves under Other, for example, changes to
    // the child no longer count for it.
    const Step steps[] = {
        {"parent position",
         [&] {
             parent.setLocalPosition({0, 1, 0});
         },
         {1, 1, 1, 0}},
        {"parent position again, nothing read",
         [&] {
             // Nothing has read the pose since the last change, so the cached values are already
             // stale; the version must move all the same.
             parent.setPosition({0, 2, 0});
         },
         {1, 1, 1, 0}},
        {"the same value once more",
         [&] {
             // Setters do not compare with the old value: writing an equal position still counts
             // as one change.
             parent.setPosition({0, 2, 0});
         },
         {1, 1, 1, 0}},
        {"child world rotation",
         [&] {
             child.setRotation(Rotation::fromEuler({0, 45, 0}));
         },
         {0, 1, 1, 0}},
        {"child Euler angles",
         [&] {
             child.setLocalEulerAngles({10, 0, 0});
         },
         {0, 1, 1, 0}},
        {"grand scale",
         [&] {
             grand.setLocalScale({2, 2, 2});
         },
         {0, 0, 1, 0}},
        {"grand pose in one call",
         [&] {
             // Position and rotation are set together and count as one change, not two.
             grand.setPositionAndRotation({1, 1, 1}, glm::quat(1, 0, 0, 0));
         },
         {0, 0, 1, 0}},
        {"child translate, rotate, look at",
         [&] {
             // Three separate calls give three moves, and the grandchild counts each of them too.
             // The target of lookAt() must differ from the child's position, since looking at its
             // own position changes nothing.
             child.translate({1, 0, 0});
             child.rotate({0, 10, 0});
             child.lookAt({5, 5, 5});
         },
         {0, 3, 3, 0}},
        {"reads only",
         [&] {
             for (Transform* t : all) {
                 (void)t->position();
                 (void)t->rotation();
                 (void)t->lossyScale();
                 (void)t->localToWorld();
             }
         },
         {0, 0, 0, 0}},
        // The grandchild's version is far ahead of its new parent's: it still only moves forward.
        {"grand to another parent, pose kept", [&] { grand.setParent(&other); }, {0, 0, 1, 0}},
        {"the new parent moves",
         [&] {
             other.setLocalPosition({3, 0, 0});
         },
         {0, 0, 1, 1}},
        {"child to the root, pose not kept", [&] { child.setParent(nullptr, false); }, {0, 1, 0, 0}},
        {"refused: a parent under its own child", [&] { other.setParent(&grand); }, {0, 0, 0, 0}},
        {"the same parent again", [&] { grand.setParent(&other); }, {0, 0, 0, 0}},
        {"the old parent moves",
         [&] {
             // The child has become a root and the grandchild sits under Other, so the former
             // ancestor moves only its own version.
             parent.setLocalScale({3, 3, 3});
         },
         {1, 0, 0, 0}},
    };
    std::vector<uint64_t> before;
    for (const Transform* t : all) {
        before.push_back(t->changeVersion());
        // Versions start above 0, so code that remembers the last version it saw can start from 0
        // and still notice the first one.
        EXPECT_NE(before.back(), 0u) << "0 is left for never synced";
    }
    for (const Step& step : steps) {
        step.change();
        for (size_t i = 0; i < 4; ++i) {
            const uint64_t now = all[i]->changeVersion();
            // The subtraction is unsigned, so a version that went backwards would give a huge
            // difference and fail instead of passing unnoticed.
            EXPECT_EQ(now - before[i], static_cast<uint64_t>(step.moves[i]))
                << step.what << ": " << all[i]->sceneObject().name();
            // Moves the baseline forward so that the next step is measured on its own.
            before[i] = now;
        }
    }
}

TEST_F(TransformTest, PointsDirectionsAndVectorsConvert) {
    // Points: position, rotation and scale; directions: rotation only; vectors: rotation and scale.
    EXPECT_TRUE(near(parent.transformPoint({0, 0, 1}), {3, 2, 3}));
    // Yaw 90 turns +Z to +X. A direction stops there, a vector is also scaled to (2, 0, 0), and a
    // point further gains the parent's position, giving (3, 2, 3).
    EXPECT_TRUE(near(parent.transformDirection({0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(near(parent.transformVector({0, 0, 1}), {2, 0, 0}));
    EXPECT_TRUE(near(parent.inverseTransformPoint({3, 2, 3}), {0, 0, 1}));
    EXPECT_TRUE(near(parent.inverseTransformDirection({1, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(near(parent.inverseTransformVector({2, 0, 0}), {0, 0, 1}));

    // With unequal scales on both levels and a child turned about three axes, scaling and rotating
    // no longer commute. The inverses must therefore undo the steps in the opposite order to get
    // back to p.
    parent.setLocalScale({2, 1, 0.5f});
    child.setLocalRotation(Rotation::fromEuler({30, 60, 10}));
    child.setLocalScale({1, 3, 1});
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(1, -2, 3), glm::vec3(-4, 0.5f, 2)}) {
        EXPECT_TRUE(near(child.inverseTransformPoint(child.transformPoint(p)), p));
        EXPECT_TRUE(near(child.inverseTransformVector(child.transformVector(p)), p));
        EXPECT_TRUE(near(child.inverseTransformDirection(child.transformDirection(p)), p));
        EXPECT_TRUE(near(child.transformPoint(p), glm::vec3(child.localToWorld() * glm::vec4(p, 1))));
        // Directions ignore scale, so their length is kept even under this uneven one.
        EXPECT_NEAR(glm::length(child.transformDirection(p)), glm::length(p), 1e-4f);
    }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAsked) {
    Transform& other = rt().createObject("Other")->transform();
    other.setLocalPosition({5, 0, 0});
    other.setLocalRotation(Rotation::fromEuler({0, 45, 0}));
    const glm::quat worldRotation = other.rotation();

    other.setParent(&parent);
    EXPECT_EQ(other.parent(), &parent);
    EXPECT_TRUE(near(other.position(), {5, 0, 0}));
    EXPECT_TRUE(sameRotation(other.rotation(), worldRotation));
    EXPECT_TRUE(near(other.lossyScale(), {1, 1, 1}));
    // The parent scales by 2, so a world scale of 1 needs a local scale of 0.5. Detaching below
    // turns it back into 1.
    EXPECT_TRUE(near(other.localScale(), {0.5f, 0.5f, 0.5f}));

    other.setParent(nullptr);
    EXPECT_EQ(other.parent(), nullptr);
    EXPECT_TRUE(near(other.position(), {5, 0, 0}));
    EXPECT_TRUE(near(other.localScale(), {1, 1, 1}));
    // A detached transform joins the end of the scene's root list; it does not return to its
    // former place.
    EXPECT_EQ(other.sceneObject().scene()->roots().back(), &other.sceneObject());

    // Without worldPositionStays the local values stay and the world pose moves with the new parent.
    other.setParent(&parent, false);
    EXPECT_TRUE(near(other.localPosition(), {5, 0, 0}));
    // The unchanged local (5, 0, 0) now means (1, 2, -7) in the world: scaled to 10, turned onto
    // -Z and added to (1, 2, 3).
    EXPECT_TRUE(near(other.position(), parent.transformPoint({5, 0, 0})));
    EXPECT_TRUE(sameRotation(other.rotation(), parent.rotation() * worldRotation));
}

TEST_F(TransformTest, HierarchyQueriesAndRefusedCycles) {
    Transform& grand = rt().createObject("Grand")->transform();
    grand.setParent(&child);
    EXPECT_EQ(parent.childCount(), 1u);
    EXPECT_EQ(parent.child(0), &child);
    EXPECT_EQ(grand.root(), &parent);
    EXPECT_TRUE(grand.isChildOf(parent));
    // A transform counts as a child of itself here, so callers that need a strict descendant must
    // exclude that case.
    EXPECT_TRUE(grand.isChildOf(grand));
    EXPECT_FALSE(parent.isChildOf(grand));
    EXPECT_EQ(parent.find("Child/Grand"), &grand);
    EXPECT_EQ(parent.find(""), &parent);
    // find() follows a path of names from the direct children and does not search deeper: Grand is
    // reached only through "Child/Grand", and an empty path returns the transform itself.
    EXPECT_EQ(parent.find("Grand"), nullptr);
    EXPECT_EQ(parent.find("Child/Nobody"), nullptr);

    // Accepting this would close the loop Parent, Child, Grand, Parent, and a walk up to the root
    // would never end. Self-parenting is the shortest such loop. Both are refused with a log
    // message and leave the links as they were.
    parent.setParent(&grand);
    parent.setParent(&parent);
    EXPECT_TRUE(log.contains("cannot make 'Parent' a child of its own descendant"));
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(grand.parent(), &child);
    EXPECT_EQ(child.parent(), &parent);
}

TEST_F(TransformTest, SiblingIndexOrdersChildrenAndRoots) {
    SceneObject* a = rt().createObject("A");
    SceneObject* b = rt().createObject("B");
    // Held by reference, so each call of rootNames() reads the current order and not a copy taken
    // here.
    const auto& roots = rt().activeScene()->roots();
    auto rootNames = [&roots] {
        std::vector<std::string> out;
        for (const SceneObject* o : roots) {
            out.push_back(o->name());
        }
        return out;
    };
    auto childNames = [this] {
        std::vector<std::string> out;
        for (const Transform* t : parent.children()) {
            out.push_back(t->sceneObject().name());
        }
        return out;
    };
    using ::testing::ElementsAre;
    // "Child" was made a child, so the roots are Parent, A, B.
    EXPECT_THAT(rootNames(), ElementsAre("Parent", "A", "B"));
    EXPECT_EQ(b->transform().siblingIndex(), 2);
    b->transform().setAsFirstSibling();
    EXPECT_THAT(rootNames(), ElementsAre("B", "Parent", "A"));
    // An index past the end is clamped: with three roots, 5 puts Parent last.
    parent.setSiblingIndex(5);
    EXPECT_THAT(rootNames(), ElementsAre("B", "A", "Parent"));
    EXPECT_EQ(a->transform().siblingIndex(), 1);

    a->transform().setParent(&parent);
    b->transform().setParent(&parent);
    EXPECT_THAT(childNames(), ElementsAre("Child", "A", "B"));
    // B moves to the front, giving B, Child, A; sending Child to the end then gives B, A, Child.
    b->transform().setSiblingIndex(0);
    child.setAsLastSibling();
    EXPECT_THAT(childNames(), ElementsAre("B", "A", "Child"));
    EXPECT_EQ(child.siblingIndex(), 2);
    // A and B have left the root list, so Parent is now the only root and its index drops to 0.
    EXPECT_EQ(parent.siblingIndex(), 0);
}

TEST_F(TransformTest, LookAtAndRotate) {
    Transform& t = rt().createObject("Looker")->transform();
    t.setPosition({1, 0, 1});
    t.lookAt({4, 0, 1});
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(t.up(), {0, 1, 0}));
    // The second argument is the up hint: with +X as up, the transform still faces +Z but is
    // rolled onto its side.
    t.lookAt({1, 0, 9}, {1, 0, 0});
    EXPECT_TRUE(near(t.forward(), {0, 0, 1}));
    EXPECT_TRUE(near(t.up(), {1, 0, 0}));
    t.lookAt({1, 0, 1}); // its own position: no direction, no change
    EXPECT_TRUE(near(t.forward(), {0, 0, 1}));

    // rotate() turns about the local axes.
    t.setLocalRotation(Rotation::fromEuler({90, 0, 0}));
    t.rotate({0, 90, 0});
    EXPECT_TRUE(
        sameRotation(t.localRotation(), Rotation::fromEuler({90, 0, 0}) * Rotation::fromEuler({0, 90, 0})));
    // About the local axes, the yaw takes +Z to +X first and the pitch leaves +X alone. Yawing
    // about the world Y axis would leave forward at (0, -1, 0).
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    t.setLocalEulerAngles({10, 20, 30});
    EXPECT_TRUE(near(t.localEulerAngles(), {10, 20, 30}, 1e-3f));
}

} // namespace
