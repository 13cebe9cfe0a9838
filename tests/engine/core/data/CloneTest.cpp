#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/data/StateHash.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "support/CoreFixture.h"

namespace {

using engine::SceneObject;
using engine::Transform;
using ::testing::ElementsAre;

// Where clone copies land: a component allocator whose address order the test chooses, so that the
// order of the originals in memory can differ from the order they were made in.
class SlotArena {
public:
    static constexpr size_t slotSize = 512;
    static constexpr size_t slotCount = 32;

    static SlotArena& instance() {
        static SlotArena arena;
        return arena;
    }

    // Highest free address first (later objects lie below earlier ones), or lowest first.
    bool descending = false;

    void* take(size_t size) {
        if (size <= slotSize) {
            for (size_t n = 0; n < slotCount; ++n) {
                const size_t i = descending ? slotCount - 1 - n : n;
                if (!used_[i]) {
                    used_[i] = true;
                    return slots_[i].bytes;
                }
            }
        }
        return ::operator new(size);
    }
    void give(void* p) {
        for (size_t i = 0; i < slotCount; ++i) {
            if (p == slots_[i].bytes) {
                used_[i] = false;
                return;
            }
        }
        ::operator delete(p);
    }

private:
    struct Slot {
        alignas(std::max_align_t) unsigned char bytes[slotSize];
    };
    std::array<Slot, slotCount> slots_{};
    std::array<bool, slotCount> used_{};
};

// The order setters ran in, by label, and a ticket counter shared by all stamps, like any state that
// setters draw from (a random generator, a registry).
struct WriteLog {
    std::vector<std::string> labels;
    int nextTicket = 0;
};

WriteLog& writes() {
    static WriteLog log;
    return log;
}

// Each setting write takes the next ticket, so the state after a clone depends on the order of writes.
class CloneStamp : public engine::Component {
    ENGINE_TYPE_INLINE(CloneStamp, engine::Component)

public:
    std::string label;
    CloneStamp* peer = nullptr;

    static void* operator new(size_t size) { return SlotArena::instance().take(size); }
    static void operator delete(void* p) { SlotArena::instance().give(p); }

    int ticket() const { return ticket_; }
    void setTicket(int) {
        ticket_ = ++writes().nextTicket;
        writes().labels.push_back(label);
    }

    static void describe(engine::TypeBuilder<CloneStamp>& t) {
        t.field("label", &CloneStamp::label)
            .field("peer", &CloneStamp::peer)
            .property("ticket", &CloneStamp::ticket, &CloneStamp::setTicket, engine::FieldFlag::Setting);
    }

private:
    int ticket_ = 0;
};
static_assert(sizeof(CloneStamp) <= SlotArena::slotSize);

class CloneTest : public coretest::RuntimeTest {
protected:
    CloneTest() {
        CloneStamp::staticType();
        writes() = {};
    }
    ~CloneTest() override { SlotArena::instance().descending = false; }

    // Root(A) with children B and C; B's peer is C.
    static SceneObject* tree(engine::Runtime& runtime) {
        SceneObject* root = runtime.createObject("Root");
        SceneObject* b = runtime.createObject("B");
        SceneObject* c = runtime.createObject("C");
        b->transform().setParent(&root->transform());
        c->transform().setParent(&root->transform());
        CloneStamp* a = stamp(*root, "A");
        CloneStamp* sb = stamp(*b, "B");
        CloneStamp* sc = stamp(*c, "C");
        a->peer = sc;
        sb->peer = sc;
        return root;
    }

    static CloneStamp* stamp(SceneObject& o, const char* label) {
        auto* s = o.addComponent<CloneStamp>();
        s->label = label;
        return s;
    }

    static std::vector<std::string> childNames(const Transform& t) {
        std::vector<std::string> out;
        for (const Transform* c : t.children()) {
            out.push_back(c->sceneObject().name());
        }
        return out;
    }
};

TEST_F(CloneTest, CloneIntoItsOwnSubtreeCopiesTheSubtreeAsItWas) {
    SceneObject* root = tree(rt());
    Transform& c = *root->transform().find("C");

    // Under the original itself, then under one of its descendants.
    SceneObject* first = rt().clone(*root, &root->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_THAT(childNames(root->transform()), ElementsAre("B", "C", "Root"));
    EXPECT_THAT(childNames(first->transform()), ElementsAre("B", "C"));

    SceneObject* second = rt().clone(*root, &c);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform().parent(), &c);
    // The original had the first copy below it by now: that one is copied too, once.
    EXPECT_THAT(childNames(second->transform()), ElementsAre("B", "C", "Root"));
    EXPECT_TRUE(second->transform().find("C")->children().empty());
    EXPECT_THAT(childNames(*second->transform().find("Root")), ElementsAre("B", "C"));

    // References inside the copied subtree point at the copies.
    for (SceneObject* copy : {first, second}) {
        auto* a = copy->getComponent<CloneStamp>();
        auto* b = copy->transform().find("B")->sceneObject().getComponent<CloneStamp>();
        auto* copiedC = copy->transform().find("C")->sceneObject().getComponent<CloneStamp>();
        EXPECT_EQ(a->peer, copiedC);
        EXPECT_EQ(b->peer, copiedC);
    }
}

TEST_F(CloneTest, SettersRunInCreationOrderAndTheStateHashIgnoresAddresses) {
    struct Run {
        uint64_t hash;
        std::vector<std::string> writeOrder;
    };
    // One runtime at a time: each run starts a fresh one.
    auto run = [this](bool descending) {
        writes() = {};
        SlotArena::instance().descending = descending;
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        SceneObject* root = tree(rt());
        rt().clone(*root);
        rt().clone(*root, &rt().createObject("Holder")->transform());
        rt().step(1.0 / 60);
        return Run{engine::StateHash::of(rt()), writes().labels};
    };
    const Run rising = run(false);
    // The second run's components lie in the opposite address order, and blocks kept alive in between
    // move its scene objects elsewhere too.
    std::vector<std::unique_ptr<char[]>> inBetween;
    for (int i = 0; i < 64; ++i) {
        inBetween.push_back(std::make_unique<char[]>(256));
    }
    const Run falling = run(true);

    EXPECT_THAT(rising.writeOrder, ElementsAre("A", "B", "C", "A", "B", "C"));
    EXPECT_EQ(falling.writeOrder, rising.writeOrder);
    EXPECT_EQ(falling.hash, rising.hash);
}

} // namespace
