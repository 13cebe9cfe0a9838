/*
 * Checks that a type whose fields point back to the type itself gets a complete table, and that a
 * describe() without public access is still used to fill one.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace {

// A type whose table refers to itself: building the table must not recurse into itself.
class ChainLink : public engine::Component {
    ENGINE_TYPE_INLINE(ChainLink, engine::Component)

public:
    std::vector<ChainLink*> links;
    engine::Handle<ChainLink> next;
    static void describe(engine::TypeBuilder<ChainLink>& t) {
        // Both fields need the TypeInfo of ChainLink while that same table is still being filled,
        // once through a vector of pointers and once through a handle.
        t.field("links", &ChainLink::links).field("next", &ChainLink::next);
    }
};

// describe() kept private still fills the table.
class PrivateDescribe : public engine::Component {
    ENGINE_TYPE_INLINE(PrivateDescribe, engine::Component)
    int32_t hidden = 0;
    static void describe(engine::TypeBuilder<PrivateDescribe>& t) {
        t.field("hidden", &PrivateDescribe::hidden);
    }
};

TEST(SelfReferenceType, PrivateDescribeIsUsed) {
    EXPECT_NE(PrivateDescribe::staticType().findField("hidden"), nullptr);
}

TEST(SelfReferenceType, TableRefersToItsOwnType) {
    const engine::TypeInfo& t = ChainLink::staticType();
    ASSERT_NE(t.findField("links"), nullptr);
    // Addresses are compared, so an equal but separate table would fail; the registry must return
    // the same object too.
    EXPECT_EQ(t.findField("links")->elementRefType, &t);
    EXPECT_EQ(t.findField("next")->refType, &t);
    EXPECT_EQ(engine::TypeRegistry::find("ChainLink"), &t);
}

} // namespace
