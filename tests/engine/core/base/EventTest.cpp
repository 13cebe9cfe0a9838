/*
 * Pins down how engine::Event behaves: the order of calls, what identifies a handler, what happens
 * when handlers, owners, connections or the event itself go away during a raise, and how
 * exceptions are contained. Handlers append text to the shared listenerCalls, and the fixture's
 * raise returns that list and empties it, so each expectation sees a single raise. Subscriptions
 * come in three forms: an owner with a member function, an owner with an int tag and a callable,
 * and connect, whose handler is tied to the Connection it returns.
 */
#include "engine/core/base/Event.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared by all tests of the program run, so EventTest's constructor clears it; being global, it
// can be reached by Listener components without a pointer to the fixture.
std::vector<std::string> listenerCalls;

class Listener : public engine::Component {
    ENGINE_TYPE_INLINE(Listener, engine::Component)

public:
    void onValue(int v) { listenerCalls.push_back(sceneObject().name() + ":" + std::to_string(v)); }
    void onOther(int v) { listenerCalls.push_back(sceneObject().name() + " other:" + std::to_string(v)); }
    void throws(int) { throw std::runtime_error("listener broke"); }
    void destroysVictim(int) {
        if (victim) {
            // std::exchange clears victim before the object is destroyed, so no dangling pointer
            // stays behind and a later call does nothing.
            runtime().destroyImmediate(&std::exchange(victim, nullptr)->sceneObject());
        }
    }
    // Virtual because common ABIs store a pointer to a virtual member as a small vtable offset
    // instead of a code address, which is the form that could be confused with an int tag.
    virtual void onVirtual(int v) { listenerCalls.push_back("virtual:" + std::to_string(v)); }

    Listener* victim = nullptr;
};

// Owns an event, as a model or a provider does, so a handler can destroy the event with its owner.
class Announcer : public engine::Component {
    ENGINE_TYPE_INLINE(Announcer, engine::Component)

public:
    engine::Event<int> said{"Announcer said"};
};

class EventTest : public ::testing::Test {
protected:
    EventTest() { listenerCalls.clear(); }
    std::vector<std::string> raise(int v) {
        event.raise(v);
        return std::exchange(listenerCalls, {});
    }
    Listener* listener(const std::string& name) { return rt.createObject(name)->addComponent<Listener>(); }

    // Members are built in this order and destroyed in reverse: listener() uses rt, so x, y and z
    // must be declared after it, and log stays in place until rt and event are gone.
    engine::LogCapture log;
    engine::Runtime rt;
    engine::Event<int> event;
    Listener* x = listener("x");
    Listener* y = listener("y");
    Listener* z = listener("z");
};

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
    event.subscribe(y, &Listener::onValue);
    engine::Connection plain =
        event.connect([](int v) { listenerCalls.push_back("plain:" + std::to_string(v)); });
    event.subscribe(x, &Listener::onValue);
    event.subscribe(x, 7, [](int v) { listenerCalls.push_back("tagged:" + std::to_string(v)); });
    EXPECT_THAT(raise(3), ElementsAre("y:3", "plain:3", "x:3", "tagged:3"));
    EXPECT_EQ(event.count(), 4u);
    // This drops the connected handler as well, although its Connection plain is still in scope.
    event.clear();
    EXPECT_THAT(raise(4), IsEmpty());
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectAtTheNextRaise) {
    bool first = true;
    event.subscribe(x, 0, [&](int) {
        listenerCalls.push_back("changer");
        // Only the first raise changes the list; without the flag each raise would subscribe z
        // once more.
        if (first) {
            first = false;
            event.unsubscribe(y, &Listener::onValue);
            event.subscribe(z, &Listener::onValue);
        }
    });
    event.subscribe(y, &Listener::onValue);
    EXPECT_THAT(raise(1), ElementsAre("changer", "y:1")) << "y was subscribed when the raise began";
    EXPECT_THAT(raise(2), ElementsAre("changer", "z:2"));

    // Removing every handler from inside one still finishes the raise.
    event.subscribe(x, 1, [&](int) { event.unsubscribeAll(x); });
    // Subscribed after the handler that removes all of x's, so x:3 below shows that a handler
    // unsubscribed during a raise still gets that raise. At the next one the changer, also owned
    // by x, is gone too.
    event.subscribe(x, &Listener::onValue);
    EXPECT_THAT(raise(3), ElementsAre("changer", "z:3", "x:3"));
    EXPECT_THAT(raise(4), ElementsAre("z:4"));
}

// Owner and member function must both match: removing x's onValue leaves x's onOther and y's
// onValue in place.
TEST_F(EventTest, AHandlerIsItsOwnerAndMemberFunction) {
    event.subscribe(x, &Listener::onValue);
    event.subscribe(x, &Listener::onOther);
    event.subscribe(y, &Listener::onValue);
    EXPECT_TRUE(event.isSubscribed(x, &Listener::onOther));
    EXPECT_FALSE(event.isSubscribed(z, &Listener::onValue));
    event.unsubscribe(x, &Listener::onValue);
    event.unsubscribe(z, &Listener::onValue); // never subscribed: nothing happens
    EXPECT_THAT(raise(1), ElementsAre("x other:1", "y:1"));
    EXPECT_FALSE(event.isSubscribed(x, &Listener::onValue));
}

TEST_F(EventTest, UniqueSubscriptionIsRefusedOnceSubscribed) {
    EXPECT_TRUE(event.subscribe(x, &Listener::onValue, true));
    EXPECT_FALSE(event.subscribe(x, &Listener::onValue, true));
    EXPECT_TRUE(event.subscribe(x, &Listener::onOther, true)) << "another member of the same owner";
    EXPECT_TRUE(event.subscribe(y, &Listener::onValue, true)) << "the same member of another owner";
    EXPECT_TRUE(event.subscribe(
        x, 5, [](int) {}, true));
    // For tagged handlers the owner and the tag decide. This is a different lambda, yet tag 5 of x
    // is taken, so it is refused.
    EXPECT_FALSE(event.subscribe(
        x, 5, [](int) {}, true));
    EXPECT_TRUE(event.subscribe(
        x, 6, [](int) {}, true));
    EXPECT_EQ(event.count(), 5u);
}

TEST_F(EventTest, WithoutUniqueASecondSubscriptionIsCalledTwiceAndUnsubscribeRemovesTheLatest) {
    event.subscribe(x, &Listener::onValue);
    event.subscribe(y, &Listener::onValue);
    EXPECT_TRUE(event.subscribe(x, &Listener::onValue));
    EXPECT_THAT(raise(1), ElementsAre("x:1", "y:1", "x:1"));
    // Taking away the later of x's two entries leaves x before y; taking the earlier one would
    // give y:2, x:2 instead.
    event.unsubscribe(x, &Listener::onValue);
    EXPECT_THAT(raise(2), ElementsAre("x:2", "y:2"));

    event.subscribe(z, 1, [](int v) { listenerCalls.push_back("z1:" + std::to_string(v)); });
    event.subscribe(z, 2, [](int v) { listenerCalls.push_back("z2:" + std::to_string(v)); });
    event.unsubscribe(z, 1);
    EXPECT_THAT(raise(3), ElementsAre("x:3", "y:3", "z2:3"));
    event.unsubscribeAll(x);
    EXPECT_THAT(raise(4), ElementsAre("y:4", "z2:4"));
}

TEST_F(EventTest, TaggedHandlersAreNeverTakenForMemberHandlers) {
    ASSERT_TRUE(event.subscribe(x, &Listener::onVirtual, true));
    // The tags cover the small values a virtual member pointer may be stored as. A clash would
    // make the unique subscription fail, or make unsubscribe remove onVirtual instead of the
    // tagged handler.
    for (int tag = 0; tag < 256; ++tag) {
        EXPECT_TRUE(event.subscribe(
            x, tag, [](int) {}, true))
            << tag;
        event.unsubscribe(x, tag);
    }
    EXPECT_THAT(raise(1), ElementsAre("virtual:1"));
}

TEST_F(EventTest, HandlersOfDestroyedOwnersAreSkippedAndDropped) {
    event.subscribe(x, &Listener::onValue);
    event.subscribe(x, 1, [](int v) { listenerCalls.push_back("tagged:" + std::to_string(v)); });
    event.subscribe(y, &Listener::onValue);
    rt.destroyImmediate(&x->sceneObject()); // never unsubscribed, as after a level unloads
    // Both of x's handlers are already left out of the count, before any raise has run.
    EXPECT_EQ(event.count(), 1u);
    EXPECT_THAT(raise(1), ElementsAre("y:1"));

    // An owner destroyed by an earlier handler of the same raise is not called either.
    z->victim = y;
    event.subscribe(z, &Listener::destroysVictim);
    // The order matters: y's onValue runs first, then z destroys y, and y's onOther comes last, so
    // y:2 is the only text recorded.
    event.subscribe(y, &Listener::onOther);
    EXPECT_THAT(raise(2), ElementsAre("y:2"));
    EXPECT_EQ(event.count(), 1u) << "only z's handler is left";

    // A new owner is never mistaken for a destroyed one, whatever its address.
    Listener* w = listener("w");
    // Asked for as unique, so an old onValue entry wrongly matched to w would make this return
    // false.
    EXPECT_TRUE(event.subscribe(w, &Listener::onValue, true));
    // z's handler runs in this raise too, but its victim is already null.
    EXPECT_THAT(raise(3), ElementsAre("w:3"));
}

TEST_F(EventTest, AHandlerMayDestroyTheEventItIsCalledBy) {
    auto* announcer = rt.createObject("announcer")->addComponent<Announcer>();
    // The object destroyed here owns the event being raised, while x, which owns this handler,
    // stays alive. To reach y afterwards, the raise can't depend on said still existing.
    announcer->said.subscribe(x, 0, [&](int) { rt.destroyImmediate(&announcer->sceneObject()); });
    announcer->said.subscribe(y, &Listener::onValue);
    announcer->said.subscribe(z, &Listener::onValue);
    rt.destroyImmediate(&z->sceneObject()); // leaves a handler to drop once the raise is over
    announcer->said.raise(1);
    // Read directly, since the fixture's raise works on event, not on said.
    EXPECT_THAT(listenerCalls, ElementsAre("y:1")) << "the raise in progress finishes";
}

TEST_F(EventTest, AConnectedHandlerLivesAsLongAsItsConnection) {
    std::vector<int> heard;
    engine::Connection kept = event.connect([&heard](int v) { heard.push_back(v); });
    {
        // Records the negated value, so the two handlers can be told apart in heard.
        engine::Connection scoped = event.connect([&heard](int v) { heard.push_back(-v); });
        event.raise(1);
    }
    EXPECT_EQ(event.count(), 1u) << "the scoped connection is gone";
    event.raise(2);
    EXPECT_THAT(heard, ElementsAre(1, -1, 2));

    // Moving hands the subscription over; assigning over a connection closes the old one.
    engine::Connection moved = std::move(kept);
    EXPECT_FALSE(kept.connected());
    // The assignment closes the connection taken over from kept, so raising 3 records 30 and no
    // plain 3.
    moved = event.connect([&heard](int v) { heard.push_back(v * 10); });
    heard.clear();
    event.raise(3);
    EXPECT_THAT(heard, ElementsAre(30));
    moved.disconnect();
    event.raise(4);
    EXPECT_THAT(heard, ElementsAre(30));
    EXPECT_EQ(event.count(), 0u);

    // Either side may go first.
    auto shortLived = std::make_unique<engine::Event<int>>();
    engine::Connection outliving = shortLived->connect([](int) {});
    shortLived.reset();
    // The event is already destroyed at this point, so disconnect has to cope without it.
    outliving.disconnect();
}

TEST_F(EventTest, AConnectionClosedDuringARaiseIsNotCalledInIt) {
    // A plain object that holds its connection goes away with it; the raise must not reach it.
    struct Plain {
        std::vector<int>* heard;
        engine::Connection connection;
    };
    std::vector<int> heard;
    auto plain = std::make_unique<Plain>(Plain{&heard, {}});
    // Connected first, so it runs before the handler that uses plain. Destroying plain closes its
    // connection, and unlike an unsubscribe this must count at once, in the same raise: the other
    // lambda holds a raw pointer that now dangles.
    engine::Connection killer = event.connect([&plain](int) { plain.reset(); });
    plain->connection = event.connect([p = plain.get()](int v) { p->heard->push_back(v); });
    event.raise(1);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(event.count(), 1u);
}

TEST_F(EventTest, AThrowingHandlerIsLoggedWithItsOwnerAndTheOthersStillRun) {
    event.subscribe(x, &Listener::throws);
    // A connected handler has no owner, so its log line goes straight from the event's name to
    // "threw".
    engine::Connection plain = event.connect([](int) { throw std::logic_error("plain broke"); });
    event.subscribe(y, &Listener::onValue);
    EXPECT_THAT(raise(1), ElementsAre("y:1"));
    EXPECT_TRUE(log.contains("Event: Listener on 'x' threw: listener broke")) << log.texts().front();
    EXPECT_TRUE(log.contains("Event threw: plain broke"));

    // An event built with a name is logged under it; the fixture's event has none and appears as
    // "Event".
    engine::Event<int> named{"Ads: reward earned"};
    named.subscribe(z, &Listener::throws);
    named.raise(2);
    EXPECT_TRUE(log.contains("Ads: reward earned: Listener on 'z' threw: listener broke"));
}

} // namespace
