/*
 * Checks which subscribers a notification still calls once owners are destroyed or handlers throw.
 * The handlers are methods of components made in the fixture's runtime, and Heard appends
 * "name:value" to one file-level list, so a test can compare the exact calls and their order. That
 * list outlives a single test, so the fixture empties it on construction.
 */
#include "engine/services/AdNetworkNotification.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string> calls;

class AdNetworkNotifiedComponent : public engine::Component {
    ENGINE_TYPE(AdNetworkNotifiedComponent, engine::Component)

public:
    void Heard(int v) { calls.push_back(sceneObject().name() + ":" + std::to_string(v)); }
    void Throws(int) { throw std::runtime_error("listener broke"); }
    // Runs inside a raise, so the victim's handler disappears while the notification is still
    // working through its handlers. The victim is dereferenced unchecked and must be set before
    // the raise.
    void DestroysVictim(int) { runtime().destroyImmediate(&victim->sceneObject()); }

    AdNetworkNotifiedComponent* victim = nullptr;
};

class EngineAdNetworkNotification : public ::testing::Test {
protected:
    EngineAdNetworkNotification() { calls.clear(); }
    AdNetworkNotifiedComponent* listener(const std::string& name) {
        return rt.createObject(name)->addComponent<AdNetworkNotifiedComponent>();
    }

    // Declared before the runtime, so the capture is in place while the runtime is built and until
    // it is gone. The notification comes last and is destroyed first, while the runtime still
    // exists.
    engine::LogCapture log;
    engine::Runtime rt;
    engine::AdNetworkNotification<int> notification{"test notification"};
};

TEST_F(EngineAdNetworkNotification, HandlersOfDestroyedOwnersAreSkippedAndDropped) {
    AdNetworkNotifiedComponent* a = listener("a");
    AdNetworkNotifiedComponent* b = listener("b");
    notification.subscribe(a, &AdNetworkNotifiedComponent::Heard);
    notification.subscribe(b, &AdNetworkNotifiedComponent::Heard);
    notification.raise(1);

    rt.destroyImmediate(&a->sceneObject());
    // The destroyed owner stops counting at once, without another raise to clear it out.
    EXPECT_EQ(notification.count(), 1u);
    notification.raise(2);
    EXPECT_THAT(calls, ElementsAre("a:1", "b:1", "b:2"));

    // An owner destroyed by an earlier handler of the same raise is not called either.
    calls.clear();
    AdNetworkNotifiedComponent* c = listener("c");
    c->victim = b;
    // A separate notification puts c's handler ahead of b's, so b is destroyed before its turn
    // comes.
    engine::AdNetworkNotification<int> killing{"killing"};
    killing.subscribe(c, &AdNetworkNotifiedComponent::DestroysVictim);
    killing.subscribe(b, &AdNetworkNotifiedComponent::Heard);
    killing.raise(3);
    EXPECT_TRUE(calls.empty());
    // Two were subscribed; c's handler remains and b's is gone with its owner.
    EXPECT_EQ(killing.count(), 1u);
}

TEST_F(EngineAdNetworkNotification, UniqueSubscriptionIsRefusedTwiceAndThrowingHandlersAreLogged) {
    AdNetworkNotifiedComponent* a = listener("a");
    AdNetworkNotifiedComponent* b = listener("b");
    EXPECT_TRUE(notification.subscribe(a, &AdNetworkNotifiedComponent::Throws, true));
    // With the last argument true, the same owner and method are accepted once: the repeat returns
    // false and adds nothing.
    EXPECT_FALSE(notification.subscribe(a, &AdNetworkNotifiedComponent::Throws, true));
    EXPECT_TRUE(notification.subscribe(b, &AdNetworkNotifiedComponent::Heard, true));
    EXPECT_TRUE(notification.isSubscribed(a, &AdNetworkNotifiedComponent::Throws));

    // a was subscribed before b, so the exception is thrown first and b can be reached only if the
    // raise catches it.
    notification.raise(4);
    EXPECT_THAT(calls, ElementsAre("b:4")) << "the handler after a throwing one still runs";
    EXPECT_TRUE(log.contains("Ads: a handler of test notification threw: listener broke"));

    notification.unsubscribe(a, &AdNetworkNotifiedComponent::Throws);
    EXPECT_FALSE(notification.isSubscribed(a, &AdNetworkNotifiedComponent::Throws));
    EXPECT_EQ(notification.count(), 1u);
}

} // namespace
