#include "engine/core/base/Event.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> calls;

struct Listener {
    std::string name;
    void onValue(int v) { calls.push_back(name + ":" + std::to_string(v)); }
    void onOther(int v) { calls.push_back(name + " other:" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    EventTest() { calls.clear(); }
    std::vector<std::string> raise(int v) {
        event.raise(v);
        return std::exchange(calls, {});
    }

    engine::Event<int> event;
    Listener x{"x"}, y{"y"}, z{"z"};
};

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
    event.subscribe(&y, &Listener::onValue);
    event.subscribe(&x, &Listener::onValue);
    event.subscribe(&x, 7, [](int v) { calls.push_back("tagged:" + std::to_string(v)); });
    EXPECT_THAT(raise(3), ElementsAre("y:3", "x:3", "tagged:3"));
    EXPECT_EQ(event.count(), 3u);
    event.clear();
    EXPECT_THAT(raise(4), IsEmpty());
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectAtTheNextRaise) {
    bool first = true;
    event.subscribe(&x, 0, [&](int) {
        calls.push_back("changer");
        if (first) {
            first = false;
            event.unsubscribe(&y, &Listener::onValue);
            event.subscribe(&z, &Listener::onValue);
        }
    });
    event.subscribe(&y, &Listener::onValue);
    EXPECT_THAT(raise(1), ElementsAre("changer", "y:1")) << "y was subscribed when the raise began";
    EXPECT_THAT(raise(2), ElementsAre("changer", "z:2"));

    // Removing every handler from inside one still finishes the raise.
    event.subscribe(&x, 1, [&](int) { event.unsubscribeAll(&x); });
    event.subscribe(&x, &Listener::onValue);
    EXPECT_THAT(raise(3), ElementsAre("changer", "z:3", "x:3"));
    EXPECT_THAT(raise(4), ElementsAre("z:4"));
}

TEST_F(EventTest, AHandlerIsItsOwnerAndMemberFunction) {
    event.subscribe(&x, &Listener::onValue);
    event.subscribe(&x, &Listener::onOther);
    event.subscribe(&y, &Listener::onValue);
    EXPECT_TRUE(event.isSubscribed(&x, &Listener::onOther));
    EXPECT_FALSE(event.isSubscribed(&z, &Listener::onValue));
    event.unsubscribe(&x, &Listener::onValue);
    event.unsubscribe(&z, &Listener::onValue); // never subscribed: nothing happens
    EXPECT_THAT(raise(1), ElementsAre("x other:1", "y:1"));
    EXPECT_FALSE(event.isSubscribed(&x, &Listener::onValue));
}

TEST_F(EventTest, UniqueSubscriptionIsRefusedOnceSubscribed) {
    EXPECT_TRUE(event.subscribe(&x, &Listener::onValue, true));
    EXPECT_FALSE(event.subscribe(&x, &Listener::onValue, true));
    EXPECT_TRUE(event.subscribe(&x, &Listener::onOther, true)) << "another member of the same owner";
    EXPECT_TRUE(event.subscribe(&y, &Listener::onValue, true)) << "the same member of another owner";
    EXPECT_TRUE(event.subscribe(
        &x, 5, [](int) {}, true));
    EXPECT_FALSE(event.subscribe(
        &x, 5, [](int) {}, true));
    EXPECT_TRUE(event.subscribe(
        &x, 6, [](int) {}, true));
    EXPECT_EQ(event.count(), 5u);
}

TEST_F(EventTest, WithoutUniqueASecondSubscriptionIsCalledTwiceAndUnsubscribeRemovesTheLatest) {
    event.subscribe(&x, &Listener::onValue);
    event.subscribe(&y, &Listener::onValue);
    EXPECT_TRUE(event.subscribe(&x, &Listener::onValue));
    EXPECT_THAT(raise(1), ElementsAre("x:1", "y:1", "x:1"));
    event.unsubscribe(&x, &Listener::onValue);
    EXPECT_THAT(raise(2), ElementsAre("x:2", "y:2"));

    event.subscribe(&z, 1, [](int v) { calls.push_back("z1:" + std::to_string(v)); });
    event.subscribe(&z, 2, [](int v) { calls.push_back("z2:" + std::to_string(v)); });
    event.unsubscribe(&z, 1);
    EXPECT_THAT(raise(3), ElementsAre("x:3", "y:3", "z2:3"));
    event.unsubscribeAll(&x);
    EXPECT_THAT(raise(4), ElementsAre("y:4", "z2:4"));
}

struct VirtualListener {
    virtual ~VirtualListener() = default;
    virtual void onValue(int v) { calls.push_back("virtual:" + std::to_string(v)); }
};

TEST_F(EventTest, TaggedHandlersAreNeverTakenForMemberHandlers) {
    VirtualListener v;
    ASSERT_TRUE(event.subscribe(&v, &VirtualListener::onValue, true));
    for (int tag = 0; tag < 256; ++tag) {
        EXPECT_TRUE(event.subscribe(
            &v, tag, [](int) {}, true))
            << tag;
        event.unsubscribe(&v, tag);
    }
    EXPECT_THAT(raise(1), ElementsAre("virtual:1"));
}

} // namespace
