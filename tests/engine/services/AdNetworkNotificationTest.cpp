#include "engine/services/AdNetworkNotification.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string> calls;

class NotifiedComponent : public engine::Component {
    ENGINE_TYPE(NotifiedComponent, engine::Component)

public:
    void Heard(int v) { calls.push_back(sceneObject().name() + ":" + std::to_string(v)); }
    void Throws(int) { throw std::runtime_error("listener broke"); }
    void DestroysVictim(int) { runtime().destroyImmediate(&victim->sceneObject()); }

    NotifiedComponent* victim = nullptr;
};

class EngineAdNetworkNotification : public ::testing::Test {
protected:
    EngineAdNetworkNotification() { calls.clear(); }
    NotifiedComponent* listener(const std::string& name) {
        return rt.createObject(name)->addComponent<NotifiedComponent>();
    }

    engine::LogCapture log;
    engine::Runtime rt;
    engine::AdNetworkNotification<int> notification{"test notification"};
};

TEST_F(EngineAdNetworkNotification, HandlersOfDestroyedOwnersAreSkippedAndDropped) {
    NotifiedComponent* a = listener("a");
    NotifiedComponent* b = listener("b");
    notification.subscribe(a, &NotifiedComponent::Heard);
    notification.subscribe(b, &NotifiedComponent::Heard);
    notification.raise(1);

    rt.destroyImmediate(&a->sceneObject());
    EXPECT_EQ(notification.count(), 1u);
    notification.raise(2);
    EXPECT_THAT(calls, ElementsAre("a:1", "b:1", "b:2"));

    // An owner destroyed by an earlier handler of the same raise is not called either.
    calls.clear();
    NotifiedComponent* c = listener("c");
    c->victim = b;
    engine::AdNetworkNotification<int> killing{"killing"};
    killing.subscribe(c, &NotifiedComponent::DestroysVictim);
    killing.subscribe(b, &NotifiedComponent::Heard);
    killing.raise(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(killing.count(), 1u);
}

TEST_F(EngineAdNetworkNotification, UniqueSubscriptionIsRefusedTwiceAndThrowingHandlersAreLogged) {
    NotifiedComponent* a = listener("a");
    NotifiedComponent* b = listener("b");
    EXPECT_TRUE(notification.subscribe(a, &NotifiedComponent::Throws, true));
    EXPECT_FALSE(notification.subscribe(a, &NotifiedComponent::Throws, true));
    EXPECT_TRUE(notification.subscribe(b, &NotifiedComponent::Heard, true));
    EXPECT_TRUE(notification.isSubscribed(a, &NotifiedComponent::Throws));

    notification.raise(4);
    EXPECT_THAT(calls, ElementsAre("b:4")) << "the handler after a throwing one still runs";
    EXPECT_TRUE(log.contains("Ads: a handler of test notification threw: listener broke"));

    notification.unsubscribe(a, &NotifiedComponent::Throws);
    EXPECT_FALSE(notification.isSubscribed(a, &NotifiedComponent::Throws));
    EXPECT_EQ(notification.count(), 1u);
}

} // namespace
