/*
 * Searches a small object tree for components and objects, and checks the order of the results and
 * what is passed over because it is inactive or waiting for destruction. The fixture builds the
 * tree anew for each test; its probe components carry labels, so a result can be compared as a
 * list of strings. The tests then reorder, deactivate or destroy parts of the tree and search
 * again. The last one drops the tree and searches scenes loaded from JSON text instead.
 */
#include "engine/core/reflection/TypeBuilder.h"
#include "support/CoreFixture.h"

namespace {

using engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CoreFindProbe : public engine::Component {
    ENGINE_TYPE_INLINE(CoreFindProbe, engine::Component)

public:
    std::string label;
    static void describe(engine::TypeBuilder<CoreFindProbe>& t) { t.field("label", &CoreFindProbe::label); }
};

// Adds nothing to its base. A search for the base type returns it too, while a search for this
// type returns only p2.
class CoreFindSpecial : public CoreFindProbe {
    ENGINE_TYPE_INLINE(CoreFindSpecial, CoreFindProbe)
};

// Keeps the order of the search result, which is what the tests compare. The pointers are read
// without a null check.
template <class T> std::vector<std::string> labels(const std::vector<T*>& found) {
    std::vector<std::string> out;
    for (const T* p : found) {
        out.push_back(p->label);
    }
    return out;
}

// A null result becomes "none", so a failed search shows up as a wrong string rather than a crash.
std::string label(const CoreFindProbe* p) {
    return p ? p->label : "none";
}

// R1 [p1, p2 (special)]
//   R1a [p3]
//     R1a1 [p4]
//   R1b []
//     R1b1 [p5]
// R2 [p6]
class FindTest : public coretest::RuntimeTest {
protected:
    // Order of creation matters: it gives the order of roots and siblings that the tests expect.
    // p2 is added after make() has added p1, so it is the second component of R1.
    FindTest() {
        r1 = make("R1", nullptr, {"p1"});
        r1->addComponent<CoreFindSpecial>()->label = "p2";
        r1a = make("R1a", r1, {"p3"});
        r1a1 = make("R1a1", r1a, {"p4"});
        r1b = make("R1b", r1, {});
        r1b1 = make("R1b1", r1b, {"p5"});
        r2 = make("R2", nullptr, {"p6"});
    }

    // A null parent leaves the object a root. An empty list is fine and gives an object without
    // probes, such as R1b.
    SceneObject* make(const char* name, SceneObject* parent, std::vector<const char*> probes) {
        SceneObject* o = rt().createObject(name);
        if (parent) {
            o->transform().setParent(&parent->transform());
        }
        for (const char* p : probes) {
            o->addComponent<CoreFindProbe>()->label = p;
        }
        return o;
    }

    std::vector<std::string> all(bool includeInactive = false) {
        return labels(rt().findAll<CoreFindProbe>(includeInactive));
    }

    SceneObject *r1, *r1a, *r1a1, *r1b, *r1b1, *r2;
};

TEST_F(FindTest, RootsInOrderDepthFirstComponentsInOrder) {
    EXPECT_THAT(all(), ElementsAre("p1", "p2", "p3", "p4", "p5", "p6"));
    EXPECT_EQ(label(rt().find<CoreFindProbe>()), "p1");
    EXPECT_EQ(label(rt().find<CoreFindSpecial>()), "p2");
    EXPECT_THAT(labels(rt().findAll<CoreFindSpecial>()), ElementsAre("p2"));
    // The search by type info returns a less specific pointer, hence the cast before the label can
    // be read.
    EXPECT_EQ(label(static_cast<CoreFindProbe*>(rt().find(CoreFindSpecial::staticType()))), "p2");
    EXPECT_EQ(rt().findObject("R1b1"), r1b1);
    EXPECT_EQ(rt().findObject("Nobody"), nullptr);

    // Roots are searched in sibling order, not in order of creation: with R2 moved to the front,
    // p6 comes before p1.
    r2->transform().setAsFirstSibling();
    EXPECT_EQ(label(rt().find<CoreFindProbe>()), "p6");
}

TEST_F(FindTest, InactiveObjectsOnlyWhenAskedDisabledComponentsAlways) {
    // Hides p3 and also p4, whose object R1a1 is still active itself but lies below R1a.
    r1a->setActive(false);
    r1->getComponent<CoreFindProbe>()->setEnabled(false);
    EXPECT_THAT(all(), ElementsAre("p1", "p2", "p5", "p6"));
    EXPECT_THAT(all(true), ElementsAre("p1", "p2", "p3", "p4", "p5", "p6"));
    EXPECT_EQ(rt().findObject("R1a1"), nullptr);
    EXPECT_EQ(rt().findObject("R1a1", true), r1a1);

    r1->setActive(false);
    EXPECT_EQ(label(rt().find<CoreFindProbe>()), "p6");
    EXPECT_EQ(label(rt().find<CoreFindProbe>(true)), "p1");
}

TEST_F(FindTest, PendingDestructionIsSkipped) {
    // Both calls only mark their target, and the searches skip it before any frame has run.
    // Marking R1b hides p5 in the object below it; marking one component of R1 hides p1 but leaves
    // p2.
    rt().destroy(r1b);
    rt().destroy(r1->getComponent<CoreFindProbe>());
    EXPECT_THAT(all(true), ElementsAre("p2", "p3", "p4", "p6"));
    EXPECT_EQ(label(r1->getComponentInChildren<CoreFindProbe>()), "p2");
    EXPECT_EQ(rt().findObject("R1b1", true), nullptr);
    rt().destroy(r1);
    EXPECT_EQ(label(rt().find<CoreFindProbe>(true)), "p6");
    frame();
    EXPECT_THAT(all(true), ElementsAre("p6"));
}

TEST_F(FindTest, InChildrenAndInParents) {
    EXPECT_EQ(label(r1->getComponentInChildren<CoreFindProbe>()), "p1");
    EXPECT_EQ(label(r1b->getComponentInChildren<CoreFindProbe>()), "p5");
    EXPECT_THAT(labels(r1->getComponentsInChildren<CoreFindProbe>()),
                ElementsAre("p1", "p2", "p3", "p4", "p5"));
    EXPECT_THAT(labels(r1->getComponents<CoreFindProbe>()), ElementsAre("p1", "p2"));
    EXPECT_EQ(label(r1->getComponent<CoreFindSpecial>()), "p2");
    EXPECT_EQ(label(r1a1->getComponentInParent<CoreFindProbe>()), "p4");
    // R1b has no probe of its own, so the search climbs to R1 and takes its first one. From R1a1
    // above, the search stops at the object it started on.
    EXPECT_EQ(label(r1b->getComponentInParent<CoreFindProbe>()), "p1");
    EXPECT_EQ(r2->getComponentInParent<CoreFindSpecial>(), nullptr);

    r1a->setActive(false);
    EXPECT_THAT(labels(r1->getComponentsInChildren<CoreFindProbe>()), ElementsAre("p1", "p2", "p5"));
    EXPECT_THAT(labels(r1->getComponentsInChildren<CoreFindProbe>(true)),
                ElementsAre("p1", "p2", "p3", "p4", "p5"));
    // The starting object gets no exception: R1a is inactive, so without the flag neither p3 nor
    // anything below it is found.
    EXPECT_EQ(r1a->getComponentInChildren<CoreFindProbe>(), nullptr);
    EXPECT_EQ(label(r1a->getComponentInChildren<CoreFindProbe>(true)), "p3");
    EXPECT_THAT(labels(r1a->getComponentsInChildren<CoreFindProbe>()), IsEmpty());
    // Inactive objects on the way up are passed over.
    EXPECT_EQ(label(r1a1->getComponentInParent<CoreFindProbe>()), "p1");
    EXPECT_EQ(label(r1a1->getComponentInParent<CoreFindProbe>(true)), "p4");
}

TEST_F(FindTest, LoadedScenesInLoadOrderThenTheKeptAliveScene) {
    CoreFindProbe::staticType();
    // Gives the text of a scene with one object, whose name and probe label are both the given
    // name.
    auto scene = [](const char* name) {
        return std::string(R"({"objects": [{"name": ")") + name +
               R"(", "components": [{"type": "CoreFindProbe", "fields": {"label": ")" + name + R"("}}]}]})";
    };
    scenes({{"scenes/A.json", scene("a")}, {"scenes/B.json", scene("b")}});
    // The objects made so far are in an "Untitled" scene loaded before both.
    rt().destroyImmediate(r1);
    rt().destroyImmediate(r2);
    // The number is an index into the list given above, so B is loaded first and "b" comes before
    // "a".
    ASSERT_NE(rt().loadScene(1), nullptr);
    ASSERT_NE(rt().loadScene(0), nullptr);
    EXPECT_THAT(all(), ElementsAre("b", "a"));
    // Moves "b" out of its loaded scene into the kept-alive one, which is searched last, so the
    // order turns round.
    rt().keepAlive(rt().findObject("b"));
    EXPECT_THAT(all(), ElementsAre("a", "b"));
}

} // namespace
